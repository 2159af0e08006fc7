// The bytes a package's file stands for: a plain file as it is stored, a
// deflated one (a zlib stream) unpacked, never past the size its manifest
// line gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "package/DataPackage.h"

namespace kestrin {

// No data file is larger; a manifest that says otherwise is refused before
// anything is unpacked.
inline constexpr uint64_t kMaxUnpackedFileSize = uint64_t{1} << 30;

// What the stored bytes of `file` unpack to (the file, or its delta);
// nullopt with `error` for a stream that is damaged, ends before its size,
// would unpack to more, or has bytes after its end.
std::optional<std::string> UnpackPackageFile(std::string_view stored, const PackageFile& file,
                                             std::string& error);

// The bytes as a zlib stream at the best compression (the publisher's).
std::string DeflateBytes(std::string_view bytes);

}  // namespace kestrin
