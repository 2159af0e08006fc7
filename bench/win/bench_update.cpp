// The data update's speeds, against nginx on loopback serving a full-market
// package (scripts/bench.sh sets it up):
//   - the date query against a plain TCP round trip;
//   - the download worker against curl fetching the same file (curl's time
//     is measured by the script in the same run and passed in);
//   - applying the package (signature check, unpacking, then replacing
//     every data file) against writing the same files' bytes, and against
//     applying the same data as a package of files stored as they are;
//   - the differential package from the day before: its size, and applying
//     it to that day's files;
//   - the packages' sizes against the data files', and what a user on a
//     20 Mbit/s line waits for each package (bytes at 2.5 MB/s plus the
//     measured apply).
//   bench_update PORT PUBLIC_KEY PACKAGE SCRATCH CURL_MS STORED_PACKAGE DIFF_PACKAGE DAY_BEFORE
#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2.h before windows.h
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Measure.h"
#include "data/ProgramFolder.h"
#include "package/PackageInstall.h"
#include "package/Win32Folder_win32.h"
#include "platform/FileBytes.h"
#include "platform/Sha256.h"
#include "platform/UiHost.h"
#include "platform/UpdateServices.h"
#include "update/DataUpdate.h"
#include "update/DownloadWorker.h"
#include "update/PackageCheck.h"
#include "update/ServiceAnswer.h"

namespace {

using namespace kestrin;
using bench::BestMs;
using bench::Report;

// Connect, one small request, the first bytes of the answer, close.
void PlainRoundTrip(uint16_t port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const char request[] = "GET /update/xqmdata.txt HTTP/1.0\r\n\r\n";
  send(s, request, sizeof request - 1, 0);
  char answer[256];
  recv(s, answer, sizeof answer, 0);
  closesocket(s);
}

class QuietWorker : public DownloadHooks {
 public:
  explicit QuietWorker(UpdateServices& services) : worker(services, *this) {}
  bool done = false;

  bool PrepareRange(uint64_t&, uint64_t&, uint64_t) override { return true; }
  bool TransferProgress(uint64_t) override { return true; }
  void TransferDone(uint64_t) override { done = true; }
  void TransferStopped(uint64_t) override { done = false; }

  DownloadWorker worker;  // last: its thread ends before the rest goes
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 9) {
    std::fputs(
        "usage: bench_update PORT PUBLIC_KEY PACKAGE SCRATCH CURL_MS STORED_PACKAGE "
        "DIFF_PACKAGE DAY_BEFORE\n",
        stderr);
    return 2;
  }
  const uint16_t port = static_cast<uint16_t>(std::stoi(argv[1]));
  const std::wstring key_wide = argv[2];
  const std::string key(key_wide.begin(), key_wide.end());
  const std::filesystem::path package_file = argv[3];
  const std::filesystem::path scratch = argv[4];
  const double curl_ms = std::stod(argv[5]);
  const std::filesystem::path stored_file = argv[6];
  const std::filesystem::path diff_file = argv[7];
  const std::filesystem::path day_before = argv[8];
  // A folder the shell failed to name would put the scratch files here.
  if (!scratch.is_absolute()) {
    std::fputs("bench_update: SCRATCH must be an absolute folder\n", stderr);
    return 2;
  }
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  const auto system = MakeSystemUpdateServices();
  UpdateServices& services = *system;

  // The date query against a kept-alive server ends as soon as the date is in.
  const std::string request =
      "GET /update/xqmdata.txt HTTP/1.1\r\nHost:127.0.0.1:" + std::to_string(port) +
      "\r\nConnection:Keep-Alive\r\n\r\n";
  bool found = true;
  const double query = BestMs(20, [&] {
    const std::string answer = services.TcpExchange(
        "127.0.0.1", port, request, 2000,
        [](std::string_view text) { return FindServiceDate(text).has_value(); }, {});
    found = found && FindServiceDate(answer).has_value();
  });
  const double round_trip = BestMs(20, [&] { PlainRoundTrip(port); });
  if (!found) std::puts("the date query found no date");
  Report("date query vs a plain TCP round trip", query, round_trip, 10);

  // The worker, writing into a mapped file, against curl.
  const std::filesystem::path downloads = scratch / "download";
  std::filesystem::create_directories(downloads);
  bool complete = true;
  const double worker = BestMs(3, [&] {
    std::filesystem::remove(downloads / "xqmdata.exe");
    QuietWorker w(services);
    w.worker.StartTransfer("127.0.0.1", port, "/update/xqmdata.exe", downloads, UINT64_MAX);
    w.worker.Join();
    complete = complete && w.done;
  });
  if (!complete) std::puts("the worker did not complete the download");
  // The data-update page's download: one request, streamed into the program
  // folder on the window's thread.
  const std::filesystem::path page_folder = scratch / "page";
  std::filesystem::create_directories(page_folder);
  ReplaceWholeFile(page_folder / "config.ini",
                   "[Service]\r\nHost=127.0.0.1:" + std::to_string(port) + "\r\n");
  ProgramFolder page_files(page_folder);
  HeadlessUiHost page_ui;
  DataUpdate page_update(page_files, page_ui, services);
  bool whole_came = true;
  const double whole = BestMs(3, [&] {
    whole_came =
        whole_came && page_update.DownloadPackage("/update/xqmdata.exe") == DownloadResult::kWhole;
  });
  if (!whole_came) std::puts("the data-update page did not complete the download");
  std::printf("  (the same file as the data-update page takes it, with one request: %.2f ms)\n",
              whole);
  const double megabytes =
      static_cast<double>(std::filesystem::file_size(package_file)) / (1024.0 * 1024.0);
  std::printf("download of %.1f MB: worker %.0f MB/s, curl %.0f MB/s\n", megabytes,
              megabytes / (worker / 1000), megabytes / (curl_ms / 1000));
  Report("download worker vs curl (time; <= 2 is >= 50% throughput)", worker, curl_ms, 2);

  // Applying: check the signature, unpack and replace every data file,
  // against writing the same files' bytes.
  std::string package, stored, diff;
  ReadWholeFile(package_file, package);
  ReadWholeFile(stored_file, stored);
  ReadWholeFile(diff_file, diff);
  const std::filesystem::path target = scratch / "apply", copy = scratch / "copy";
  std::filesystem::create_directories(target);
  // The folder the package's program works with.
  Win32Folder target_folder(target.wstring()), diff_folder((scratch / "diff").wstring());
  std::filesystem::create_directories(copy);
  bool applied = true;
  auto applying = [&](const std::string& bytes) {
    return BestMs(3, [&] {
      const auto check = CheckPackage(bytes, key, PackageDates{}, services);
      std::string error;
      applied = applied && check.verdict == PackageVerdict::kGood &&
                InstallPackageFiles(bytes, target_folder, SystemSha256Pieces, error) ==
                    InstallResult::kInstalled;
    });
  };
  const double apply = applying(package);
  const double apply_stored = applying(stored);
  if (!applied) std::puts("a package was not applied");
  std::string error;
  const auto layout = FindPackageLayout(stored, error);
  const auto manifest = ParsePackageManifest(
      layout->manifest, static_cast<uint64_t>(layout->manifest.data() - stored.data()), error);
  uint64_t data_bytes = 0;
  const double copying = BestMs(3, [&] {
    data_bytes = 0;
    for (const PackageFile& file : manifest->files) {
      std::ofstream out(copy / file.name, std::ios::binary | std::ios::trunc);
      out.write(stored.data() + file.offset, static_cast<std::streamsize>(file.size));
      data_bytes += file.size;
    }
  });
  Report("applying the package vs writing its files' bytes", apply, copying, 3);
  Report("applying the package vs applying its files stored as they are", apply, apply_stored, 1);
  std::printf("%-58s %10.0f bytes  data files %10.0f bytes  ratio %5.3f  (target <= 0.35)%s\n",
              "the package's size", static_cast<double>(package.size()),
              static_cast<double>(data_bytes),
              static_cast<double>(package.size()) / static_cast<double>(data_bytes),
              package.size() <= data_bytes * 35 / 100 ? "" : "  ** above target **");
  // The difference, applied to the day before's files (put back, untimed,
  // before each run).
  const std::filesystem::path diff_target = scratch / "diff";
  double apply_diff = 1e300;
  for (int run = 0; run < 3; ++run) {
    std::filesystem::remove_all(diff_target);
    std::filesystem::create_directories(diff_target);
    for (const auto& entry : std::filesystem::directory_iterator(day_before)) {
      std::string bytes;
      ReadWholeFile(entry.path(), bytes);
      ReplaceWholeFile(diff_target / entry.path().filename(), bytes);
    }
    apply_diff = std::min(apply_diff, BestMs(1, [&] {
                            const auto check = CheckPackage(diff, key, PackageDates{}, services);
                            std::string why;
                            applied = applied && check.verdict == PackageVerdict::kGood &&
                                      InstallPackageFiles(diff, diff_folder, SystemSha256Pieces,
                                                          why) == InstallResult::kInstalled;
                          }));
  }
  if (!applied) std::puts("the differential package was not applied");
  Report("applying the day's difference vs applying its files stored as they are", apply_diff,
         apply_stored, 1);
  std::printf("%-58s %10.0f bytes  data files %10.0f bytes  ratio %5.3f  (target <= 0.03)%s\n",
              "the day's differential package's size", static_cast<double>(diff.size()),
              static_cast<double>(data_bytes),
              static_cast<double>(diff.size()) / static_cast<double>(data_bytes),
              diff.size() <= data_bytes * 3 / 100 ? "" : "  ** above target **");
  std::printf("%-58s %10.0f bytes  compressed %10.0f bytes  ratio %5.3f  (target <= 0.10)%s\n",
              "  the same against the compressed package", static_cast<double>(diff.size()),
              static_cast<double>(package.size()),
              static_cast<double>(diff.size()) / static_cast<double>(package.size()),
              diff.size() <= package.size() / 10 ? "" : "  ** above target **");
  // A 20 Mbit/s line carries 2.5 MB a second.
  const auto wait = [](size_t bytes, double apply_ms) {
    return static_cast<double>(bytes) / 2.5e6 * 1000 + apply_ms;
  };
  std::printf(
      "on a 20 Mbit/s line, download and apply: files as they are %.0f ms (%.1f MB), "
      "compressed %.0f ms (%.1f MB), the day's difference %.0f ms (%.2f MB)\n",
      wait(stored.size(), apply_stored), static_cast<double>(stored.size()) / 1e6,
      wait(package.size(), apply), static_cast<double>(package.size()) / 1e6,
      wait(diff.size(), apply_diff), static_cast<double>(diff.size()) / 1e6);
  // Where applying goes: one SHA-256 pass over the package, and the
  // installation alone (which hashes each file again).
  const double hash = BestMs(3, [&] { SystemSha256(package); });
  const double install =
      BestMs(3, [&] { InstallPackageFiles(package, target_folder, SystemSha256Pieces, error); });
  std::printf("  (SHA-256 of the whole package %.2f ms, installing alone %.2f ms)\n", hash,
              install);
  WSACleanup();
  return found && complete && applied ? 0 : 1;
}
