// The per-stock chart in the real client under Wine: opened from a grid's
// menu and from Enter, stepped with the keys and the mouse, and left with
// 返回; photographed at 100% and drawn for 150%.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "ClientDriver.h"
#include "StoredPng.h"
#include "WindowActions.h"
#include "data/DataFile.h"
#include "data/DataWriter.h"
#include "data/FileLayout.h"
#include "data/NumberText.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"

namespace kestrin::test {
namespace {

// A page's value as the client gives it, without its name and line end.
std::string ValueOf(ClientDriver& client, const std::string& name) {
  const std::string line = client.Hook("get " + name + "\n");
  const size_t equals = line.find('=');
  std::string value = equals == std::string::npos ? line : line.substr(equals + 1);
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

// Enter on the strength page's second stock row: its chart.
HWND OpenChartOfTheSecondStrengthRow(ClientDriver& client) {
  const std::string strength = "frmQiangRuo.SG_1";
  ClickCell(client, strength, 4, 2, false);
  SendMessageW(client.Control(strength), WM_KEYDOWN, VK_RETURN, 0);
  return client.Control("frmTuBiao.chart");
}

class ChartWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
    ASSERT_TRUE(client.Start()) << "the main window did not appear";
  }

  std::string Value(const std::string& name) { return ValueOf(client, name); }
  std::string CodeOf(const std::string& grid, int row) {
    return Rows(client.Hook("print " + grid + "\n"))[static_cast<size_t>(row)][1];
  }
  void Key(HWND hwnd, WPARAM key) { SendMessageW(hwnd, WM_KEYDOWN, key, 0); }
  HWND OpenChartOfTheSecondStrengthRow() { return test::OpenChartOfTheSecondStrengthRow(client); }

  ClientDriver client;
};

TEST_F(ChartWindow, OpensFromAStockRowAndStepsThroughDaysAndStocks) {
  const std::string strength = "frmQiangRuo.SG_1";
  const std::string second = CodeOf(strength, 2), third = CodeOf(strength, 3);
  // Enter on a selected stock row opens its chart in the page area.
  ClickCell(client, strength, 4, 2, false);
  Key(client.Control(strength), VK_RETURN);
  HWND chart = client.Control("frmTuBiao.chart");
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(IsWindowVisible(chart));
  EXPECT_FALSE(IsWindowVisible(client.Control(strength)));
  EXPECT_EQ(Value("frmTuBiao.Title").rfind(second + " ", 0), 0u);
  // The cursor starts on the newest day; Left steps back, Right on.
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-0 ", 0), 0u);
  Key(chart, VK_LEFT);
  Key(chart, VK_LEFT);
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-2 ", 0), 0u);
  Key(chart, VK_RIGHT);
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-1 ", 0), 0u);
  // The mouse puts the cursor on the day under it: the left edge is the
  // oldest day.
  RECT area;
  GetClientRect(chart, &area);
  SendMessageW(chart, WM_MOUSEMOVE, 0, MAKELPARAM(70, area.bottom / 2));
  const std::string oldest = Value("frmTuBiao.Readout");
  EXPECT_NE(oldest.rfind("T-0 ", 0), 0u);
  EXPECT_NE(oldest.rfind("T-1 ", 0), 0u);
  EXPECT_TRUE(client.Screenshot("13-chart"));
  EXPECT_TRUE(client.ChartScreenshot("14-chart-150", 144));
  // PageDown: the next stock of the grid it came from.
  Key(chart, VK_NEXT);
  EXPECT_EQ(Value("frmTuBiao.Title").rfind(third + " ", 0), 0u);
  Key(chart, VK_PRIOR);
  EXPECT_EQ(Value("frmTuBiao.Title").rfind(second + " ", 0), 0u);
  // 返回 shows the grid again, as it was.
  HWND back = FindByText(client.main_window(), L"返回");
  ASSERT_NE(back, nullptr);
  ClickWindow(back);
  EXPECT_TRUE(IsWindowVisible(client.Control(strength)));
  EXPECT_FALSE(IsWindowVisible(chart));
}

TEST_F(ChartWindow, UpAndDownZoomAroundTheCursorAndHomeAndEndJump) {
  HWND chart = OpenChartOfTheSecondStrengthRow();
  ASSERT_NE(chart, nullptr);
  // The sample's 61 days of prices, all on screen; the cursor on the newest.
  ASSERT_EQ(Value("frmTuBiao.View"), "0+61/61");
  // Up: a third fewer each time, down to ten, the newest staying the last on
  // screen.
  for (const char* view :
       {"21+40/61", "35+26/61", "44+17/61", "50+11/61", "51+10/61", "51+10/61"}) {
    Key(chart, VK_UP);
    EXPECT_EQ(Value("frmTuBiao.View"), view);
  }
  EXPECT_TRUE(client.Screenshot("15-chart-zoomed"));
  EXPECT_TRUE(client.ChartScreenshot("16-chart-zoomed-150", 144));
  // Home and End: the first and the last day, brought on screen.
  Key(chart, VK_HOME);
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-60 ", 0), 0u);
  EXPECT_EQ(Value("frmTuBiao.View"), "0+10/61");
  Key(chart, VK_END);
  EXPECT_EQ(Value("frmTuBiao.Readout").rfind("T-0 ", 0), 0u);
  EXPECT_EQ(Value("frmTuBiao.View"), "51+10/61");
  // Down: half as many more again, up to all of them.
  for (const char* view : {"45+16/61", "36+25/61", "23+38/61", "3+58/61", "0+61/61"}) {
    Key(chart, VK_DOWN);
    EXPECT_EQ(Value("frmTuBiao.View"), view);
  }
  // The day's prices are in the readout.
  EXPECT_NE(Value("frmTuBiao.Readout").find(U8(u8" 收 ")), std::string::npos);
}

// The chart drawn at `dpi` (saved as NAME.png among the screenshots), and
// where its candles and its volume are.
struct ChartPicture {
  RgbPicture picture;
  RECT price{}, volume{};
};
bool TakeChartPicture(ClientDriver& client, const std::string& name, int dpi, ChartPicture& shot) {
  if (!client.ChartScreenshot(name, dpi)) return false;
  const std::string answer = client.Hook("chartband " + std::to_string(dpi) + "\n");
  if (answer.rfind("band=", 0) != 0) return false;
  std::istringstream words(answer.substr(5));
  RECT& p = shot.price;
  RECT& v = shot.volume;
  return static_cast<bool>(words >> p.left >> p.top >> p.right >> p.bottom >> v.left >> v.top >>
                           v.right >> v.bottom) &&
         ReadStoredPng(std::filesystem::path(KESTRIN_SCREENSHOT_DIR) / (name + ".png"),
                       shot.picture);
}

// A candle's colour in the chart's pictures: a rise, or a fall.
bool CandleColour(uint32_t colour) {
  return colour == 0xFF0000 || colour == 0x00FF40;
}

// The runs of columns from `left` to `right` (not included) holding a
// candle's colour in a row from `top` to `bottom` (not included), left to
// right: the first and the last column of each.
std::vector<std::pair<int, int>> CandleColumns(const RgbPicture& picture, int left, int right,
                                               int top, int bottom) {
  std::vector<std::pair<int, int>> runs;
  for (int x = left; x < right; ++x) {
    bool any = false;
    for (int y = top; y < bottom && !any; ++y) any = CandleColour(picture.At(x, y));
    if (!any) continue;
    if (!runs.empty() && runs.back().second == x - 1) {
      runs.back().second = x;
    } else {
      runs.emplace_back(x, x);
    }
  }
  return runs;
}

// The candles in a picture of the chart at `dpi`, `days` of them on screen.
// Each day's volume bar is as wide as its candle's body and drawn before
// the volume's average: its columns are where the body is. Every bar is as
// wide as the others and odd; every candle pixel lies within its body's
// columns, and the wick (a row of one pixel) on its centre column. The
// averages and the cursor are drawn over the candles and hide some of their
// pixels.
void ExpectExactCandles(const RgbPicture& picture, const RECT& price, const RECT& volume, int dpi,
                        int days) {
  ASSERT_LE(price.right, picture.width);
  ASSERT_LE(volume.bottom, picture.height);
  auto candle = [&](int x, int y) { return CandleColour(picture.At(x, y)); };
  // Under a line or the cursor: the window and the grid are dark.
  auto hidden = [&](int x, int y) {
    const uint32_t c = picture.At(x, y);
    return !candle(x, y) && ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 250;
  };
  auto runs_in = [&](int top, int bottom) {
    return CandleColumns(picture, price.left + 1, price.right - 1, top, bottom);
  };
  const std::vector<std::pair<int, int>> bars = runs_in(volume.top + 1, volume.bottom - 1);
  std::string seen;
  for (const auto& [left, right] : bars) {
    seen += " " + std::to_string(left) + "-" + std::to_string(right);
  }
  ASSERT_EQ(static_cast<int>(bars.size()), days) << "volume bars at" << seen;
  const int width = bars.front().second - bars.front().first + 1;
  EXPECT_EQ(width % 2, 1) << "a body of even width has no centre column";
  // Below the legend, inside the frame.
  const int top = price.top + MulDiv(20, dpi, 96), bottom = price.bottom - 1;
  for (size_t day = 0; day < bars.size(); ++day) {
    const auto [left, right] = bars[day];
    SCOPED_TRACE("the body at columns " + std::to_string(left) + "-" + std::to_string(right));
    EXPECT_EQ(right - left + 1, width);
    // Between the bodies either side: this day's candle only.
    const int from = day == 0 ? price.left + 1 : bars[day - 1].second + 1;
    const int to = day + 1 == bars.size() ? price.right - 1 : bars[day + 1].first;
    const int centre = left + (right - left) / 2;
    for (int y = top; y < bottom; ++y) {
      std::vector<int> drawn;
      for (int x = from; x < to; ++x) {
        if (candle(x, y)) drawn.push_back(x);
      }
      for (int x : drawn) {
        EXPECT_TRUE(x >= left && x <= right) << "column " << x << " row " << y;
      }
      // A row of one pixel is the wick's, on the centre; or a hollow body's
      // side, whose other side a line hides.
      if (drawn.size() == 1 && drawn[0] != centre) {
        EXPECT_TRUE(hidden(2 * centre - drawn[0], y)) << "a wick off the centre at row " << y;
      }
    }
  }
}

TEST_F(ChartWindow, TheCandlesArePixelExactAtEachDpi) {
  HWND chart = OpenChartOfTheSecondStrengthRow();
  ASSERT_NE(chart, nullptr);
  // All 61 days, narrow; then ten, wide.
  for (const auto& [ups, days] : {std::pair{0, 61}, std::pair{5, 10}}) {
    for (int k = 0; k < ups; ++k) Key(chart, VK_UP);
    ASSERT_EQ(Value("frmTuBiao.View").substr(Value("frmTuBiao.View").find('+') + 1),
              std::to_string(days) + "/61");
    for (int dpi : {96, 144, 192}) {
      SCOPED_TRACE(std::to_string(days) + " days at " + std::to_string(dpi) + " dpi");
      const std::string name = "candles-" + std::to_string(days) + "-" + std::to_string(dpi);
      ChartPicture shot;
      ASSERT_TRUE(TakeChartPicture(client, name, dpi, shot));
      ExpectExactCandles(shot.picture, shot.price, shot.volume, dpi, days);
    }
  }
}

TEST(ChartWindowWithoutPrices, ShowsThePanelsItHasAsBefore) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
  ClientDriver client;
  ASSERT_TRUE(
      DeleteFileW((std::filesystem::path(client.folder()) / layout::kPriceFile.name).c_str()));
  ASSERT_TRUE(client.Start());
  OpenChartOfTheSecondStrengthRow(client);
  auto value = [&](const std::string& name) { return ValueOf(client, name); };
  // The other files' 20 days, no prices in the readout, and no message.
  EXPECT_EQ(value("frmTuBiao.View"), "0+20/20");
  const std::string readout = value("frmTuBiao.Readout");
  EXPECT_EQ(readout.rfind("T-0 ", 0), 0u) << readout;
  EXPECT_EQ(readout.find(U8(u8" 收 ")), std::string::npos) << readout;
  EXPECT_NE(readout.find(U8(u8"超大单")), std::string::npos) << readout;
  EXPECT_EQ(value("frmTuBiao.Notice"), "");
  EXPECT_TRUE(client.Screenshot("17-chart-without-prices"));
}

// A stock's 30 days in the price file as the engine writes a 10送10 day ten
// days back (T-10): every price before it forward-adjusted (halved), so the
// candles run on with no gap; the return of each day as the exchange
// reckons it. Raw closes: about 20 before, about 10 after, 20.00 the day
// before the ex-rights day, 10.20 on it (its reference 10.00: +2%).
void WriteExRightsPrices(const std::filesystem::path& folder, const std::string& code) {
  const layout::TableFile& file = layout::kPriceFile;
  constexpr int kDays = 30, kExDay = 10;  // days back from the newest
  std::vector<std::string> labels;
  for (int d = 0; d < kDays; ++d) labels.push_back("T-" + std::to_string(d));
  TextTable rows = layout::HeaderRows(file, labels, "2026-12-15");
  std::vector<std::string> row(static_cast<size_t>(file.Columns(kDays)));
  row[layout::kNumberCol] = "1";
  row[layout::kCodeCol] = code;
  double before = 0;  // the adjusted close of the day before
  for (int d = kDays - 1; d >= 0; --d) {
    const double raw = d > kExDay    ? (d == kExDay + 1 ? 20.0 : 20 + 0.2 * (d % 5 - 1.5))
                       : d == kExDay ? 10.2
                                     : 10.2 + 0.1 * (d % 4 - 1.5);
    const double close = d > kExDay ? raw / 2 : raw;
    // Each day opens at the close before; the ex-rights day at its reference.
    const double open = d == kExDay ? 10.0 : before > 0 ? before : close;
    const double values[] = {
        open,  std::max(open, close) + 0.05, std::min(open, close) - 0.05,
        close, d > kExDay ? 1000.0 : 2000.0, before > 0 ? (close / before - 1) * 100 : 0.0};
    for (int k = 0; k < static_cast<int>(file.values.size()); ++k) {
      row[static_cast<size_t>(file.Column(k, d))] =
          FormatFixed(values[k], file.values[static_cast<size_t>(k)].decimals);
    }
    before = close;
  }
  rows.push_back(row);
  WriteBytes((folder / std::string(file.name)).string(),
             EncodeTableFile(file.name, rows, file.Columns(kDays)));
}

// The rows of a day's candle within the rows from `top` to `bottom`: its
// first and last row holding a candle's colour in the columns of its
// volume bar (the body's), or {-1, -1}.
std::pair<int, int> CandleRows(const RgbPicture& picture, std::pair<int, int> columns, int top,
                               int bottom) {
  std::pair<int, int> rows{-1, -1};
  for (int y = top; y < bottom; ++y) {
    for (int x = columns.first; x <= columns.second; ++x) {
      if (!CandleColour(picture.At(x, y))) continue;
      if (rows.first < 0) rows.first = y;
      rows.second = y;
      break;
    }
  }
  return rows;
}

TEST(ChartWindowExRights, AnExRightsDayDrawsNoGapAndItsReturnIsTheDays) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display for windows";
  ClientDriver client;
  const std::filesystem::path folder(client.folder());
  ProgramFolder files(folder);
  StringGrid strength;
  ASSERT_EQ(LoadTable(files, layout::kStrengthFile.name, strength), ReadResult::kRead);
  const std::string code(strength.Cell(layout::kCodeCol, 2));
  WriteExRightsPrices(folder, code);
  ASSERT_TRUE(client.Start());
  OpenChartOfTheSecondStrengthRow(client);
  auto value = [&](const std::string& name) { return ValueOf(client, name); };
  ASSERT_EQ(value("frmTuBiao.View"), "0+30/30");
  // The day before and the ex-rights day, as the readout says them.
  client.Hook("set frmTuBiao.Cursor 18\n");
  EXPECT_NE(value("frmTuBiao.Readout").find(U8(u8"收 10.00  涨幅 -0.50%")), std::string::npos)
      << value("frmTuBiao.Readout");
  client.Hook("set frmTuBiao.Cursor 19\n");
  const std::string readout = value("frmTuBiao.Readout");
  EXPECT_EQ(readout.rfind("T-10 ", 0), 0u) << readout;
  EXPECT_NE(readout.find(U8(u8"收 10.20  涨幅 2.00%")), std::string::npos) << readout;

  // No gap: at each DPI the two days' candles share rows of the price band,
  // where whole prices against halved ones would lie apart, a band's
  // height between them.
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const std::string name = "18-chart-ex-rights-" + std::to_string(dpi);
    ChartPicture shot;
    ASSERT_TRUE(TakeChartPicture(client, name, dpi, shot));
    const RgbPicture& picture = shot.picture;
    const RECT& price = shot.price;
    const RECT& volume = shot.volume;
    const auto bars = CandleColumns(picture, volume.left + 1, volume.right - 1, volume.top + 1,
                                    volume.bottom - 1);
    ASSERT_EQ(bars.size(), 30u);
    const int top = price.top + MulDiv(20, dpi, 96), bottom = price.bottom - 1;
    const auto before = CandleRows(picture, bars[18], top, bottom);
    const auto ex_day = CandleRows(picture, bars[19], top, bottom);
    ASSERT_GE(before.first, 0);
    ASSERT_GE(ex_day.first, 0);
    EXPECT_LE(std::max(before.first, ex_day.first), std::min(before.second, ex_day.second))
        << before.first << "-" << before.second << " against " << ex_day.first << "-"
        << ex_day.second;
  }
  EXPECT_TRUE(client.Screenshot("18-chart-ex-rights"));
}

TEST_F(ChartWindow, TheGridsMenuOpensTheChartAndEscapeGoesBack) {
  client.Hook("toolbar 5\n");  // 资金流向: the main-force page
  const std::string grid = "frmZhuLi.SG_1";
  const std::string code = CodeOf(grid, 3);
  POINT at;
  ASSERT_TRUE(CellCentre(client, grid, 4, 3, &at));
  HWND hwnd = client.Control(grid);
  ClientToScreen(hwnd, &at);
  PostMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(at.x, at.y));
  HWND menu = WaitForVisibleWindow(client.process_id(), L"#32768");
  ASSERT_NE(menu, nullptr);
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);  // 个股图表
  for (int k = 0; k < 500 && IsWindow(menu) && IsWindowVisible(menu); ++k) Sleep(10);
  EXPECT_EQ(Value("frmTuBiao.Title").rfind(code + " ", 0), 0u);
  HWND chart = client.Control("frmTuBiao.chart");
  EXPECT_TRUE(IsWindowVisible(chart));
  Key(chart, VK_ESCAPE);
  EXPECT_TRUE(IsWindowVisible(client.Control(grid)));
}

}  // namespace
}  // namespace kestrin::test
