#include "DataOutput.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "data/DataWriter.h"
#include "data/FileLayout.h"

namespace kestrin::service {

namespace {

constexpr char kMarkText[] =
    "This folder was made by xqmservice; its next build replaces it whole.\n";

int Columns(const Rows& rows) {
  size_t cols = 1;
  for (const auto& row : rows) cols = std::max(cols, row.size());
  return static_cast<int>(cols);
}

}  // namespace

std::filesystem::path OutputPath(const std::filesystem::path& given) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(given, error).lexically_normal();
  if (error || given.empty()) throw OutputError("\"" + given.string() + "\" is no folder's path");
  // "out/" names the folder "out".
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  if (!path.has_relative_path()) {
    throw OutputError(given.string() + ": the engine writes into a folder of its own, not " +
                      path.string());
  }
  return path;
}

bool IsMarkedFolder(const std::filesystem::path& folder) {
  struct stat mark {};
  return ::lstat((folder / kOutputMark).c_str(), &mark) == 0 && S_ISREG(mark.st_mode);
}

void CheckOutputFolder(const std::filesystem::path& folder) {
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) {
    if (errno == ENOENT) return;
    throw OutputError(folder.string() + ": " + std::strerror(errno));
  }
  if (S_ISLNK(status.st_mode)) {
    throw OutputError(folder.string() +
                      " is a link: give the folder itself, or a path that is not there yet");
  }
  if (!S_ISDIR(status.st_mode)) {
    throw OutputError(folder.string() +
                      " is not a folder: give a folder the engine made, or a path that is not "
                      "there yet (nothing was changed)");
  }
  if (!IsMarkedFolder(folder)) {
    throw OutputError(folder.string() + " is a folder the engine did not make (it has no " +
                      kOutputMark +
                      "): nothing in it is touched; give a path that is not there yet");
  }
}

void ClaimOutputFolder(const std::filesystem::path& folder) {
  CheckOutputFolder(folder);
  if (IsMarkedFolder(folder)) return;
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) throw OutputError("cannot make " + folder.parent_path().string());
  // Made whole under another name, so that the folder never stands there
  // without its mark.
  const std::filesystem::path fresh = WorkName(folder, "new");
  std::filesystem::remove_all(fresh, error);
  MakeNewFolder(fresh);
  try {
    WriteNewFile(fresh / kOutputMark, kMarkText);
    PlaceNewFolder(fresh, folder);
    SyncFolder(folder.parent_path());
  } catch (...) {
    std::filesystem::remove_all(fresh, error);
    throw;
  }
}

void WriteDataFolder(const DataFolder& folder, const std::filesystem::path& given,
                     const std::function<void()>& between) {
  namespace fs = std::filesystem;
  const fs::path out = OutputPath(given);
  CheckOutputFolder(out);
  const fs::path parent = out.parent_path();
  std::error_code error;
  fs::create_directories(parent, error);
  if (error) throw OutputError("cannot make " + parent.string() + ": " + error.message());
  MendCutPlacing(out, IsMarkedFolder);
  const fs::path fresh = WorkName(out, "new");
  if (IsMarkedFolder(fresh)) fs::remove_all(fresh, error);  // an ended process's, of our id
  MakeNewFolder(fresh);
  bool placed = false;  // `fresh` holds what was at the output's path since
  try {
    auto write = [&](const std::string& name, const std::string& bytes) {
      WriteNewFile(fresh / name, bytes);
      if (between) between();
    };
    write(kOutputMark, kMarkText);
    for (const auto& [name, rows] : folder.tables) {
      write(name, EncodeTableFile(name, rows, Columns(rows)));
    }
    write(std::string(layout::kBandFileName),
          EncodeTableFile(layout::kBandFileName, folder.band, Columns(folder.band)));
    write(std::string(layout::kStockTypeFileName),
          EncodeTableFile(layout::kStockTypeFileName, folder.stock_types,
                          Columns(folder.stock_types)));
    write(std::string(layout::kLineListFileName), EncodeLineList(folder.line_list));
    write(std::string(layout::kDateFileName), folder.date + "\r\n");
    SyncFolder(fresh);
    // The new folder takes the output's place; the old one, now at the new
    // one's name, goes after.
    placed = PutFolderInPlace(fresh, out, WorkName(out, "old"));
    SyncFolder(parent);
    // The old folder goes, if it is the engine's (one that another process
    // put there meanwhile is left beside the output).
    if (placed && IsMarkedFolder(fresh)) fs::remove_all(fresh, error);
  } catch (...) {
    if (!placed || IsMarkedFolder(fresh)) fs::remove_all(fresh, error);
    throw;
  }
}

}  // namespace kestrin::service
