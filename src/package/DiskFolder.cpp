// The install folder through the standard library.
#include <fstream>
#include <system_error>

#include "package/PackageInstall.h"
#include "platform/FileBytes.h"

namespace kestrin {

namespace {

// Writes to NAME.part, renamed to NAME on commit.
class DiskWriter : public FileWriter {
 public:
  explicit DiskWriter(std::filesystem::path file)
      : file_(std::move(file)), part_(file_.string() + ".part") {
    out_.open(part_, std::ios::binary | std::ios::trunc);
  }
  ~DiskWriter() override {
    if (committed_) return;
    out_.close();
    std::error_code ignored;
    std::filesystem::remove(part_, ignored);
  }
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

  bool open() const { return out_.is_open(); }
  bool Append(std::string_view bytes) override {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out_);
  }
  bool Commit() override {
    out_.close();
    if (!out_) return false;
    std::error_code code;
    std::filesystem::rename(part_, file_, code);
    committed_ = !code;
    return committed_;
  }

 private:
  std::filesystem::path file_, part_;
  std::ofstream out_;
  bool committed_ = false;
};

class BytesView : public FileView {
 public:
  std::string_view bytes() const override { return bytes_; }
  std::string bytes_;
};

class DiskFolder : public InstallFolder {
 public:
  DiskFolder(const std::filesystem::path& folder, const RenameFunction& rename)
      : folder_(folder), rename_(rename) {}

  std::unique_ptr<FileWriter> Create(const std::string& name) override {
    auto writer = std::make_unique<DiskWriter>(folder_ / name);
    if (!writer->open()) return nullptr;
    return writer;
  }
  std::unique_ptr<FileView> ViewWhole(const std::string& name) override {
    auto view = std::make_unique<BytesView>();
    if (!ReadWholeFile(folder_ / name, view->bytes_)) return nullptr;
    return view;
  }
  bool Exists(const std::string& name) override {
    std::error_code ignored;
    // A link is there whatever it points at.
    return std::filesystem::exists(std::filesystem::symlink_status(folder_ / name, ignored));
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
    // A link goes itself; what it points at keeps its bytes and its mode.
    std::filesystem::permissions(
        folder_ / name, std::filesystem::perms::owner_write,
        std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ignored);
    std::filesystem::remove(folder_ / name, ignored);
  }

 private:
  std::filesystem::path folder_;
  const RenameFunction& rename_;
};

}  // namespace

#ifndef _WIN32
std::unique_ptr<InstallFolder> OpenSystemFolder(const std::filesystem::path& folder) {
  static const RenameFunction kRename;
  return std::make_unique<DiskFolder>(folder, kRename);
}
#endif

InstallResult InstallPackageFiles(std::string_view package, const std::filesystem::path& folder,
                                  const Sha256Function& sha256, std::string& error,
                                  const RenameFunction& rename) {
  DiskFolder disk(folder, rename);
  return InstallPackageFiles(package, disk, GatheredPieces(sha256), error);
}

}  // namespace kestrin
