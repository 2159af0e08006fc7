// The data service's address and its date answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

// Where the data service is: a host name (or IPv4 address) and a port.
struct ServiceAddress {
  std::string host;
  uint16_t port = 80;
  // The "Host" header's value: the host, and ":port" unless the port is 80.
  std::string HostHeader() const;
};

// Reads the setting "host[:port]" (port 80 when omitted). Nullopt for an
// empty host, a host over 128 characters or with characters no host name
// has, or a port outside 1 to 65535.
std::optional<ServiceAddress> ParseServiceAddress(std::string_view text);

// The text between the first "stockdatas=" and the first "=stockdatae" after
// it, as it stands; nullopt when either marker is missing.
std::optional<std::string> FindServiceDate(std::string_view answer);

}  // namespace kestrin
