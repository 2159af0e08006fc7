#include "package/PackageInstall.h"

#include <new>
#include <vector>

#include "package/PackageUnpack.h"
#include "package/Vcdiff.h"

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
    if (file.unpacked_size > kMaxUnpackedFileSize || file.stream_size > kMaxUnpackedFileSize) {
      error = file.name + " is larger than any data file";
      return InstallResult::kDamaged;
    }
  }
  // A delta's base is the user's file of the date it was made from.
  for (const PackageFile& file : manifest->files) {
    std::string base;
    if (file.form == PackageFile::Form::kVcdiff &&
        (!folder.ReadWhole(file.name, base) || sha256(base) != file.base_sha256)) {
      error = file.name + " is not the file the package changes";
      return InstallResult::kOtherBase;
    }
  }

  // Every new file beside its data file first, unpacked and checked one at
  // a time; nothing is replaced yet.
  std::vector<std::string> written;
  auto undo = [&] {
    for (const std::string& name : written) folder.Remove(name);
  };
  for (const PackageFile& file : manifest->files) {
    std::optional<std::string> bytes;
    try {
      bytes = UnpackPackageFile(package.substr(file.offset, file.size), file, error);
      if (bytes && file.form == PackageFile::Form::kVcdiff) {
        std::string base;
        if (!folder.ReadWhole(file.name, base)) {
          error = "cannot read " + file.name;
          undo();
          return InstallResult::kOtherBase;
        }
        bytes = DecodeVcdiff(*bytes, base, file.unpacked_size, error);
        if (!bytes) error = file.name + ": " + error;
      }
    } catch (const std::bad_alloc&) {
      // One file at a time, up to its size, may still be more than memory
      // holds: nothing is replaced.
      undo();
      error = "not enough memory for " + file.name;
      return InstallResult::kNotWritten;
    }
    if (!bytes || bytes->size() != file.unpacked_size || sha256(*bytes) != file.sha256) {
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
