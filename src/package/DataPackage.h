// The data package: a small program of ours with the analysis data files, a
// manifest and a signature appended. Started with no arguments it replaces
// the data files of its own folder with the ones it carries.
//
//   [program][file bytes ...][manifest][footer][signature][seal]
//
// footer (24 bytes): "KSTNMAN1", manifest offset, manifest size (64-bit
// little-endian). signature (64 bytes): ECDSA P-256 r and s, big-endian, over
// the SHA-256 of every byte before it. seal (16 bytes): "KSTNSIG1", the count
// of signed bytes.
//
// The manifest is ASCII lines ending in LF:
//   kestrin-data-package 1
//   date <the data date, as the data service announces it>
//   file <name> <offset> <size> <sha-256, 64 lower-case hex digits> [<form>]
// one file line per data file, at least one. A file stored as it is has no
// form; the others are zlib streams of <size> bytes:
//   deflate <unpacked size>                        the file itself
//   vcdiff <delta size> <unpacked size> <base sha-256>
//       a VCDIFF delta (RFC 3284) from the data file of that digest, as the
//       user has it from an earlier date, to the new file
// The digest after the offset and size is always of the new file's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

inline constexpr size_t kPackageSignatureSize = 64;
inline constexpr size_t kPackageSealSize = 16;
inline constexpr size_t kPackageFooterSize = 24;
inline constexpr std::string_view kPackageFooterMagic = "KSTNMAN1";
inline constexpr std::string_view kPackageSealMagic = "KSTNSIG1";
inline constexpr std::string_view kPackageFirstLine = "kestrin-data-package 1";

struct PackageFile {
  enum class Form { kPlain, kDeflate, kVcdiff };
  std::string name;
  uint64_t offset = 0;
  uint64_t size = 0;  // stored
  std::array<unsigned char, 32> sha256{};
  Form form = Form::kPlain;
  uint64_t unpacked_size = 0;  // the new file's size (a plain file's: its size)
  uint64_t stream_size = 0;    // what the zlib stream unpacks to: the file or the delta
  std::array<unsigned char, 32> base_sha256{};  // a delta's base
};

struct PackageManifest {
  std::string date;
  std::vector<PackageFile> files;
};

// The parts of a package's bytes, found from its end.
struct PackageLayout {
  std::string_view signed_bytes;  // everything the signature covers
  std::string_view signature;     // 64 bytes
  std::string_view manifest;      // the manifest text
};

// Finds the parts; nullopt (with a reason in `error`) when the seal, the
// footer or their counts do not fit the bytes.
std::optional<PackageLayout> FindPackageLayout(std::string_view bytes, std::string& error);

// Reads a manifest; nullopt (with a reason) when a line is malformed, a file
// lies outside [0, limit), a name is not an analysis data file's, or a name
// comes twice.
std::optional<PackageManifest> ParsePackageManifest(std::string_view text, uint64_t limit,
                                                    std::string& error);

// Whether a file of this name is one of the analysis data files a package
// may carry: "xqmstockdata_<number>.bin", "xqmband.bin", "stocktype.bin".
bool IsPackageDataFileName(std::string_view name);

// Whether a data date can name a file of the service (the differential
// package of that date, /update/diff/DATE.bin): letters, digits, "-", "_"
// and "." only, and not only dots.
bool IsPathSafeDate(std::string_view date);

// Builds the manifest text, the footer and the seal around signed bytes.
std::string FormatPackageManifest(const PackageManifest& manifest);
std::string FormatPackageFooter(uint64_t manifest_offset, uint64_t manifest_size);
std::string FormatPackageSeal(uint64_t signed_size);

std::string HexOf(const unsigned char* bytes, size_t count);

using Sha256Digest = std::array<unsigned char, 32>;
using Sha256Function = std::function<Sha256Digest(std::string_view)>;

struct PackageContent {
  std::string name;
  std::string bytes;
};

// A whole package: the program, the files, the manifest and footer, then
// the signature `sign` makes of the signed bytes (64 bytes) and the seal.
// With `deflate`, each file is stored as the zlib stream it makes.
std::string AssemblePackage(std::string_view program, const std::vector<PackageContent>& files,
                            const std::string& date, const Sha256Function& sha256,
                            const std::function<std::string(std::string_view)>& sign,
                            const std::function<std::string(std::string_view)>& deflate = {});

// The same from files described already (all but their offsets) with their
// stored bytes.
struct StoredPackageFile {
  PackageFile file;
  std::string stored;
};
std::string AssembleStoredPackage(std::string_view program,
                                  const std::vector<StoredPackageFile>& files,
                                  const std::string& date,
                                  const std::function<std::string(std::string_view)>& sign);

}  // namespace kestrin
