// The zlib streams of a package's files (a deflated file, or a delta),
// unpacked never past the size their manifest line gives.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "package/DataPackage.h"
#include "package/Vcdiff.h"  // kMadeStep

namespace kestrin {

// No data file is larger; a manifest that says otherwise is refused before
// anything is unpacked.
inline constexpr uint64_t kMaxUnpackedFileSize = uint64_t{1} << 30;

// Where the next step of unpacking goes (a step takes at most kMadeStep
// bytes of it), and how many bytes went there.
using StepRoom = std::function<std::span<char>()>;
using StepFilled = std::function<void(size_t bytes)>;

// Unpacks a zlib stream of `file` step by step, never past the size its
// manifest line gives; false with `error` for a stream that is damaged, ends
// before its size, would unpack to more, or has bytes after its end. A
// step's room is asked for only once the step before it was told filled.
bool UnpackPackageFileInSteps(std::string_view stored, const PackageFile& file,
                              const StepRoom& room, const StepFilled& filled, std::string& error);

// Puts in `out` (its memory used again) what the zlib stream of `file`
// unpacks to (a deflated file, or a delta); false with `error` as above.
bool UnpackPackageFile(std::string_view stored, const PackageFile& file, std::string& out,
                       std::string& error);

// The bytes as a zlib stream at the best compression (the publisher's).
std::string DeflateBytes(std::string_view bytes);

}  // namespace kestrin
