#include "shell/win/TestHooks.h"

#include <functional>
#include <sstream>
#include <vector>

#include "data/ProgramFolder.h"
#include "data/TextUtil.h"
#include "platform/Gbk.h"
#include "shell/ScriptRunner.h"
#include "shell/win/ChartCanvas.h"
#include "shell/win/MainWindow.h"
#include "ui/Dpi.h"
#include "ui/Gdi.h"
#include "ui/PngWriter.h"

namespace kestrin {

bool TestHooksEnabled() {
  wchar_t value[8];
  return GetEnvironmentVariableW(L"KESTRIN_TEST_HOOKS", value, 8) > 0;
}

namespace {

// Draws into a 32-bit picture of the given size and writes it as a PNG.
bool SaveDrawing(int width, int height, const std::function<void(HDC)>& draw,
                 const std::wstring& path) {
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  const ui::MemoryDc memory(screen);
  void* bits = nullptr;
  const ui::Bitmap bitmap = ui::Bitmap::Pixels32(screen, width, height, &bits);
  ReleaseDC(nullptr, screen);
  if (!memory || !bitmap) return false;
  std::vector<uint8_t> pixels;
  {
    const ui::Selected selected(memory.get(), bitmap);
    draw(memory.get());
    GdiFlush();
    pixels.assign(static_cast<const uint8_t*>(bits),
                  static_cast<const uint8_t*>(bits) + static_cast<size_t>(width) * height * 4);
  }
  return ui::WritePng(path, width, height, pixels);
}

}  // namespace

bool CaptureWindow(HWND window, const std::wstring& path) {
  RECT rect;
  GetWindowRect(window, &rect);
  HDC source = GetWindowDC(window);
  const bool saved = SaveDrawing(
      rect.right - rect.left, rect.bottom - rect.top,
      [&](HDC memory) {
        BitBlt(memory, 0, 0, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0, SRCCOPY);
      },
      path);
  ReleaseDC(window, source);
  return saved;
}

namespace {

// The chart page's canvas, when the window has one.
ChartCanvas* ChartOf(MainWindow& window) {
  PageView* view = window.FindView("frmTuBiao");
  HWND hwnd = view ? view->FindControl("chart") : nullptr;
  return hwnd ? dynamic_cast<ChartCanvas*>(
                    reinterpret_cast<ui::Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
              : nullptr;
}

// The chart's client area scaled from its window's DPI to `dpi`.
RECT ScaledClient(const ChartCanvas& canvas, int dpi) {
  RECT client;
  GetClientRect(canvas.hwnd(), &client);
  const int window_dpi = ui::DpiOf(canvas.hwnd());
  return RECT{0, 0, MulDiv(client.right, dpi, window_dpi), MulDiv(client.bottom, dpi, window_dpi)};
}

bool SaveChart(ChartCanvas& canvas, int dpi, const std::wstring& path) {
  const RECT client = ScaledClient(canvas, dpi);
  return SaveDrawing(
      client.right, client.bottom, [&](HDC memory) { canvas.PaintTo(memory, client, dpi); }, path);
}

std::string Words(const std::string& line, size_t index) {
  std::istringstream in(line);
  std::string word;
  for (size_t k = 0; k <= index && (in >> word); ++k) {
    if (k == index) return word;
  }
  return "";
}

// "PAGE.NAME" -> the page's view and the control's name.
// A word of a command as a number; -1 when it is none.
int Number(const std::string& word) {
  int value = -1;
  ParseWholeNumber(word, value);
  return value;
}

HWND FindControl(MainWindow& window, const std::string& target) {
  const size_t dot = target.find('.');
  if (dot == std::string::npos) return nullptr;
  PageView* view = window.FindView(target.substr(0, dot));
  return view ? view->FindControl(target.substr(dot + 1)) : nullptr;
}

// A window command's words: the verb, its target, and the line.
struct Command {
  MainWindow& window;
  const ProgramFolder& files;
  const std::string& line;
  std::string target;
  std::string& out;
};

ui::GridView* GridOf(const Command& c) {
  const size_t dot = c.target.find('.');
  PageView* view = dot == std::string::npos ? nullptr : c.window.FindView(c.target.substr(0, dot));
  return view ? view->FindGrid(c.target.substr(dot + 1)) : nullptr;
}

void HwndCommand(const Command& c) {
  HWND hwnd = c.target == "frmMain" ? c.window.hwnd() : FindControl(c.window, c.target);
  c.out += c.target + "=" + std::to_string(reinterpret_cast<uintptr_t>(hwnd)) + "\n";
}

void CellRectCommand(const Command& c) {
  ui::GridView* grid = GridOf(c);
  RECT rect{};
  if (grid && grid->CellRect(Number(Words(c.line, 2)), Number(Words(c.line, 3)), &rect)) {
    c.out += std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
             std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top) +
             "\n";
  } else {
    c.out += "none\n";
  }
}

void TopRowCommand(const Command& c) {
  ui::GridView* grid = GridOf(c);
  c.out += c.target + ".TopRow=" + std::to_string(grid ? grid->TopRow() : -1) + "\n";
}

void PressCommand(const Command& c) {
  const size_t dot = c.target.find('.');
  PageView* view = dot == std::string::npos ? nullptr : c.window.FindView(c.target.substr(0, dot));
  ui::Button* button = view ? view->FindButton(c.target.substr(dot + 1)) : nullptr;
  if (button) button->Click();
}

void StatusCommand(const Command& c) {
  for (const auto& panel : c.window.status().Panels()) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, panel.text.c_str(), static_cast<int>(panel.text.size()),
                            nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, panel.text.c_str(), static_cast<int>(panel.text.size()),
                        utf8.data(), size, nullptr, nullptr);
    c.out += utf8 + "|";
  }
  c.out += "\n";
}

// The chart drawn as it is at another DPI: a picture of the chart's size
// scaled to that DPI.
void ChartShotCommand(const Command& c) {
  ChartCanvas* canvas = ChartOf(c.window);
  const int dpi = Number(Words(c.line, 2));
  c.out += canvas && dpi >= 48 && dpi <= 480 &&
                   SaveChart(*canvas, dpi, c.files.File(c.target + ".png").wstring())
               ? "saved\n"
               : "not saved\n";
}

// Where the candles and the volume are in the picture chartshot saves at
// that DPI.
void ChartBandCommand(const Command& c) {
  ChartCanvas* canvas = ChartOf(c.window);
  const int dpi = Number(c.target);
  if (!canvas || dpi < 48 || dpi > 480) return;
  const auto [price, volume] = canvas->PriceBandsAt(ScaledClient(*canvas, dpi), dpi);
  c.out += "band=";
  for (const RECT& r : {price, volume}) {
    for (LONG v : {r.left, r.top, r.right, r.bottom}) c.out += std::to_string(v) + " ";
  }
  c.out.back() = '\n';
}

// Every window at another DPI, told as the system tells a window that moved
// to a monitor of that DPI: the top window, then each child.
void DpiCommand(const Command& c) {
  const int dpi = Number(c.target);
  if (dpi >= 48 && dpi <= 480) {
    ui::OverrideDpi(dpi);
    EnumChildWindows(
        c.window.hwnd(),
        [](HWND child, LPARAM) -> BOOL {
          SendMessageW(child, WM_DPICHANGED_AFTERPARENT, 0, 0);
          return TRUE;
        },
        0);
    c.window.Sync();
  }
  c.out += "dpi=" + std::to_string(ui::DpiOf(c.window.hwnd())) + "\n";
}

void ScreenshotCommand(const Command& c) {
  RedrawWindow(c.window.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::wstring path = c.files.File(c.target + ".png").wstring();
  c.out += CaptureWindow(c.window.hwnd(), path) ? "saved\n" : "not saved\n";
}

// Commands that reach the windows themselves.
bool RunWindowCommand(MainWindow& window, const ProgramFolder& files, const std::string& line,
                      std::string& out) {
  const Command command{window, files, line, Words(line, 1), out};
  const std::pair<const char*, void (*)(const Command&)> commands[] = {
      {"hwnd", HwndCommand},
      {"cellrect", CellRectCommand},
      {"toprow", TopRowCommand},
      {"toolbar", [](const Command& c) { c.window.toolbar().Click(Number(c.target)); }},
      {"header",
       [](const Command& c) {
         const int group = Number(c.target);
         if (group >= 0 && group < 3) c.window.NavigationHeader(group).Click();
       }},
      {"press", PressCommand},
      {"status", StatusCommand},
      {"chartshot", ChartShotCommand},
      {"chartband", ChartBandCommand},
      {"dpi", DpiCommand},
      {"screenshot", ScreenshotCommand},
  };
  const std::string verb = Words(line, 0);
  for (const auto& [name, run] : commands) {
    if (verb != name) continue;
    run(command);
    return true;
  }
  return false;
}

}  // namespace

std::string RunTestHook(Client& client, MainWindow& window, const std::string& script) {
  std::string out;
  std::istringstream lines(script);
  std::string line;
  std::string pending;  // script lines run together
  auto flush = [&] {
    if (pending.empty()) return;
    std::vector<ScriptLine> parsed;
    std::string error;
    if (ParseScript(pending, client.Directory(), parsed, error)) {
      RunScript(client, parsed, out, false);
    } else {
      out += "! script " + error + "\n";
    }
    pending.clear();
    window.Sync();
  };
  static const char* const kWindowVerbs[] = {"hwnd",       "cellrect",  "toprow",   "toolbar",
                                             "header",     "press",     "status",   "dpi",
                                             "screenshot", "chartshot", "chartband"};
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string verb = Words(line, 0);
    bool window_command = false;
    for (const char* v : kWindowVerbs) window_command = window_command || verb == v;
    if (!window_command) {
      pending += line + "\n";
      continue;
    }
    flush();
    RunWindowCommand(window, client.Context().files, line, out);
    window.Sync();
  }
  flush();
  return out;
}

}  // namespace kestrin
