// The install folder through the standard library.
#include <system_error>

#include "package/PackageInstall.h"
#include "platform/FileBytes.h"

namespace kestrin {

namespace {

class DiskFolder : public InstallFolder {
 public:
  DiskFolder(const std::filesystem::path& folder, const RenameFunction& rename)
      : folder_(folder), rename_(rename) {}

  bool WriteWhole(const std::string& name, std::string_view bytes) override {
    return ReplaceWholeFile(folder_ / name, bytes);
  }
  bool ReadWhole(const std::string& name, std::string& bytes) override {
    return ReadWholeFile(folder_ / name, bytes);
  }
  bool Exists(const std::string& name) override {
    std::error_code ignored;
    return std::filesystem::exists(folder_ / name, ignored);
  }
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    std::error_code code;
    if (rename_) {
      rename_(folder_ / from, folder_ / to, code);
    } else {
      std::filesystem::rename(folder_ / from, folder_ / to, code);
    }
    if (code) error = code.message();
    return !code;
  }
  void Remove(const std::string& name) override {
    std::error_code ignored;
    std::filesystem::permissions(folder_ / name, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove(folder_ / name, ignored);
  }

 private:
  std::filesystem::path folder_;
  const RenameFunction& rename_;
};

}  // namespace

InstallResult InstallPackageFiles(std::string_view package, const std::filesystem::path& folder,
                                  const Sha256Function& sha256, std::string& error,
                                  const RenameFunction& rename) {
  DiskFolder disk(folder, rename);
  return InstallPackageFiles(package, disk, sha256, error);
}

}  // namespace kestrin
