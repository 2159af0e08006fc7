// A decoder of VCDIFF deltas (RFC 3284): the differential package carries
// each data file as the delta from the user's file of an earlier date. It
// takes what the standard encoders write with the default code table and no
// secondary compression, including the application header and the window
// checksums xdelta3 adds; it refuses everything else, and every copy,
// length and size is checked before it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// The target the delta makes from `source`; nullopt with `error` for a
// delta that is damaged, uses what is not supported, reaches outside its
// source or its window, or would make more than `max_size` bytes.
std::optional<std::string> DecodeVcdiff(std::string_view delta, std::string_view source,
                                        uint64_t max_size, std::string& error);

}  // namespace kestrin
