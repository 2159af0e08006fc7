#include "shell/pasMain.h"

#include "data/DataFile.h"
#include "picking/pasAns_0.h"
#include "platform/UiHost.h"
#include "shell/pasHelp.h"
#include "shell/pasMagic.h"
#include "update/pasXiaZai.h"
#include "views/pasBanKuai.h"
#include "views/pasChengJiao.h"
#include "views/pasQiangRuo.h"
#include "views/pasZengShi.h"
#include "views/pasZhuLi.h"
#include "views/pasZiJin.h"
#include "views/pasZouShi.h"

namespace kestrin {

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain() : Page("frmMain", "LumaroKestrin系统 V4.0.9.8") {
  frmMain = this;
}
TfrmMain::~TfrmMain() {
  frmMain = nullptr;
}

void TfrmMain::LoadCode() {
  if (LoadTable("xqmband.bin", SG_CODE, StorageVariant::kReversedCells) == ReadResult::kAbsent) {
    return;
  }
  LoadStockType();
}

void TfrmMain::LoadStockType() {
  LoadTable("stocktype.bin", SG_TYPE, StorageVariant::kPlain);
}

void TfrmMain::OpenPage(Page& page) {
  page.Embed("TBC");
  page.Show();
  front_page_ = &page;
}

void TfrmMain::tolBar_01Click() {
  frmQiangRuo->Embed("TBC");
  frmQiangRuo->btnLoadData();
  OpenPage(*frmQiangRuo);
}

void TfrmMain::tolBar_02Click() {
  frmZouShi->Embed("TBC");
  frmZouShi->btnLoadData();
  OpenPage(*frmZouShi);
}

void TfrmMain::tolBar_03Click() {
  frmChengJiao->Embed("TBC");
  frmChengJiao->btnLoadData();
  OpenPage(*frmChengJiao);
}

void TfrmMain::tolBar_10Click() {
  frmZengShi->Embed("TBC");
  frmZengShi->btnLoadData();
  frmZengShi->PGC.TabIndex = 0;
  OpenPage(*frmZengShi);
}

void TfrmMain::tolBar_04Click() {
  frmBanKuai->SectorKind = "HangYe";
  frmBanKuai->Embed("TBC");
  frmBanKuai->btnLoadData();
  frmBanKuai->PGC.TabIndex = 0;
  OpenPage(*frmBanKuai);
}

void TfrmMain::tolBar_06Click() {
  frmZhuLi->Embed("TBC");
  frmZhuLi->btnLoadData();
  frmZhuLi->PGC.TabIndex = 0;
  OpenPage(*frmZhuLi);
}

void TfrmMain::tolBar_05Click() {
  frmZiJin->Embed("TBC");
  frmZiJin->btnLoadData();
  frmZiJin->PGC.TabIndex = 0;
  OpenPage(*frmZiJin);
}

void TfrmMain::tolBar_07Click() {
  OpenPage(*frmXiaZai);
}

void TfrmMain::tolBar_09Click() {
  if (CloseQuery()) close_requested_ = true;
}

bool TfrmMain::CloseQuery() {
  return Ui().ShowMessage("提示", "是否要退出系统?", MessageButtons::kOkCancel) ==
         MessageAnswer::kOk;
}

void TfrmMain::NavigationClick(int group) {
  if (group < 0 || group > 2) return;
  if (GroupState[static_cast<size_t>(group)] == "展开") {
    GroupOpen = {false, false, false};
    GroupOpen[static_cast<size_t>(group)] = true;
    Page* pages[] = {frmAns_0, frmHelp, frmMagic};
    const char* hosts[] = {"TBC_1", "TBC_0", "gb_2"};
    pages[group]->Embed(hosts[group]);
    pages[group]->Show();
    GroupState[static_cast<size_t>(group)] = "隐藏";
  } else {
    GroupOpen = {false, false, false};
    GroupState[static_cast<size_t>(group)] = "展开";
  }
}

void TfrmMain::Publish(PageDirectory& d) {
  d.AddGrid("frmMain.SG_CODE", BindGrid(SG_CODE));
  d.AddGrid("frmMain.SG_TYPE", BindGrid(SG_TYPE));
  const std::pair<const char*, void (TfrmMain::*)()> operations[] = {
      {"LoadCode", &TfrmMain::LoadCode},
      {"LoadStockType", &TfrmMain::LoadStockType},
      {"tolBar_01Click", &TfrmMain::tolBar_01Click},
      {"tolBar_02Click", &TfrmMain::tolBar_02Click},
      {"tolBar_03Click", &TfrmMain::tolBar_03Click},
      {"tolBar_10Click", &TfrmMain::tolBar_10Click},
      {"tolBar_04Click", &TfrmMain::tolBar_04Click},
      {"tolBar_06Click", &TfrmMain::tolBar_06Click},
      {"tolBar_05Click", &TfrmMain::tolBar_05Click},
      {"tolBar_07Click", &TfrmMain::tolBar_07Click},
      {"tolBar_09Click", &TfrmMain::tolBar_09Click},
      {"mbtn_0Click", &TfrmMain::mbtn_0Click},
      {"mbtn_1Click", &TfrmMain::mbtn_1Click},
      {"mbtn_2Click", &TfrmMain::mbtn_2Click},
      {"mmm_HelpHelpClick", &TfrmMain::mmm_HelpHelpClick},
  };
  for (const auto& [name, method] : operations) {
    d.AddOperation(std::string("frmMain.") + name, [this, method = method] { (this->*method)(); });
  }
}

}  // namespace kestrin
