// Any bytes as one file of a vendor's day folder (the first byte says which:
// bars.csv, moneyflow.csv, trades.csv or sectors.csv, and whether the bytes
// follow the file's documented header, for trades.csv the one with order
// numbers or the one without; the folder's other files are sound): it is read
// or refused with an InputError, and what is read holds only what the engine
// may store. A trades file the fast way takes, the general way reads to the
// same amounts, to the last bit, and classes the same way.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "service/DayFolder.h"
#include "service/Trades.h"

namespace {

using namespace kestrin::service;

const char* const kFiles[] = {"bars.csv", "moneyflow.csv", "trades.csv", "sectors.csv"};
// Each file's header as the documentation gives it.
const char* const kHeads[] = {
    "code,name,open,high,low,close,preclose,volume,amount,float_shares\n",
    "code,buy_elg,sell_elg,buy_lg,sell_lg,buy_md,sell_md,buy_sm,sell_sm\n",
    "code,time,price,volume,side\n", "code,kind,sector\n"};
const char kOrderHead[] = "code,time,price,volume,side,buy_order,sell_order\n";

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    // In memory where the system has a place for it.
    std::error_code error;
    const auto base = std::filesystem::is_directory("/dev/shm", error)
                          ? std::filesystem::path("/dev/shm")
                          : std::filesystem::temp_directory_path();
    const auto path = base / ("kestrin-fuzz-day-" + std::to_string(::getpid())) / "2026-12-15";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

void Write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool HasControl(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) return true;
  }
  return false;
}

void CheckFlow(const Flow& flow) {
  for (size_t size = 0; size < kOrderSizes; ++size) {
    if (!std::isfinite(flow.buy[size]) || flow.buy[size] < 0) __builtin_trap();
    if (!std::isfinite(flow.sell[size]) || flow.sell[size] < 0) __builtin_trap();
  }
}

// The fast way and the general way over the same trades.
void CompareTrades(const std::filesystem::path& file) {
  TradesClassing fast_classing{}, general_classing{};
  const auto fast = AddUpPlainTrades(file, &fast_classing);
  std::map<std::string, Flow> general;
  try {
    general = AddUpTrades(file, TradesReading::kGeneral, &general_classing);
  } catch (const InputError&) {
    if (fast) __builtin_trap();  // taken one way, refused the other
    return;
  }
  if (!fast) return;
  if (fast_classing != general_classing || fast->size() != general.size()) __builtin_trap();
  for (const auto& [code, flow] : *fast) {
    const auto other = general.find(code);
    if (other == general.end() || other->second.buy != flow.buy ||
        other->second.sell != flow.sell) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::filesystem::path folder = Folder();
  const char* name = kFiles[data[0] % 4];
  std::string bytes = data[0] & 4 ? kHeads[data[0] % 4] : "";
  if ((data[0] & 12) == 12 && name == std::string_view("trades.csv")) bytes = kOrderHead;
  bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
  std::error_code ignored;
  for (const char* file : kFiles) std::filesystem::remove(folder / file, ignored);
  if (name != std::string_view("bars.csv")) {
    Write(folder / "bars.csv",
          "code,name,open,high,low,close,preclose,volume,amount,float_shares\n"
          "600000,A,10,11,9,10.5,10,100,1050,1000000\n");
  }
  Write(folder / name, bytes);
  if (name == std::string_view("trades.csv")) CompareTrades(folder / name);
  TradingDay day;
  try {
    day = ReadTradingDay(folder);
  } catch (const InputError&) {
    return 0;
  }
  if (day.bars.empty()) __builtin_trap();
  for (const auto& [code, entry] : day.bars) {
    const auto& [bar, stock_name] = entry;
    if (!IsStockCode(code) || stock_name.empty() || HasControl(stock_name)) __builtin_trap();
    for (const double price : {bar.open, bar.high, bar.low, bar.close, bar.preclose}) {
      if (!IsPrice(price)) __builtin_trap();
    }
    if (bar.high < bar.low) __builtin_trap();
    for (const double value : {bar.volume, bar.amount, bar.float_shares}) {
      if (!std::isfinite(value) || value < 0) __builtin_trap();
    }
  }
  for (const auto& [code, flow] : day.flows) {
    if (!IsStockCode(code)) __builtin_trap();
    CheckFlow(flow);
  }
  if (day.sectors) {
    for (const SectorMember& member : *day.sectors) {
      if (!IsStockCode(member.code) || member.sector.empty() || HasControl(member.sector)) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
