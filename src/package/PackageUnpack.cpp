/*
 * Inflates a zlib stream into room the caller lends step by step, and accepts it only if it ends
 * at exactly the announced size with no input left over. Bytes are told filled before that verdict
 * is known, so a caller must drop them when the result is false. The whole-string form runs the
 * same loop over one buffer sized beforehand.
 */
#include "package/PackageUnpack.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

namespace kestrin {

bool UnpackPackageFileInSteps(std::string_view stored, const PackageFile& file,
                              const StepRoom& room, const StepFilled& filled, std::string& error) {
  if (file.stream_size > kMaxUnpackedFileSize) {
    error = file.name + " is larger than any data file";
    return false;
  }
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    error = "cannot unpack " + file.name;
    return false;
  }
  // The steps give room for exactly the announced size, and one byte more
  // that only a stream too long for it reaches. The input goes in chunks a
  // stream's 32-bit counts can hold.
  constexpr size_t kChunk = size_t{1} << 20;
  char extra = 0;
  bool extra_given = false, step_open = false;
  size_t in_done = 0, step = 0;
  uint64_t given = 0;
  int status = Z_OK;
  for (;;) {
    if (stream.avail_in == 0 && in_done < stored.size()) {
      const size_t chunk = std::min(stored.size() - in_done, kChunk);
      stream.next_in = reinterpret_cast<const Bytef*>(stored.data() + in_done);
      stream.avail_in = static_cast<uInt>(chunk);
      in_done += chunk;
    }
    if (stream.avail_out == 0) {
      // The full step is told before new room is asked for, because the room may depend on it:
      // UnpackPackageFile moves its offset there.
      if (step_open) filled(step);
      step_open = false;
      if (given < file.stream_size) {
        const std::span<char> space = room();
        step = static_cast<size_t>(
            std::min<uint64_t>({space.size(), kMadeStep, file.stream_size - given}));
        stream.next_out = reinterpret_cast<Bytef*>(space.data());
        stream.avail_out = static_cast<uInt>(step);
        given += step;
        step_open = true;
      } else if (!extra_given) {
        // With a size of 0 this is the first room given. A stream of 101 bytes announced as 100
        // puts its last byte here, and total_out becomes 101.
        extra_given = true;
        stream.next_out = reinterpret_cast<Bytef*>(&extra);
        stream.avail_out = 1;
      } else {
        break;
      }
    }
    status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) break;
    // No progress with room to write: the input has run out.
    if (status == Z_BUF_ERROR && stream.avail_in == 0 && in_done == stored.size()) break;
    if (status != Z_OK && status != Z_BUF_ERROR) break;
  }
  // A step cut short by the stream's end or an error: 100 bytes of room with 40 unused tells 60.
  if (step_open) filled(step - stream.avail_out);
  const bool ended = status == Z_STREAM_END;
  const uint64_t produced = stream.total_out;
  // in_done counts bytes handed to zlib, not consumed, so those still in avail_in are left over
  // too.
  const bool rest = stream.avail_in > 0 || in_done < stored.size();
  inflateEnd(&stream);
  if (produced > file.stream_size) {
    error = file.name + " unpacks to more than its size";
  } else if (!ended || produced != file.stream_size) {
    error = file.name + " is damaged";
  } else if (rest) {
    error = file.name + " has bytes after its end";
  } else {
    return true;
  }
  return false;
}

bool UnpackPackageFile(std::string_view stored, const PackageFile& file, std::string& out,
                       std::string& error) {
  // Checked here as well, since the resize below would take the memory before the other check
  // runs.
  if (file.stream_size > kMaxUnpackedFileSize) {
    error = file.name + " is larger than any data file";
    return false;
  }
  out.resize(static_cast<size_t>(file.stream_size));
  size_t at = 0;
  return UnpackPackageFileInSteps(
      stored, file, [&] { return std::span<char>(out.data() + at, out.size() - at); },
      [&](size_t bytes) { at += bytes; }, error);
}

}  // namespace kestrin
