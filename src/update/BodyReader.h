// The body of a GET, read block by block and written where each block
// belongs: the one loop through which every package comes down, into a file
// written as it arrives, so that no package is ever held whole in memory.
// The download worker resumes a stopped transfer with it; the data-update
// page takes a package whole with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/UpdateServices.h"

namespace kestrin {

// How the reading of a body ended.
enum class BodyEnd {
  kEnded,      // the body's end came
  kStopped,    // `more` said stop after a block
  kBroken,     // a read failed: the connection broke or was cancelled
  kStalled,    // nothing came for the time-out
  kOverLimit,  // the body ran past the limit: nothing past it was written
  kUnwritten,  // a block could not be written
};

// Writes `count` bytes at `at`; false when they cannot be written.
using BlockWriter = std::function<bool(uint64_t at, const char* bytes, size_t count)>;

// Reads the body of the GET that `http` has sent, in blocks of at most
// `block` bytes, and writes each one at `position` onwards; `position` ends
// after the last byte written. No byte is written at or past the position
// `limit`. After
// each block `more(position)` says whether to go on.
BodyEnd ReadBody(HttpTransfer& http, uint64_t& position, uint64_t limit, size_t block,
                 const BlockWriter& write, const std::function<bool(uint64_t position)>& more);

}  // namespace kestrin
