#include "package/CommitJournal.h"

#include <algorithm>

#include "package/DataPackage.h"

namespace kestrin {

namespace {

constexpr std::string_view kHeading = "xqmdata journal 1";

// The next line of `text` from `at`, without its break; false at the end.
bool NextLine(std::string_view text, size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  const size_t end = text.find('\n', at);
  line = text.substr(at, (end == std::string_view::npos ? text.size() : end) - at);
  at = end == std::string_view::npos ? text.size() : end + 1;
  return true;
}

}  // namespace

std::string FormatCommitJournal(const CommitJournal& journal) {
  std::string text(kHeading);
  text += '\n';
  for (const CommitJournal::File& file : journal.files) {
    text += (file.had_old ? "old " : "none ") + file.name + '\n';
  }
  text += "end " + std::to_string(journal.files.size()) + '\n';
  return text;
}

std::optional<CommitJournal> ParseCommitJournal(std::string_view text) {
  size_t at = 0;
  std::string_view line;
  if (!NextLine(text, at, line) || line != kHeading) return std::nullopt;
  CommitJournal journal;
  while (NextLine(text, at, line)) {
    if (line.starts_with("end ")) {
      // The last line, whole, and it counts the files.
      if (at != text.size() || !text.ends_with('\n') ||
          line.substr(4) != std::to_string(journal.files.size())) {
        return std::nullopt;
      }
      return journal;
    }
    CommitJournal::File file;
    if (line.starts_with("old ")) {
      file.had_old = true;
      line.remove_prefix(4);
    } else if (line.starts_with("none ")) {
      line.remove_prefix(5);
    } else {
      return std::nullopt;
    }
    const bool twice = std::any_of(journal.files.begin(), journal.files.end(),
                                   [&](const CommitJournal::File& f) { return f.name == line; });
    if (!IsPackageDataFileName(line) || twice) return std::nullopt;
    file.name = std::string(line);
    journal.files.push_back(std::move(file));
  }
  return std::nullopt;  // cut before its end
}

bool WriteCommitJournal(InstallFolder& folder, const CommitJournal& journal) {
  const std::unique_ptr<FileWriter> writer = folder.Create(kCommitJournal);
  return writer && writer->Append(FormatCommitJournal(journal)) && writer->Commit();
}

bool UndoCommit(InstallFolder& folder, const CommitJournal& journal) {
  bool whole = true;
  for (auto it = journal.files.rbegin(); it != journal.files.rend(); ++it) {
    const std::string& name = it->name;
    const std::string aside = name + ".old";
    if (!it->had_old) {
      // Whatever is there came with the commit.
      folder.Remove(name);
      whole = whole && !folder.Exists(name);
    } else if (folder.Exists(aside)) {
      // Moved aside: the new file, if it got there, gives way to it. Until
      // the journal is gone an ".old" file is never one left from before.
      folder.Remove(name);
      std::string ignored;
      whole = whole && !folder.Exists(name) && folder.Rename(aside, name, ignored);
    }
    // Otherwise the old file never moved.
    folder.Remove(name + ".new");
  }
  return whole;
}

CommitRecovery RecoverCommit(InstallFolder& folder, std::string& error) {
  if (!folder.Exists(kCommitJournal)) return CommitRecovery::kNone;
  std::optional<CommitJournal> journal;
  if (const std::unique_ptr<FileView> view = folder.ViewWhole(kCommitJournal)) {
    journal = ParseCommitJournal(view->bytes());
  }
  if (!journal) {
    error = "the journal of an earlier commit is damaged";
    return CommitRecovery::kUnresolved;
  }
  if (!UndoCommit(folder, *journal)) {
    error = "the data files of an earlier commit could not be put back";
    return CommitRecovery::kUnresolved;
  }
  folder.Remove(kCommitJournal);
  if (folder.Exists(kCommitJournal)) {
    error = "the journal of an earlier commit cannot be removed";
    return CommitRecovery::kUnresolved;
  }
  return CommitRecovery::kUndone;
}

}  // namespace kestrin
