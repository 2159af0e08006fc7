// What a client's pages need from around them, made by the program and
// handed down: the program folder and its files, the user interface (message
// boxes, waiting messages) and the system's update services. Two clients
// with their own contexts share nothing.
#pragma once

#include <filesystem>

#include "data/ProgramFolder.h"
#include "platform/UiHost.h"
#include "platform/UpdateServices.h"

namespace kestrin {

struct ClientContext {
  ClientContext(std::filesystem::path folder, UpdateServices& system)
      : files(std::move(folder)), services(system) {}
  ClientContext(const ClientContext&) = delete;
  ClientContext& operator=(const ClientContext&) = delete;

  ProgramFolder files;
  // The program's window sets its host here once it exists; a script runner
  // sets its own while it runs.
  UiHostSwitch ui;
  UpdateServices& services;
};

}  // namespace kestrin
