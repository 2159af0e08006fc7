#include "uninstaller/win/SelfRemoval.h"

#include <windows.h>
// bcrypt.h needs windows.h first
#include <bcrypt.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <optional>
#include <vector>

#include "platform/LateBinding_win32.h"
#include "uninstaller/PathParts.h"
#include "uninstaller/win/FileHandle.h"

namespace kestrin::uninstaller {

namespace {

// What the copy is told: "<handle of the uninstaller's process>|<handle of
// the copy's own file>|<the uninstaller's file>".
const wchar_t kVariable[] = L"KESTRIN_UNINSTALL_REMOVE";
// The copy's name in its folder.
const wchar_t kCopyName[] = L"UnInstall.exe";
// The copy waits this long for the uninstaller to end, and tries to delete
// its file this many times, a tenth of a second apart (a scanner that holds
// a file just written may hold it for some seconds).
constexpr DWORD kWaitMs = 30000;
constexpr int kTries = 300;
// An uninstaller is a few hundred kilobytes; more than this is not one.
constexpr LONGLONG kMaxProgramBytes = LONGLONG{64} << 20;
// Random folder names tried before giving up (one is taken only when a
// folder of that name is there already).
constexpr int kNameTries = 4;

bool EndsWithExe(const std::wstring& path) {
  if (path.size() < 4) return false;
  std::wstring tail = path.substr(path.size() - 4);
  for (wchar_t& c : tail) c = static_cast<wchar_t>(std::towlower(c));
  return tail == L".exe";
}

// The temporary folder, ending in "\"; empty when unknown.
std::wstring TempFolder() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return {};
  return std::wstring(temp, length);
}

// The whole file from where the handle stands, nothing after it.
std::optional<std::string> ReadAll(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0 || size.QuadPart > kMaxProgramBytes) {
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    const DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, size_t{1} << 20));
    if (!::ReadFile(file, bytes.data() + done, ask, &got, nullptr) || got == 0) return std::nullopt;
    done += got;
  }
  char more = 0;
  DWORD got = 0;
  if (!::ReadFile(file, &more, 1, &got, nullptr) || got != 0) return std::nullopt;
  return bytes;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    const DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, size_t{1} << 20));
    if (!WriteFile(file, bytes.data() + done, ask, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

// 32 hexadecimal digits from the system's random numbers.
std::optional<std::wstring> RandomName() {
  const auto generate = LATE(L"bcrypt.dll", BCryptGenRandom).get();
  if (!generate) return std::nullopt;
  unsigned char random[16];
  if (!BCRYPT_SUCCESS(generate(nullptr, random, sizeof random, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    return std::nullopt;
  }
  const wchar_t digits[] = L"0123456789abcdef";
  std::wstring name;
  for (unsigned char byte : random) {
    name += digits[byte >> 4];
    name += digits[byte & 15];
  }
  return name;
}

// The user of this process's token, as its bytes (a TOKEN_USER).
std::vector<DWORD> TokenUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, ::TokenUser, nullptr, 0, &size);
  std::vector<DWORD> user((size + sizeof(DWORD) - 1) / sizeof(DWORD));
  if (size == 0 || !GetTokenInformation(token, ::TokenUser, user.data(), size, &size)) user.clear();
  CloseHandle(token);
  return user;
}

// A new folder in `temp` with a random name that only the token's user may
// open: its access list is protected (nothing inherited from the temporary
// folder) and allows that user alone, for it and all it will hold.
std::optional<std::wstring> MakeOwnFolder(const std::wstring& temp) {
  std::vector<DWORD> user = TokenUser();
  if (user.empty()) return std::nullopt;
  PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  if (!IsValidSid(sid)) return std::nullopt;
  const DWORD acl_size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
  std::vector<DWORD> acl_bytes((acl_size + sizeof(DWORD) - 1) / sizeof(DWORD));
  auto* acl = reinterpret_cast<ACL*>(acl_bytes.data());
  SECURITY_DESCRIPTOR descriptor;
  if (!InitializeAcl(acl, acl_size, ACL_REVISION) ||
      !AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                             FILE_ALL_ACCESS, sid) ||
      !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
      !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
    return std::nullopt;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  for (int k = 0; k < kNameTries; ++k) {
    const std::optional<std::wstring> name = RandomName();
    if (!name) return std::nullopt;
    const std::wstring folder = temp + kCopyFolderPrefix + *name;
    // Made here and now, or not at all: a folder already there is not ours.
    if (CreateDirectoryW(folder.c_str(), &attributes)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

// A final path as a program's path: without "\\?\" when it names a drive
// and fits.
std::wstring ProgramPath(const std::wstring& final_path) {
  const std::wstring prefix = L"\\\\?\\";
  if (final_path.rfind(prefix, 0) == 0 && final_path.size() > 7 && final_path[5] == L':' &&
      final_path[6] == L'\\' && final_path.size() - prefix.size() < MAX_PATH) {
    return final_path.substr(prefix.size());
  }
  return final_path;
}

bool Dispose(HANDLE file) {
  FILE_DISPOSITION_INFO dispose{TRUE};
  return SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose) != FALSE;
}

// Writes `bytes` as the copy in `folder`, checks them through a handle that
// shares neither writing nor deleting and starts the copy from it. False
// when it did not start (the copy is gone then).
bool StartCopy(const std::wstring& folder, const std::string& bytes, const std::wstring& program,
               const std::wstring& temp) {
  const std::wstring copy = folder + L"\\" + kCopyName;
  {
    const FileHandle out(CreateFileW(copy.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.valid()) return false;
    if (!WriteAll(out.get(), bytes)) {
      Dispose(out.get());
      return false;
    }
  }
  // Held from here to the start, and by the copy after it: the system
  // deletes the file when the last holder has ended.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const FileHandle keep(
      CreateFileW(copy.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, &inherited, OPEN_EXISTING,
                  FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!keep.valid()) {
    DeleteFileW(copy.c_str());
    return false;
  }
  const FileHandle own_folder(CreateFileW(
      folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!own_folder.valid()) return false;
  const std::optional<std::wstring> folder_path = FinalPathOf(own_folder.get());
  const std::optional<std::wstring> copy_path = FinalPathOf(keep.get());
  const std::optional<DWORD> attributes = AttributesOf(keep.get());
  if (!folder_path || !copy_path || !attributes ||
      (*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
      !IsFinalPathOf(*copy_path, *folder_path, kCopyName) || ReadAll(keep.get()) != bytes) {
    return false;
  }
  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                       SYNCHRONIZE, TRUE, 0)) {
    return false;
  }
  const std::wstring told = std::to_wstring(reinterpret_cast<uintptr_t>(self)) + L"|" +
                            std::to_wstring(reinterpret_cast<uintptr_t>(keep.get())) + L"|" +
                            program;
  SetEnvironmentVariableW(kVariable, told.c_str());
  const std::wstring start = ProgramPath(*copy_path);
  std::wstring command = L"\"" + start + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  const bool ok = CreateProcessW(start.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 temp.c_str(), &startup, &started) != FALSE;
  if (ok) {
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
  }
  SetEnvironmentVariableW(kVariable, nullptr);
  CloseHandle(self);
  return ok;  // the copy holds its own handle of the file
}

bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x{}, y{};
  return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

// In the copy, when it is done: its own file moves out of its folder into
// the temporary folder, where the system deletes it once the copy has ended,
// and the folder, empty now, goes. Only when `keep` holds this program's own
// file, in a folder of the copy's name directly in the temporary folder.
void LeaveOwnFolder(HANDLE keep, const std::wstring& own) {
  const std::wstring temp = TempFolder();
  const FileHandle temp_folder(CreateFileW(
      temp.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  const FileHandle running(CreateFileW(own.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
  if (temp.empty() || !temp_folder.valid() || !running.valid() || !SameFile(keep, running.get())) {
    return;
  }
  const std::optional<std::wstring> temp_path = FinalPathOf(temp_folder.get());
  const std::optional<std::wstring> copy_path = FinalPathOf(keep);
  if (!temp_path || !copy_path) return;
  const size_t slash = copy_path->find_last_of(L'\\');
  const size_t before =
      slash == std::wstring::npos ? slash : copy_path->find_last_of(L'\\', slash - 1);
  if (before == std::wstring::npos) return;
  const std::wstring folder = copy_path->substr(0, slash);
  const std::wstring name = copy_path->substr(before + 1, slash - before - 1);
  if (name.rfind(kCopyFolderPrefix, 0) != 0 ||
      !IsFinalPathOf(*copy_path, *temp_path, name + L"\\" + kCopyName)) {
    return;
  }
  const std::wstring moved = temp + name + L".exe";
  const size_t size = sizeof(FILE_RENAME_INFO) + (moved.size() + 1) * sizeof(wchar_t);
  const auto buffer = std::make_unique<unsigned char[]>(size);  // zeroed: no replacing, no root
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.get());
  rename->FileNameLength = static_cast<DWORD>(moved.size() * sizeof(wchar_t));
  std::copy(moved.begin(), moved.end(), rename->FileName);
  if (SetFileInformationByHandle(keep, FileRenameInfo, rename, static_cast<DWORD>(size))) {
    RemoveDirectoryW(folder.c_str());
  }
}

}  // namespace

void RemoveSelfAfterExit(const std::wstring& program) {
  const std::wstring temp = TempFolder();
  if (temp.empty()) return;
  std::optional<std::string> bytes;
  {
    const FileHandle source(CreateFileW(program.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.valid()) return;
    bytes = ReadAll(source.get());
  }
  if (!bytes) return;
  const std::optional<std::wstring> folder = MakeOwnFolder(temp);
  if (!folder) return;
  if (!StartCopy(*folder, *bytes, program, temp)) RemoveDirectoryW(folder->c_str());
}

bool RunSelfRemovalIfAsked() {
  wchar_t value[2 * MAX_PATH + 64];
  const DWORD length =
      GetEnvironmentVariableW(kVariable, value, static_cast<DWORD>(std::size(value)));
  if (length == 0 || length >= std::size(value)) return false;
  SetEnvironmentVariableW(kVariable, nullptr);  // not for anything started later
  const std::wstring told(value, length);
  const size_t bar = told.find(L'|');
  const size_t second = bar == std::wstring::npos ? bar : told.find(L'|', bar + 1);
  if (second == std::wstring::npos) return true;
  const std::wstring program = told.substr(second + 1);
  std::wstring own(MAX_PATH * 2, L'\0');
  own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
  // Only a program's file, never this copy itself.
  if (!EndsWithExe(program) || lstrcmpiW(program.c_str(), own.c_str()) == 0) return true;
  const auto parent =
      reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::wcstoull(told.c_str(), nullptr, 10)));
  const auto keep = reinterpret_cast<HANDLE>(
      static_cast<uintptr_t>(std::wcstoull(told.c_str() + bar + 1, nullptr, 10)));
  WaitForSingleObject(parent, kWaitMs);
  CloseHandle(parent);
  for (int k = 0; k < kTries; ++k) {
    if (DeleteFileW(program.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) break;
    Sleep(100);
  }
  // The folder goes only when nothing else is in it.
  const size_t slash = program.find_last_of(L'\\');
  if (slash != std::wstring::npos) RemoveDirectoryW(program.substr(0, slash).c_str());
  LeaveOwnFolder(keep, own);
  return true;
}

}  // namespace kestrin::uninstaller
