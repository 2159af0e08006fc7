// The installer: a splash, a chain of wizard pages, and the copy step that
// writes the files carried in this program's resources.
#include <windows.h>
// COM after windows.h
#include <objbase.h>

#include <string>
#include <vector>

#include "installer/Catalogue.h"
#include "installer/win/Pages.h"
#include "platform/IniFile.h"
#include "platform/LateBinding_win32.h"
#include "ui/Toolkit.h"

namespace {

using namespace kestrin::installer;

// A value of the delivered settings file (the payload's config.ini).
std::string PayloadSetting(const char* section, const char* key, const char* fallback) {
  HRSRC resource = FindResourceExW(nullptr, L"MORVAN", L"SPD_00",
                                   MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
  HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
  const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!data) return fallback;
  return kestrin::IniTextValue(std::string_view(data, SizeofResource(nullptr, resource)), section,
                               key, fallback);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  kestrin::LoadLibrariesFromSystemOnly();
  CoInitialize(nullptr);
  kestrin::ui::Toolkit toolkit(L"LumaroKestrin系统");
  Wizard wizard;
  wizard.toolkit = &toolkit;
  wizard.catalogue = InitCatalogue();
  wizard.home_url = PayloadSetting("Site", "HomePage", "http://www.lumaro.cn");
  wizard.toolbar_agreement =
      PayloadSetting("Site", "ToolbarSite", "http://www.trevola.cn") + "/ie_xy.html";

  // Made in the program's fixed order; every window lives to the end.
  auto splash = MakeSplash(wizard);
  auto welcome = MakeWelcomePage(wizard);
  auto tasks = MakeTasksPage(wizard);
  auto folder = MakeFolderPage(wizard);
  auto licence = MakeLicencePage(wizard);
  auto components = MakeComponentsPage(wizard);
  auto copy = MakeCopyPage(wizard);
  auto finish = MakeFinishPage(wizard);
  auto toolbar = MakeToolbarPage(wizard);
  wizard.welcome = welcome.get();
  wizard.licence = licence.get();
  wizard.components = components.get();
  wizard.folder = folder.get();
  wizard.tasks = tasks.get();
  wizard.toolbar_offer = toolbar.get();
  wizard.copy = copy.get();
  wizard.finish = finish.get();
  std::vector<WizardPage*> pages = {welcome.get(),    tasks.get(), folder.get(), licence.get(),
                                    components.get(), copy.get(),  finish.get(), toolbar.get()};
  for (WizardPage* page : pages) page->Build();
  // After every handler each page shows its models' state.
  toolkit.SetAfterHandler([&pages] {
    for (WizardPage* page : pages) {
      if (IsWindowVisible(page->hwnd())) page->Sync();
    }
  });
  RunSplash(*splash);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  EndInstaller();
}
