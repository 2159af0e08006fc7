#include "OpenPage.h"

namespace kestrin {

void OpenPageOf(Client& client, const std::string& page) {
  MainPage& m = client.main;
  if (page == "frmQiangRuo") m.OpenStrength();
  if (page == "frmZouShi") m.OpenTrend();
  if (page == "frmChengJiao") m.OpenTurnover();
  if (page == "frmZengShi") m.OpenGrowth();
  if (page == "frmBanKuai") m.OpenSectors();
  if (page == "frmZhuLi") m.OpenMainForce();
  if (page == "frmZiJin") m.OpenCapital();
  if (page == "frmXiaZai") m.OpenUpdate();
  if (page == "frmZiXuan") m.OpenWatchlist();
}

}  // namespace kestrin
