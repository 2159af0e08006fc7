// The client's pages, created once in the client's fixed order and reached
// through their global references for as long as the client lives.
#pragma once

#include <vector>

#include "picking/pasAns_0.h"
#include "picking/pasAns_6.h"
#include "picking/pasAns_7.h"
#include "shell/PageDirectory.h"
#include "shell/pasHelp.h"
#include "shell/pasMagic.h"
#include "shell/pasMain.h"
#include "update/pasXiaZai.h"
#include "views/pasBanKuai.h"
#include "views/pasChengJiao.h"
#include "views/pasQiangRuo.h"
#include "views/pasZengShi.h"
#include "views/pasZhuLi.h"
#include "views/pasZiJin.h"
#include "views/pasZouShi.h"

namespace kestrin {

class Client {
 public:
  // Creates every page, in order; each points its global reference at itself.
  Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // What the client does once its windows exist: opens the strength page and
  // loads the code list and the stock-type table.
  void Start();

  PageDirectory& Directory() { return directory_; }
  // The pages in creation order.
  std::vector<Page*> Pages();

  // Members are constructed in this order, the client's creation order.
  TfrmMain main;
  TfrmZouShi zou_shi;
  TfrmZiJin zi_jin;
  TfrmMagic magic;
  TfrmXiaZai xia_zai;
  TfrmQiangRuo qiang_ruo;
  TfrmChengJiao cheng_jiao;
  TfrmBanKuai ban_kuai;
  TfrmZhuLi zhu_li;
  TfrmXiaZaiExec xia_zai_exec;
  TfrmHelp help;
  TfrmZengShi zeng_shi;
  TfrmAns_6 ans_6;
  TfrmAns_7 ans_7;
  TfrmAns_0 ans_0;

 private:
  PageDirectory directory_;
};

}  // namespace kestrin
