// Builds packages: the publisher's side of the format (the package's own
// program only reads them).
#include "package/DataPackage.h"

namespace kestrin {

namespace {

std::string U64Bytes(uint64_t value) {
  std::string bytes(8, '\0');
  for (size_t k = 0; k < 8; ++k) bytes[k] = static_cast<char>((value >> (8 * k)) & 0xff);
  return bytes;
}

}  // namespace

std::string FormatPackageManifest(const PackageManifest& manifest) {
  std::string text = std::string(kPackageFirstLine) + "\n";
  text += "date " + manifest.date + "\n";
  for (const PackageFile& file : manifest.files) {
    text += "file " + file.name + " " + std::to_string(file.offset) + " " +
            std::to_string(file.size) + " " + HexOf(file.sha256.data(), file.sha256.size());
    if (file.form == PackageFile::Form::kDeflate) {
      text += " deflate " + std::to_string(file.unpacked_size);
    } else if (file.form == PackageFile::Form::kVcdiff) {
      text += " vcdiff " + std::to_string(file.stream_size) + " " +
              std::to_string(file.unpacked_size) + " " +
              HexOf(file.base_sha256.data(), file.base_sha256.size());
    }
    text += "\n";
  }
  return text;
}

std::string AssemblePackage(std::string_view program, const std::vector<PackageContent>& files,
                            const std::string& date, const Sha256Function& sha256,
                            const std::function<std::string(std::string_view)>& sign,
                            const std::function<std::string(std::string_view)>& deflate) {
  std::vector<StoredPackageFile> stored;
  for (const PackageContent& content : files) {
    StoredPackageFile entry;
    PackageFile& file = entry.file;
    file.name = content.name;
    file.sha256 = sha256(content.bytes);
    file.unpacked_size = file.stream_size = content.bytes.size();
    if (deflate) {
      file.form = PackageFile::Form::kDeflate;
      entry.stored = deflate(content.bytes);
    } else {
      entry.stored = content.bytes;
    }
    file.size = entry.stored.size();
    stored.push_back(std::move(entry));
  }
  return AssembleStoredPackage(program, stored, date, sign);
}

std::string AssembleStoredPackage(std::string_view program,
                                  const std::vector<StoredPackageFile>& files,
                                  const std::string& date,
                                  const std::function<std::string(std::string_view)>& sign) {
  std::string package(program);
  PackageManifest manifest;
  manifest.date = date;
  for (const StoredPackageFile& entry : files) {
    PackageFile file = entry.file;
    file.offset = package.size();
    file.size = entry.stored.size();
    package += entry.stored;
    manifest.files.push_back(std::move(file));
  }
  const std::string text = FormatPackageManifest(manifest);
  const uint64_t manifest_offset = package.size();
  package += text;
  package += FormatPackageFooter(manifest_offset, text.size());
  const uint64_t signed_size = package.size();
  package += sign(package);
  package += FormatPackageSeal(signed_size);
  return package;
}

std::string FormatPackageFooter(uint64_t manifest_offset, uint64_t manifest_size) {
  return std::string(kPackageFooterMagic) + U64Bytes(manifest_offset) + U64Bytes(manifest_size);
}

std::string FormatPackageSeal(uint64_t signed_size) {
  return std::string(kPackageSealMagic) + U64Bytes(signed_size);
}

}  // namespace kestrin
