// The data update as a user's machine runs it, under Wine: the fixtures of
// the network tests. The service is the one the test run started
// (tests/net/service.sh): nginx for the normal paths and the fault server for
// everything that goes wrong.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "FetchText.h"
#include "RecordingHost.h"
#include "TempFolder.h"
#include "data/FileLayout.h"
#include "data/ProgramFolder.h"
#include "package/DataPackage.h"
#include "platform/IniFile.h"
#include "platform/UiHost.h"
#include "update/PackageCheck.h"
#include "update/UpdatePage.h"
#include "update/UpgradePage.h"

namespace kestrin::test {

inline constexpr const char* kPublishedDate = "2026-12-15";

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return "<missing>";
  const std::streamoff size = in.tellg();
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), size);
  return bytes;
}

inline void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The system's services, for the tests' own requests.
inline UpdateServices& SystemServices() {
  static const auto services = MakeSystemUpdateServices();
  return *services;
}

// The service the test run started (tests/net/service.sh).
struct Service {
  std::filesystem::path state;
  uint16_t nginx = 0, fault = 0;
  std::string key;

  static const Service* Get() {
    static const Service* service = []() -> Service* {
      const char* dir = std::getenv("KESTRIN_SERVICE");
      if (!dir || !*dir) return nullptr;
      auto* s = new Service;
      s->state = std::filesystem::path(std::string("Z:") + dir);
      s->nginx = static_cast<uint16_t>(std::stoi(ReadAll(s->state / "nginx.port")));
      s->fault = static_cast<uint16_t>(std::stoi(ReadAll(s->state / "fault.port")));
      s->key = ReadAll(s->state / "key.pub");
      while (!s->key.empty() && (s->key.back() == '\n' || s->key.back() == '\r')) s->key.pop_back();
      return s;
    }();
    return service;
  }
  std::filesystem::path Published(std::string_view name) const { return state / "data" / name; }
  // The data published on 2026-12-01, and the package that brings it to
  // the data published.
  std::filesystem::path DayBefore(std::string_view name) const { return state / "day0" / name; }
  std::string Difference() const {
    return ReadAll(state / "www" / "update" / "diff" / "2026-12-01.bin");
  }
  std::filesystem::path FaultTree() const { return state / "faultwww" / "update"; }
  // A package over 1 MB: a larger data set, its files stored as they are.
  std::string LargePackage() const { return ReadAll(state / "stored" / "update" / "xqmdata.exe"); }
  std::string Package() const { return ReadAll(state / "www" / "update" / "xqmdata.bin"); }

  // Tells the fault server how to answer from now on.
  void Mode(const std::string& mode) const {
    std::string body;
    ASSERT_TRUE(FetchText(SystemServices(), fault, "/__mode/" + mode, body)) << mode;
  }
  std::string Requests() const {
    std::string body;
    FetchText(SystemServices(), fault, "/__requests", body);
    return body;
  }
  void ClearRequests() const {
    std::string body;
    FetchText(SystemServices(), fault, "/__requests/clear", body);
  }
};

// What a wait for window messages does here: handles this thread's.
inline void HandleThreadMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

inline constexpr std::string_view kDataFiles[] = {
    layout::kStrengthFile.name, layout::kTrendFile.name,   layout::kTurnoverFile.name,
    layout::kIndustryFile.name, layout::kCapitalFile.name, layout::kMainForceFile.name,
    layout::kLineListFileName,  layout::kGrowthFile.name,  layout::kConceptFile.name,
    layout::kPriceFile.name,    layout::kQuoteFile.name,   layout::kBandFileName,
    layout::kStockTypeFileName};

class UpdateNet : public ::testing::Test {
 public:
  void SetUp() override {
    host.on_pump = HandleThreadMessages;
    service = Service::Get();
    if (!service) GTEST_SKIP() << "no data service (KESTRIN_SERVICE) for this run";
    for (std::string_view name : kDataFiles) folder.Write(name, "old " + std::string(name));
    folder.Write(layout::kDateFileName, "2026-12-01\r\n");
    UseHost(service->nginx);
    service->Mode("normal");
  }
  void TearDown() override {
    if (service) {
      service->Mode("normal");
      // The fault tree's packages as published, whatever a test made of them.
      WriteAll(service->FaultTree() / "xqmdata.bin", service->Package());
      WriteAll(service->FaultTree() / "xqmdata.exe", service->Package());
    }
  }
  void UseHost(uint16_t port, const std::string& host_name = "127.0.0.1") {
    folder.Write("config.ini", "[Service]\r\nHost=" + host_name + ":" + std::to_string(port) +
                                   "\r\nPublicKey=" + service->key + "\r\n");
  }
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      files[entry.path().filename().string()] = ReadAll(entry.path());
    }
    return files;
  }
  void ExpectPublishedData() const {
    for (std::string_view name : kDataFiles) {
      EXPECT_EQ(ReadAll(folder.path() / name), ReadAll(service->Published(name))) << name;
    }
  }

  const Service* service = nullptr;
  HANDLE locked = INVALID_HANDLE_VALUE;
  TempFolder folder;
  RecordingHost host;
  DataUpdate data{folder.files(), host, SystemServices()};
  UpdatePage update{data};
};

// The upgrade window's download: the worker on its own thread, its reports
// handled as the window would handle them.
class UpgradeNet : public UpdateNet {
 public:
  void Click() { upgrade.StartOrPauseDownload(); }
  void Wait() { ASSERT_TRUE(upgrade.WaitIdle(60)); }
  std::string LastLog() const {
    return upgrade.lstDownloadLog.lines.empty() ? "" : upgrade.lstDownloadLog.lines.back();
  }
  std::string State(const char* key) const {
    return ReadIniValue(folder.path() / "download.ini", "DownLoad", key);
  }
  // Until the transfer has written its first blocks.
  static void WaitForProgress(UpgradePage& page) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (page.downloadProc.position == 0 && page.Running() &&
           std::chrono::steady_clock::now() < give_up) {
      page.Posted().WaitAndRun(std::chrono::milliseconds(100));
    }
    ASSERT_GT(page.downloadProc.position, 0u);
  }
  UpgradePage upgrade{data};
};

}  // namespace kestrin::test
