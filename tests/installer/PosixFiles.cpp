/*
 * Carries out the uninstaller's file calls with POSIX ones, turning GBK paths into UTF-8 on the
 * way in and listed names back on the way out. Listing, attribute queries and removal share one
 * routine that translates a stat result into Windows attribute bits. Removal holds the parent
 * folder open from the check to the unlink, so a path swapped in between cannot redirect it.
 */
#include "PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "uninstaller/PathParts.h"

namespace kestrin::uninstaller {

namespace {

// The attributes Windows reports for what `st` describes; a link's
// `followed` is what it points at (nullptr: nothing).
uint32_t AttributesLike(const struct stat& st, const struct stat* followed) {
  // Links come first, and one whose target cannot be reached counts as a file's link.
  if (S_ISLNK(st.st_mode)) {
    const bool folder = followed && S_ISDIR(followed->st_mode);
    return kAttributeReparsePoint | (folder ? kAttributeDirectory : 0x20u);
  }
  if (S_ISDIR(st.st_mode)) return kAttributeDirectory;
  if (!S_ISREG(st.st_mode)) return 0x80;  // neither: left alone
  // A file with no write bit for anyone gets the read-only bit: 0x21 instead of 0x20.
  return (st.st_mode & 0222) ? 0x20u : 0x21u;
}

std::optional<uint32_t> AttributesAt(int folder, const char* name) {
  struct stat st {};
  if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  struct stat followed {};
  const bool reached = fstatat(folder, name, &followed, 0) == 0;
  return AttributesLike(st, reached ? &followed : nullptr);
}

std::wstring Wide(const std::string& utf8) {
  return GbkToWide(Utf8ToGbk(utf8));
}

class Folder {
 public:
  explicit Folder(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~Folder() {
    if (fd_ >= 0) close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  int fd() const { return fd_; }
  // The real path of the open folder itself.
  std::optional<std::string> RealPath() const {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd_);
    const ssize_t got = readlink(link.c_str(), path, sizeof path);
    // readlink cuts a long path without an error and adds no terminator, so a full buffer has to
    // count as failure.
    if (got <= 0 || got >= static_cast<ssize_t>(sizeof path)) return std::nullopt;
    return std::string(path, static_cast<size_t>(got));
  }

 private:
  int fd_;
};

}  // namespace

std::string UnixPath(const std::string& path) {
  std::string unix_path = GbkToUtf8(path);
  // Separators are replaced only after the conversion: in GBK, 淺 is 0x9C 0x5C, and its second byte
  // would be taken for a backslash.
  for (char& c : unix_path) {
    if (c == '\\') c = '/';
  }
  return unix_path;
}

std::vector<FolderEntry> PosixFiles::ListFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  DIR* listing = opendir(UnixPath(folder).c_str());
  if (!listing) return entries;
  while (const dirent* entry = readdir(listing)) {
    // An entry that vanished since readdir has no attributes and is left out.
    if (const auto attributes = AttributesAt(dirfd(listing), entry->d_name)) {
      entries.push_back({Utf8ToGbk(entry->d_name), *attributes});
    }
  }
  closedir(listing);
  return entries;
}

std::optional<uint32_t> PosixFiles::AttributesOf(const std::string& path) {
  return AttributesAt(AT_FDCWD, UnixPath(path).c_str());
}

bool PosixFiles::RemoveWithin(const std::string& folder, const std::string& relative,
                              EntryKind kind) {
  const Folder anchor(UnixPath(folder));
  if (anchor.fd() < 0 || relative.empty()) return false;
  const std::optional<std::string> anchor_path = anchor.RealPath();
  std::string path = UnixPath(folder) + "/" + UnixPath(relative);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash + 1);
  // These names denote a folder by position, not an entry of the parent.
  if (!anchor_path || name.empty() || name == "." || name == "..") return false;
  const Folder parent(path.substr(0, slash));
  const std::optional<std::string> parent_path = parent.RealPath();
  if (parent.fd() < 0 || !parent_path) return false;
  const std::optional<uint32_t> attributes = AttributesAt(parent.fd(), name.c_str());
  if (!attributes) return false;
  const bool folder_kind = (*attributes & kAttributeDirectory) != 0;
  if (folder_kind != (kind == EntryKind::kFolder)) return false;
  // With `j` a link to another folder, the parent of "j\secret.txt" has its real path there, so
  // the comparison fails and nothing is removed.
  if (!IsFinalPathOf(Wide(*parent_path + "/" + name), Wide(*anchor_path), GbkToWide(relative))) {
    return false;
  }
  // A folder's link is no directory to unlinkat: AT_REMOVEDIR would fail on it, while a plain
  // unlink takes the link and leaves the target.
  const bool real_folder = folder_kind && !(*attributes & kAttributeReparsePoint);
  return unlinkat(parent.fd(), name.c_str(), real_folder ? AT_REMOVEDIR : 0) == 0;
}

std::optional<std::string> PosixFiles::ReadFile(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(UnixPath(path), bytes)) return std::nullopt;
  return bytes;
}

}  // namespace kestrin::uninstaller
