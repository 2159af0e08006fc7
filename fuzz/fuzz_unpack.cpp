// Any bytes as a package file's zlib stream, with the size its manifest line
// would give: what is unpacked has exactly that size and packs back to the
// same bytes; anything else is refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/FileLayout.h"
#include "package/PackageUnpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrin;
  if (size < 2) return 0;
  PackageFile file;
  file.name = layout::kBandFileName;
  file.form = PackageFile::Form::kDeflate;
  // The first two bytes are the announced size, up to 64 KB.
  file.unpacked_size = file.stream_size = uint64_t{data[0]} | uint64_t{data[1]} << 8;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);
  file.size = stream.size();
  std::string error, bytes, round;
  if (UnpackPackageFile(stream, file, bytes, error)) {
    if (bytes.size() != file.unpacked_size) __builtin_trap();
    // What was unpacked is what a stream of it unpacks to again.
    const std::string again = DeflateBytes(bytes);
    file.size = again.size();
    if (!UnpackPackageFile(again, file, round, error) || round != bytes) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
