// The tests' own requests to the servers they start (the fault server's
// controls): the whole body of a GET from 127.0.0.1.
#pragma once

#include <cstdint>
#include <string>

#include "platform/UpdateServices.h"

namespace kestrin::test {

// False when nothing could be sent, the answer is not 200 or its body
// breaks off.
inline bool FetchText(UpdateServices& services, uint16_t port, const std::string& path,
                      std::string& body) {
  body.clear();
  const std::unique_ptr<HttpTransfer> http = services.OpenTransfer("127.0.0.1", port, {});
  int status = 0;
  if (!http || !http->SendGet(path, 0, status) || status != 200) return false;
  char piece[4096];
  for (;;) {
    size_t got = 0;
    if (!http->Read(piece, sizeof piece, got)) return false;
    if (got == 0) return true;
    body.append(piece, got);
  }
}

}  // namespace kestrin::test
