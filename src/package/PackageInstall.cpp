#include "package/PackageInstall.h"

#include "package/PackageUnpack.h"
#include "platform/FileBytes.h"

#include <system_error>
#include <vector>

namespace kestrin {

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
  std::filesystem::path named = file;
  named += suffix;
  return named;
}

void RemoveQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace

InstallResult InstallPackageFiles(std::string_view package, const std::filesystem::path& folder,
                                  const Sha256Function& sha256, std::string& error,
                                  const RenameFunction& rename_hook) {
  const RenameFunction rename =
      rename_hook
          ? rename_hook
          : RenameFunction([](const std::filesystem::path& from, const std::filesystem::path& to,
                              std::error_code& code) { std::filesystem::rename(from, to, code); });
  const std::optional<PackageLayout> layout = FindPackageLayout(package, error);
  if (!layout) return InstallResult::kDamaged;
  const uint64_t files_end = static_cast<uint64_t>(layout->manifest.data() - package.data());
  const std::optional<PackageManifest> manifest =
      ParsePackageManifest(layout->manifest, files_end, error);
  if (!manifest) return InstallResult::kDamaged;
  for (const PackageFile& file : manifest->files) {
    if (file.unpacked_size > kMaxUnpackedFileSize) {
      error = file.name + " is larger than any data file";
      return InstallResult::kDamaged;
    }
  }

  // Every new file beside its data file first, unpacked and checked one at
  // a time; nothing is replaced yet.
  std::vector<std::filesystem::path> written;
  auto undo = [&] {
    for (const auto& path : written) RemoveQuietly(path);
  };
  for (const PackageFile& file : manifest->files) {
    const std::optional<std::string> bytes =
        UnpackPackageFile(package.substr(file.offset, file.size), file, error);
    if (!bytes || sha256(*bytes) != file.sha256) {
      if (bytes) error = file.name + " is damaged";
      undo();
      return InstallResult::kDamaged;
    }
    const std::filesystem::path fresh = WithSuffix(folder / file.name, ".new");
    written.push_back(fresh);
    if (!ReplaceWholeFile(fresh, *bytes)) {
      undo();
      error = "cannot write " + file.name + ".new";
      return InstallResult::kNotWritten;
    }
  }

  // Then each data file aside and the new one in its place; a failure puts
  // back every file moved so far.
  struct Step {
    std::filesystem::path target, aside;
    bool had_old = false;
    bool placed = false;
  };
  std::vector<Step> steps;
  bool failed = false;
  for (const PackageFile& file : manifest->files) {
    Step step;
    step.target = folder / file.name;
    step.aside = WithSuffix(step.target, ".old");
    std::error_code code;
    RemoveQuietly(step.aside);
    if (std::filesystem::exists(step.target, code)) {
      rename(step.target, step.aside, code);
      if (code) {
        failed = true;
        error = "cannot move " + file.name + " aside: " + code.message();
        break;
      }
      step.had_old = true;
    }
    steps.push_back(step);
    rename(WithSuffix(step.target, ".new"), step.target, code);
    if (code) {
      failed = true;
      error = "cannot replace " + file.name + ": " + code.message();
      break;
    }
    steps.back().placed = true;
  }
  if (failed) {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      std::error_code ignored;
      if (it->placed) std::filesystem::remove(it->target, ignored);
      if (it->had_old) rename(it->aside, it->target, ignored);
    }
    for (const auto& path : written) RemoveQuietly(path);
    return InstallResult::kNotReplaced;
  }
  for (const Step& step : steps) {
    if (step.had_old) {
      std::error_code ignored;
      std::filesystem::permissions(step.aside, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
      RemoveQuietly(step.aside);
    }
  }
  return InstallResult::kInstalled;
}

}  // namespace kestrin
