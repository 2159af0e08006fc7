#include "update/ServiceAnswer.h"

#include "data/TextUtil.h"

namespace kestrin {

namespace {
constexpr std::string_view kDateStart = "stockdatas=";
constexpr std::string_view kDateEnd = "=stockdatae";

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}
}  // namespace

std::string ServiceAddress::HostHeader() const {
  return port == 80 ? host : host + ":" + std::to_string(port);
}

std::optional<ServiceAddress> ParseServiceAddress(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  ServiceAddress address;
  const size_t colon = text.find(':');
  const std::string_view host = text.substr(0, colon);
  if (host.empty() || host.size() > 128) return std::nullopt;
  for (char c : host) {
    if (!IsHostCharacter(c)) return std::nullopt;
  }
  address.host = std::string(host);
  if (colon != std::string_view::npos) {
    const std::string_view port = text.substr(colon + 1);
    unsigned value = 0;
    if (!ParseWholeNumber(port, value) || value < 1 || value > 65535) return std::nullopt;
    address.port = static_cast<uint16_t>(value);
  }
  return address;
}

std::optional<std::string> FindServiceDate(std::string_view answer) {
  const size_t start = answer.find(kDateStart);
  if (start == std::string_view::npos) return std::nullopt;
  const size_t from = start + kDateStart.size();
  const size_t end = answer.find(kDateEnd, from);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(answer.substr(from, end - from));
}

}  // namespace kestrin
