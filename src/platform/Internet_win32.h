// HTTP through WinInet, every call bounded in time: the data update's
// downloads on Windows.
#pragma once

#include "platform/UpdateServices.h"

namespace kestrin {

// A transfer to host:port; null when no session can be opened.
std::unique_ptr<HttpTransfer> OpenInternetTransfer(const std::string& host, uint16_t port);

// UpdateServices::HttpGet on WinInet.
HttpGetResult InternetGet(const std::string& host, uint16_t port, const std::string& path,
                          std::string& body, const std::function<bool()>& pump, uint64_t max_size);

}  // namespace kestrin
