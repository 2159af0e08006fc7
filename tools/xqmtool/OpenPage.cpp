#include "OpenPage.h"

namespace kestrin {

void OpenPageOf(Client& client, const std::string& page) {
  MainPage& m = client.main;
  if (page == "frmQiangRuo") m.tolBar_01Click();
  if (page == "frmZouShi") m.tolBar_02Click();
  if (page == "frmChengJiao") m.tolBar_03Click();
  if (page == "frmZengShi") m.tolBar_10Click();
  if (page == "frmBanKuai") m.tolBar_04Click();
  if (page == "frmZhuLi") m.tolBar_06Click();
  if (page == "frmZiJin") m.tolBar_05Click();
  if (page == "frmXiaZai") m.tolBar_07Click();
  if (page == "frmZiXuan") m.tolBar_11Click();
}

}  // namespace kestrin
