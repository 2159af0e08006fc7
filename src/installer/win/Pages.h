// The installer's windows, each made by its own unit.
#pragma once

#include <memory>

#include "installer/win/Wizard.h"

namespace kestrin::installer {

// The splash: the application's main window, never closed.
class SplashWindow;
std::shared_ptr<SplashWindow> MakeSplash(Wizard& wizard);
void RunSplash(SplashWindow& splash);  // shows it, then the welcome page
HWND SplashHandle(const SplashWindow& splash);

std::unique_ptr<WizardPage> MakeWelcomePage(Wizard& wizard);
std::unique_ptr<WizardPage> MakeLicencePage(Wizard& wizard);
std::unique_ptr<WizardPage> MakeComponentsPage(Wizard& wizard);
std::unique_ptr<WizardPage> MakeFolderPage(Wizard& wizard);
std::unique_ptr<WizardPage> MakeTasksPage(Wizard& wizard);
std::unique_ptr<WizardPage> MakeToolbarPage(Wizard& wizard);
std::unique_ptr<WizardPage> MakeCopyPage(Wizard& wizard);
std::unique_ptr<WizardPage> MakeFinishPage(Wizard& wizard);

// The toolbar page starts its timer (tasks page's Next); the copy page its.
void StartToolbarTimer(WizardPage& toolbar_page);
void StartCopyTimer(WizardPage& copy_page);

}  // namespace kestrin::installer
