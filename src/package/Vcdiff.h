// A decoder of VCDIFF deltas (RFC 3284): the differential package carries
// each data file as the delta from the user's file of an earlier date. It
// takes what the standard encoders write with the default code table and no
// secondary compression, including the application header and the window
// checksums xdelta3 adds (each window's Adler-32 is checked); it refuses
// everything else, and every copy, length and size is checked before it is
// used. Its time is linear in the delta's and the target's sizes, however
// the windows are cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kestrin {

// Told the bytes made so far, from the first, as they grow by about
// kMadeStep; they stay where they are until the making ends.
using MadeSoFar = std::function<void(std::string_view made)>;
inline constexpr size_t kMadeStep = size_t{1} << 18;

// Makes in `target` (its memory used again) what the delta makes from
// `source`; false with `error` for a delta that is damaged, uses what is not
// supported, reaches outside its source or its window, or would make more
// than `max_size` bytes. `target` must not hold `source`. Up to 1 GiB, the
// target's bytes are told to `made` as they are made.
bool DecodeVcdiff(std::string_view delta, std::string_view source, uint64_t max_size,
                  std::string& target, std::string& error, const MadeSoFar& made = {});

}  // namespace kestrin
