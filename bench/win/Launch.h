// Starting a program of the benchmarks under Wine and waiting for its first
// paint: the program sets the event named in KESTRIN_FIRST_PAINT_EVENT once
// it has painted.
#pragma once

#include <windows.h>

#include <string>

namespace kestrin::bench {

struct Launched {
  PROCESS_INFORMATION process{};
  bool painted = false;
  double ms = -1;  // from the start of the process to its first paint
};

// Starts `exe` in `folder` (with this process's environment) and waits for
// its first paint, a minute at the most.
inline Launched LaunchToFirstPaint(const std::wstring& exe, const std::wstring& folder) {
  static int counter = 0;
  const std::wstring name = L"KestrinBenchPaint" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                            std::to_wstring(counter++);
  HANDLE painted = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  SetEnvironmentVariableW(L"KESTRIN_FIRST_PAINT_EVENT", name.c_str());
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  Launched launched;
  std::wstring command = L"\"" + exe + L"\"";
  QueryPerformanceCounter(&start);
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                     &startup, &launched.process)) {
    launched.painted = WaitForSingleObject(painted, 60000) == WAIT_OBJECT_0;
    QueryPerformanceCounter(&end);
    if (launched.painted) {
      launched.ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart);
    }
  }
  CloseHandle(painted);
  return launched;
}

// Ends a started program.
inline void End(Launched& launched) {
  if (!launched.process.hProcess) return;
  TerminateProcess(launched.process.hProcess, 0);
  WaitForSingleObject(launched.process.hProcess, 10000);
  CloseHandle(launched.process.hProcess);
  CloseHandle(launched.process.hThread);
  launched.process = {};
}

// A program in this program's folder.
inline std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path = self;
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

}  // namespace kestrin::bench
