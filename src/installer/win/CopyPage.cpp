#include <windows.h>
// shell headers after windows.h
#include <shellapi.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "installer/Catalogue.h"
#include "installer/CopyStep.h"
#include "installer/win/Pages.h"
#include "installer/win/ShellLinks.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "ui/EditBox.h"
#include "ui/ProgressBar.h"
#include "ui/Theme.h"

namespace kestrin::installer {

namespace {

constexpr UINT_PTR kInstallTimer = 1;  // InstallTimer

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = text ? text : L"";
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
    message.pop_back();
  }
  return WideToGbk(message);
}

class CopyPage;

// The copy step's system: the program's resources, files, shell links and
// the shell; and this page.
class Win32CopyHost : public CopyHost {
 public:
  explicit Win32CopyHost(CopyPage& page) : page_(page) {}
  bool FolderExists(const std::string& path) override {
    const DWORD attributes = GetFileAttributesW(GbkToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  void CreateFolders(const std::string& path) override {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(GbkToWide(path)), ignored);
  }
  std::optional<std::string> LoadPayload(const std::string& name) override {
    // The type and the name are found whatever their letter case.
    HRSRC resource = FindResourceExW(nullptr, L"MORVAN", GbkToWide(name).c_str(),
                                     MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    if (!resource) return std::nullopt;
    HGLOBAL loaded = LoadResource(nullptr, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return std::nullopt;
    return std::string(static_cast<const char*>(data), SizeofResource(nullptr, resource));
  }
  void WriteFile(const std::string& path, const std::string& bytes) override {
    SetLastError(0);
    if (!ReplaceWholeFile(std::filesystem::path(GbkToWide(path)), bytes)) {
      const DWORD error = GetLastError();
      throw std::runtime_error("无法写入文件 " + path +
                               (error ? "：" + SystemMessage(error) : std::string("。")));
    }
  }
  std::string CreateShortcut(const std::string& target, const std::string& name,
                             const std::string& sub_folder, ShortcutPlace place) override {
    return installer::CreateShortcut(target, name, sub_folder, place);
  }
  void StartHidden(const std::string& path) override {
    ShellExecuteW(nullptr, L"open", GbkToWide(path).c_str(), nullptr, nullptr, SW_HIDE);
  }
  void Pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
  void ProcessMessages() override {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  void SetProgress(int percent) override;
  void AddDetailLine(const std::string& line) override;
  void EnableNext() override;
  void StopTimer() override;
  void GoNext() override;

 private:
  CopyPage& page_;
};

class CopyPage : public WizardPage {
 public:
  explicit CopyPage(Wizard& wizard)
      : WizardPage(wizard, {.title = L"复制文件  ",
                            .subtitle = L"安装程序正在复制文件到目标文件夹    ",
                            .width = 499}) {
    back.enabled = next.enabled = cancel.enabled = false;
  }
  void OnNext() override { Wizard::Go(*this, *wizard_.finish); }

  void SetProgress(int percent) {
    progress_->SetPercent(percent);
    UpdateWindow(progress_->hwnd());  // seen while the step holds the window
  }
  void AddDetailLine(const std::string& line) {
    details_text_ += (details_text_.empty() ? "" : "\r\n") + line;
    details_->SetGbkText(details_text_);
    SendMessageW(details_->hwnd(), EM_LINESCROLL, 0, 0xFFFF);
    UpdateWindow(details_->hwnd());
  }
  void EnableNext() {
    next.enabled = true;
    SyncAll();
  }
  void StopTimer() { KillTimer(hwnd_, kInstallTimer); }

 protected:
  void OnTimer(UINT_PTR id) override {
    if (id != kInstallTimer) return;
    Win32CopyHost host(*this);
    RunCopyStep(wizard_.catalogue,
                {wizard_.folder_text, wizard_.desktop.checked, wizard_.startup.checked,
                 wizard_.toolbar.checked},
                host, wizard_.main_exe_name);
  }
  void BuildContent() override {
    AddText(L"安装进度:    ", 16, 10, 300, 18);
    progress_ = &Add(std::make_unique<ui::ProgressBar>());
    progress_->Create(area(), {});
    progress_->Show(true);
    progress_->SetBounds(Scale(16), Scale(32), Scale(467), Scale(18));
    AddText(L"详细信息:    ", 16, 60, 300, 18);
    ui::EditBox::Options box;
    box.multiline = true;
    box.read_only = true;
    box.face = ui::theme::kFace;
    details_ = &Add(std::make_unique<ui::EditBox>());
    details_->Create(area(), box);
    details_->SetBounds(Scale(16), Scale(82), Scale(467), Scale(156));
  }

 private:
  ui::ProgressBar* progress_ = nullptr;
  ui::EditBox* details_ = nullptr;
  std::string details_text_;
};

void Win32CopyHost::SetProgress(int percent) {
  page_.SetProgress(percent);
}
void Win32CopyHost::AddDetailLine(const std::string& line) {
  page_.AddDetailLine(line);
}
void Win32CopyHost::EnableNext() {
  page_.EnableNext();
}
void Win32CopyHost::StopTimer() {
  page_.StopTimer();
}
void Win32CopyHost::GoNext() {
  page_.OnNext();
}

}  // namespace

std::unique_ptr<WizardPage> MakeCopyPage(Wizard& wizard) {
  return std::make_unique<CopyPage>(wizard);
}

void StartCopyTimer(WizardPage& page) {
  SetTimer(page.hwnd(), kInstallTimer, 1500, nullptr);
}

}  // namespace kestrin::installer
