// HTTP through WinInet, every call bounded in time: the data update's
// downloads on Windows.
#pragma once

#include "platform/UpdateServices.h"

namespace kestrin {

// UpdateServices::OpenTransfer on WinInet.
std::unique_ptr<HttpTransfer> OpenInternetTransfer(const std::string& host, uint16_t port,
                                                   const std::function<bool()>& pump);

}  // namespace kestrin
