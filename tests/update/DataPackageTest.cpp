// The data package's format and what the package does when it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "FakeServices.h"
#include "TempFolder.h"
#include "data/FileLayout.h"
#include "package/DataPackage.h"
#include "package/PackageInstall.h"
#include "package/PackageUnpack.h"

namespace kestrin::test {
namespace {

const std::vector<PackageContent> kFiles = {
    {std::string(layout::kStrengthFile.name), "new strength"},
    {std::string(layout::kBandFileName), "new codes"},
    {std::string(layout::kStockTypeFileName), "new types"}};

TEST(DataPackage, ItsPartsAreFoundAgain) {
  const std::string package = MakePackage(kFiles, " 2026-12-15 ");
  std::string error;
  const auto layout = FindPackageLayout(package, error);
  ASSERT_TRUE(layout) << error;
  EXPECT_EQ(layout->signed_bytes.size() + 80, package.size());
  EXPECT_EQ(layout->signature, FakeSign(layout->signed_bytes, FakeKey()));
  const auto manifest = ParsePackageManifest(
      layout->manifest, static_cast<uint64_t>(layout->manifest.data() - package.data()), error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->date, " 2026-12-15 ");
  ASSERT_EQ(manifest->files.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    const PackageFile& file = manifest->files[k];
    EXPECT_EQ(file.name, kFiles[k].name);
    EXPECT_EQ(package.substr(file.offset, file.size), kFiles[k].bytes);
    EXPECT_EQ(file.sha256, FakeSha256(kFiles[k].bytes));
  }
}

TEST(DataPackage, DamagedEndsAreRefused) {
  const std::string good = MakePackage(kFiles, "2026-12-15");
  const size_t n = good.size();
  auto with = [&](size_t at, char value) {
    std::string bytes = good;
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"shorter than its ends", good.substr(n - 100)},
      {"no seal", good.substr(0, n - 16)},
      {"seal of another kind", with(n - 16, 'X')},
      {"count of signed bytes too small", with(n - 8, static_cast<char>(good[n - 8] - 1))},
      {"count of signed bytes too large", with(n - 1, 1)},
      {"footer of another kind", with(n - 80 - 24, 'X')},
      {"manifest offset past its end", with(n - 80 - 16 + 7, 1)},
      {"manifest size wrong", with(n - 80 - 8, static_cast<char>(good[n - 80 - 8] + 1))},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(FindPackageLayout(c.bytes, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(DataPackage, ManifestsThatCouldHarmTheFolderAreRefused) {
  const std::string hash(64, 'a');
  const std::string head = "kestrin-data-package 1\ndate 2026-12-15\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a path", head + "file ../xqmband.bin 0 1 " + hash + "\n"},
      {"a folder", head + "file sub/xqmband.bin 0 1 " + hash + "\n"},
      {"a Windows path", head + "file ..\\xqmband.bin 0 1 " + hash + "\n"},
      {"the client itself", head + "file xqmxqm.exe 0 1 " + hash + "\n"},
      {"the settings", head + "file config.ini 0 1 " + hash + "\n"},
      {"the date file", head + "file xqmdata.txt 0 1 " + hash + "\n"},
      {"a drive", head + "file C:xqmband.bin 0 1 " + hash + "\n"},
      {"twice the same",
       head + "file xqmband.bin 0 1 " + hash + "\nfile xqmband.bin 1 1 " + hash + "\n"},
      {"past the files", head + "file xqmband.bin 90 20 " + hash + "\n"},
      {"a size that wraps", head + "file xqmband.bin 5 18446744073709551615 " + hash + "\n"},
      {"a short digest", head + "file xqmband.bin 0 1 abc\n"},
      {"a capital digest", head + "file xqmband.bin 0 1 " + std::string(64, 'A') + "\n"},
      {"a word too many", head + "file xqmband.bin 0 1 " + hash + " more\n"},
      {"no files", head},
      {"no date", "kestrin-data-package 1\nfile xqmband.bin 0 1 " + hash + "\n"},
      {"another kind", "kestrin-data-package 2\ndate x\nfile xqmband.bin 0 1 " + hash + "\n"},
      {"no last line break", head + "file xqmband.bin 0 1 " + hash},
      {"an unknown line", head + "run something\nfile xqmband.bin 0 1 " + hash + "\n"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePackageManifest(c.text, 100, error)) << c.name;
  }
  std::string error;
  EXPECT_TRUE(
      ParsePackageManifest(head + "file xqmstockdata_11.bin 0 100 " + hash + "\n", 100, error))
      << error;
}

std::string Read(const TempFolder& folder, std::string_view name) {
  std::string bytes;
  if (!ReadWholeFile(folder.path() / name, bytes)) return "<missing>";
  return bytes;
}

TEST(PackageInstall, ReplacesEveryFileAndLeavesNothingBehind) {
  TempFolder folder;
  folder.Write(layout::kStrengthFile.name, "old strength");
  folder.Write(layout::kBandFileName, "old codes");
  folder.Write("xqmxqm.exe", "the client");
  std::string error;
  EXPECT_EQ(InstallPackageFiles(MakePackage(kFiles, "d"), folder.path(), FakeSha256, error),
            InstallResult::kInstalled)
      << error;
  for (const PackageContent& file : kFiles) EXPECT_EQ(Read(folder, file.name), file.bytes);
  EXPECT_EQ(Read(folder, "xqmxqm.exe"), "the client");
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++count;
  }
  EXPECT_EQ(count, 4u);  // no ".new" or ".old" files
}

TEST(PackageInstall, AnyFailureLeavesEveryDataFileAsItWas) {
  const std::string good = MakePackage(kFiles, "d");
  std::string damaged = good;
  damaged[good.find("new codes")] = 'N';
  // Putting the second data file in its place fails.
  const RenameFunction second_fails = [](const std::filesystem::path& from,
                                         const std::filesystem::path& to, std::error_code& code) {
    if (to.filename() == layout::kBandFileName && from.extension() == ".new") {
      code = std::make_error_code(std::errc::permission_denied);
      return;
    }
    std::filesystem::rename(from, to, code);
  };
  const struct {
    const char* name;
    std::string package;
    std::function<void(const TempFolder&)> arrange;
    InstallResult result;
    RenameFunction rename = {};
  } cases[] = {
      {"a damaged file", damaged, nullptr, InstallResult::kDamaged},
      {"a cut package", good.substr(0, good.size() / 2), nullptr, InstallResult::kDamaged},
      {"the second file cannot be moved aside", good,
       [](const TempFolder& folder) {
         // A folder where the old file would go aside: the move fails.
         std::filesystem::create_directories(folder.path() / "xqmband.bin.old" / "x");
       },
       InstallResult::kNotReplaced},
      {"the second file cannot be put in place", good, nullptr, InstallResult::kNotReplaced,
       second_fails},
      {"a new file cannot be written", good,
       [](const TempFolder& folder) {
         std::filesystem::create_directories(folder.path() / "stocktype.bin.new" / "x");
       },
       InstallResult::kNotWritten},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Write(layout::kStrengthFile.name, "old strength");
    folder.Write(layout::kBandFileName, "old codes");
    folder.Write(layout::kStockTypeFileName, "old types");
    if (c.arrange) c.arrange(folder);
    std::string error;
    EXPECT_EQ(InstallPackageFiles(c.package, folder.path(), FakeSha256, error, c.rename), c.result);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(folder, layout::kStrengthFile.name), "old strength");
    EXPECT_EQ(Read(folder, layout::kBandFileName), "old codes");
    EXPECT_EQ(Read(folder, layout::kStockTypeFileName), "old types");
    // No file of the package is left behind (what the arranging made aside).
    for (const PackageContent& file : kFiles) {
      for (const char* suffix : {".new", ".old", ".new.part"}) {
        const std::filesystem::path left = folder.path() / (file.name + suffix);
        if (!std::filesystem::is_directory(left)) {
          EXPECT_FALSE(std::filesystem::exists(left)) << left;
        }
      }
    }
  }
}

// A package whose files are stored as `store` makes them from their bytes.
std::string MakeStoredPackage(const std::vector<PackageContent>& files,
                              const std::function<std::string(std::string_view)>& store) {
  const std::string key = FakeKey();
  return AssemblePackage(
      "MZ fake program\n", files, "d", FakeSha256,
      [&](std::string_view bytes) { return FakeSign(bytes, key); }, store);
}

TEST(PackageInstall, DeflatedFilesAreUnpackedToTheirBytes) {
  // Large, repetitive files, as the tables are.
  std::vector<PackageContent> files = kFiles;
  for (PackageContent& file : files) {
    for (int k = 0; k < 20000; ++k) file.bytes += "\r\n" + std::to_string(k % 977) + ".25";
  }
  const std::string package = MakeStoredPackage(files, DeflateBytes);
  const std::string plain = MakePackage(files, "d");
  EXPECT_LT(package.size() * 3, plain.size());
  std::string error;
  const auto layout = FindPackageLayout(package, error);
  ASSERT_TRUE(layout);
  const auto manifest = ParsePackageManifest(layout->manifest, package.size(), error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->files[0].form, PackageFile::Form::kDeflate);
  EXPECT_EQ(manifest->files[0].unpacked_size, files[0].bytes.size());
  // The manifest reads back as it was written.
  EXPECT_EQ(FormatPackageManifest(*manifest), layout->manifest);

  TempFolder folder;
  folder.Write(layout::kBandFileName, "old codes");
  EXPECT_EQ(InstallPackageFiles(package, folder.path(), FakeSha256, error),
            InstallResult::kInstalled)
      << error;
  for (const PackageContent& file : files) EXPECT_EQ(Read(folder, file.name), file.bytes);
}

// A folder in memory that counts the pieces each file is written in, and
// where one piece can fail to be written.
class MemoryFolder : public InstallFolder {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, int> pieces;  // of each file put in place
  std::string failing_file;           // and its piece, from 0, that fails
  int failing_piece = -1;
  std::chrono::milliseconds slow{0};  // a disk that takes its time
  int writers = 0;                    // not yet gone

  class Writer : public FileWriter {
   public:
    Writer(MemoryFolder& folder, std::string name) : folder_(folder), name_(std::move(name)) {
      ++folder_.writers;
    }
    ~Writer() override { --folder_.writers; }
    bool Append(std::string_view bytes) override {
      const int piece = pieces_++;
      if (name_ == folder_.failing_file && piece == folder_.failing_piece) return false;
      std::this_thread::sleep_for(folder_.slow);
      bytes_ += bytes;
      return true;
    }
    bool Commit() override {
      folder_.files[name_] = bytes_;
      folder_.pieces[name_] = pieces_;
      return true;
    }

   private:
    MemoryFolder& folder_;
    std::string name_, bytes_;
    int pieces_ = 0;
  };
  class View : public FileView {
   public:
    explicit View(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string_view bytes() const override { return bytes_; }

   private:
    std::string bytes_;
  };

  std::unique_ptr<FileWriter> Create(const std::string& name) override {
    return std::make_unique<Writer>(*this, name);
  }
  std::unique_ptr<FileView> ViewWhole(const std::string& name) override {
    if (!files.contains(name)) return nullptr;
    return std::make_unique<View>(files[name]);
  }
  bool Exists(const std::string& name) override { return files.contains(name); }
  bool Rename(const std::string& from, const std::string& to, std::string&) override {
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  void Remove(const std::string& name) override { files.erase(name); }
};

TEST(PackageInstall, LargeFilesAreDigestedAndWrittenAsTheyAreUnpacked) {
  // Files of many steps of unpacking, one stored as it is.
  std::vector<PackageContent> files = kFiles;
  for (size_t k = 0; k < files.size(); ++k) {
    for (int n = 0; n < 150000 * static_cast<int>(k + 1); ++n) {
      files[k].bytes += "\r\n" + std::to_string(n % 9973) + ".25";
    }
  }
  std::vector<StoredPackageFile> entries;
  for (const PackageContent& content : files) {
    StoredPackageFile entry;
    entry.file.name = content.name;
    entry.file.sha256 = FakeSha256(content.bytes);
    entry.file.unpacked_size = entry.file.stream_size = content.bytes.size();
    entry.stored = content.bytes;
    if (entries.size() > 0) {
      entry.file.form = PackageFile::Form::kDeflate;
      entry.stored = DeflateBytes(content.bytes);
    }
    entries.push_back(entry);
  }
  const std::string key = FakeKey();
  const std::string package =
      AssembleStoredPackage("MZ fake program\n", entries, "d",
                            [&](std::string_view bytes) { return FakeSign(bytes, key); });
  // A slow disk: the unpacking waits for the writing, never overtakes it.
  MemoryFolder folder;
  folder.files = {{std::string(layout::kBandFileName), "old codes"},
                  {std::string(layout::kStockTypeFileName), "old types"}};
  folder.slow = std::chrono::milliseconds(1);
  std::string error;
  ASSERT_EQ(InstallPackageFiles(package, folder, GatheredPieces(FakeSha256), error),
            InstallResult::kInstalled)
      << error;
  for (const PackageContent& file : files) {
    EXPECT_TRUE(folder.files[file.name] == file.bytes) << file.name;
  }
  // Written while unpacked: the largest file in many pieces.
  EXPECT_GT(folder.pieces["stocktype.bin.new"], 4);
  EXPECT_EQ(folder.writers, 0);

  // One piece that cannot be written, part way through a file: nothing is
  // replaced.
  MemoryFolder full;
  full.files = {{std::string(layout::kBandFileName), "old codes"},
                {std::string(layout::kStockTypeFileName), "old types"}};
  full.failing_file = "xqmband.bin.new";
  full.failing_piece = 1;
  const auto before = full.files;
  EXPECT_EQ(InstallPackageFiles(package, full, GatheredPieces(FakeSha256), error),
            InstallResult::kNotWritten);
  EXPECT_EQ(error, "cannot write xqmband.bin.new");
  EXPECT_TRUE(full.files == before);
  EXPECT_EQ(full.writers, 0);
}

TEST(PackageInstall, AStreamThatIsNotItsFileChangesNothing) {
  const struct {
    const char* name;
    std::function<std::string(std::string_view)> store;
  } cases[] = {
      {"unpacks to more than its size",
       [](std::string_view bytes) { return DeflateBytes(std::string(bytes) + "more"); }},
      {"unpacks to less", [](std::string_view bytes) { return DeflateBytes(bytes.substr(1)); }},
      {"cut short",
       [](std::string_view bytes) {
         const std::string stream = DeflateBytes(bytes);
         return stream.substr(0, stream.size() - 6);
       }},
      {"corrupt",
       [](std::string_view bytes) {
         std::string stream = DeflateBytes(bytes);
         stream[stream.size() / 2] = static_cast<char>(stream[stream.size() / 2] ^ 0x5a);
         return stream;
       }},
      {"bytes after its end", [](std::string_view bytes) { return DeflateBytes(bytes) + "junk"; }},
      {"not a stream at all", [](std::string_view bytes) { return std::string(bytes); }},
      {"empty", [](std::string_view) { return std::string(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the last file is bad: the ones before it were written aside and
    // go again.
    int count = 0;
    const std::string package = MakeStoredPackage(kFiles, [&](std::string_view bytes) {
      return ++count == 3 ? c.store(bytes) : DeflateBytes(bytes);
    });
    TempFolder folder;
    folder.Write(layout::kStrengthFile.name, "old strength");
    folder.Write(layout::kBandFileName, "old codes");
    folder.Write(layout::kStockTypeFileName, "old types");
    std::string error;
    EXPECT_EQ(InstallPackageFiles(package, folder.path(), FakeSha256, error),
              InstallResult::kDamaged);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(folder, layout::kStrengthFile.name), "old strength");
    EXPECT_EQ(Read(folder, layout::kBandFileName), "old codes");
    EXPECT_EQ(Read(folder, layout::kStockTypeFileName), "old types");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      ++entries;
    }
    EXPECT_EQ(entries, 3u);
  }
  // A size no data file has is refused before anything is unpacked.
  PackageFile huge;
  huge.name = layout::kBandFileName;
  huge.form = PackageFile::Form::kDeflate;
  huge.unpacked_size = huge.stream_size = kMaxUnpackedFileSize + 1;
  std::string error, out;
  EXPECT_FALSE(UnpackPackageFile(DeflateBytes("x"), huge, out, error));
  EXPECT_EQ(error, "xqmband.bin is larger than any data file");
}

#ifndef _WIN32
// The user's files of one day and the next day's, as a differential package
// of xdelta3's deltas.
struct TwoDays {
  TempFolder user, next;
  std::vector<StoredPackageFile> files;
};
void MakeTwoDays(TwoDays& days) {
  const std::vector<std::pair<std::string, std::string>> changes = {
      {std::string(layout::kCapitalFile.name), "0.2500,-1.1250,"},
      {std::string(layout::kMainForceFile.name), "0.013,"},
      {std::string(layout::kBandFileName), "600000"}};
  for (const auto& [name, pattern] : changes) {
    std::string old_bytes, new_bytes;
    for (int k = 0; k < 3000; ++k) old_bytes += pattern + std::to_string(k % 311) + "\r\n";
    new_bytes = "new day\r\n" + old_bytes.substr(0, old_bytes.size() - 40);
    days.user.Write(name, old_bytes);
    days.next.Write(name, new_bytes);
    const std::string delta_file = days.next.File(name + ".vcdiff");
    const std::string command = "xdelta3 -e -f -n -S none -s '" + days.user.File(name) + "' '" +
                                days.next.File(name) + "' '" + delta_file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string delta;
    ASSERT_TRUE(ReadWholeFile(delta_file, delta));
    StoredPackageFile entry;
    entry.file.name = name;
    entry.file.form = PackageFile::Form::kVcdiff;
    entry.file.sha256 = FakeSha256(new_bytes);
    entry.file.base_sha256 = FakeSha256(old_bytes);
    entry.file.stream_size = delta.size();
    entry.file.unpacked_size = new_bytes.size();
    entry.stored = DeflateBytes(delta);
    days.files.push_back(entry);
  }
}

std::string SignedStored(const std::vector<StoredPackageFile>& files) {
  const std::string key = FakeKey();
  return AssembleStoredPackage("MZ fake program\n", files, "d",
                               [&](std::string_view bytes) { return FakeSign(bytes, key); });
}

TEST(PackageInstall, ADifferentialPackageRebuildsTheUsersFiles) {
  TwoDays days;
  MakeTwoDays(days);
  const std::string package = SignedStored(days.files);
  std::string error;
  const auto layout = FindPackageLayout(package, error);
  const auto manifest = ParsePackageManifest(layout->manifest, package.size(), error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(FormatPackageManifest(*manifest), layout->manifest);
  EXPECT_EQ(manifest->files[0].form, PackageFile::Form::kVcdiff);
  EXPECT_EQ(InstallPackageFiles(package, days.user.path(), FakeSha256, error),
            InstallResult::kInstalled)
      << error;
  for (const StoredPackageFile& entry : days.files) {
    EXPECT_EQ(Read(days.user, entry.file.name), Read(days.next, entry.file.name));
  }
}

TEST(PackageInstall, ADifferentialPackageForOtherFilesChangesNothing) {
  const struct {
    const char* name;
    std::function<void(TwoDays&)> spoil;
    InstallResult result;
  } cases[] = {
      {"a base of another date",
       [](TwoDays& d) { d.user.Write(layout::kMainForceFile.name, "another day"); },
       InstallResult::kOtherBase},
      {"a base missing",
       [](TwoDays& d) { std::filesystem::remove(d.user.path() / layout::kBandFileName); },
       InstallResult::kOtherBase},
      {"a delta that makes another file",
       [](TwoDays& d) { d.files[2].file.sha256 = FakeSha256("something else"); },
       InstallResult::kDamaged},
      {"a delta of another size", [](TwoDays& d) { d.files[1].file.unpacked_size -= 1; },
       InstallResult::kDamaged},
      {"a corrupt delta",
       [](TwoDays& d) {
         std::string delta = "\xD6\xC3\xC4";
         delta += std::string(1, '\0') + "garbage";
         d.files[2].stored = DeflateBytes(delta);
         d.files[2].file.stream_size = delta.size();
       },
       InstallResult::kDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwoDays days;
    MakeTwoDays(days);
    c.spoil(days);
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(days.user.path())) {
      before[entry.path().filename().string()] = Read(days.user, entry.path().filename().string());
    }
    std::string error;
    EXPECT_EQ(InstallPackageFiles(SignedStored(days.files), days.user.path(), FakeSha256, error),
              c.result);
    EXPECT_FALSE(error.empty());
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(days.user.path())) {
      after[entry.path().filename().string()] = Read(days.user, entry.path().filename().string());
    }
    EXPECT_TRUE(after == before);
  }
}
#endif

}  // namespace
}  // namespace kestrin::test
