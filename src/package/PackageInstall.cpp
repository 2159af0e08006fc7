#include "package/PackageInstall.h"

#include <vector>

#include "package/PackageUnpack.h"

namespace kestrin {

InstallResult InstallPackageFiles(std::string_view package, InstallFolder& folder,
                                  const Sha256Function& sha256, std::string& error) {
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
  std::vector<std::string> written;
  auto undo = [&] {
    for (const std::string& name : written) folder.Remove(name);
  };
  for (const PackageFile& file : manifest->files) {
    const std::optional<std::string> bytes =
        UnpackPackageFile(package.substr(file.offset, file.size), file, error);
    if (!bytes || sha256(*bytes) != file.sha256) {
      if (bytes) error = file.name + " is damaged";
      undo();
      return InstallResult::kDamaged;
    }
    const std::string fresh = file.name + ".new";
    written.push_back(fresh);
    if (!folder.WriteWhole(fresh, *bytes)) {
      undo();
      error = "cannot write " + fresh;
      return InstallResult::kNotWritten;
    }
  }

  // Then each data file aside and the new one in its place; a failure puts
  // back every file moved so far.
  struct Step {
    std::string target, aside;
    bool had_old = false;
    bool placed = false;
  };
  std::vector<Step> steps;
  bool failed = false;
  for (const PackageFile& file : manifest->files) {
    Step step;
    step.target = file.name;
    step.aside = file.name + ".old";
    folder.Remove(step.aside);
    if (folder.Exists(step.target)) {
      if (!folder.Rename(step.target, step.aside, error)) {
        failed = true;
        error = "cannot move " + step.target + " aside: " + error;
        break;
      }
      step.had_old = true;
    }
    steps.push_back(step);
    if (!folder.Rename(file.name + ".new", step.target, error)) {
      failed = true;
      error = "cannot replace " + step.target + ": " + error;
      break;
    }
    steps.back().placed = true;
  }
  if (failed) {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      std::string ignored;
      if (it->placed) folder.Remove(it->target);
      if (it->had_old) folder.Rename(it->aside, it->target, ignored);
    }
    undo();
    return InstallResult::kNotReplaced;
  }
  for (const Step& step : steps) {
    if (step.had_old) folder.Remove(step.aside);
  }
  return InstallResult::kInstalled;
}

}  // namespace kestrin
