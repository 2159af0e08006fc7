// The text of a missing system library or function: apart from the rest of
// the late binding, so that a program that never shows it carries no GBK
// table.
#include "platform/Gbk.h"
#include "platform/LateBinding_win32.h"

namespace kestrin {

namespace {

std::string Describe(const wchar_t* library, const char* function) {
  const std::string name = WideToGbk(library);
  if (!SystemLibrary(library)) return "系统缺少 " + name + "，无法完成这项操作。";
  return "系统的 " + name + " 缺少 " + function + "，无法完成这项操作。";
}

}  // namespace

MissingSystemFunction::MissingSystemFunction(const wchar_t* library, const char* function)
    : std::runtime_error(Describe(library, function)) {}

}  // namespace kestrin
