#include "shell/Client.h"

namespace kestrin {

Client::Client() {
  for (Page* page : Pages()) page->Publish(directory_);
}

std::vector<Page*> Client::Pages() {
  return {&main,   &zou_shi,      &zi_jin, &magic,    &xia_zai, &qiang_ruo, &cheng_jiao, &ban_kuai,
          &zhu_li, &xia_zai_exec, &help,   &zeng_shi, &ans_6,   &ans_7,     &ans_0};
}

void Client::Start() {
  main.tolBar_01Click();
  main.LoadCode();
}

}  // namespace kestrin
