# What Wine cannot show of the uninstaller's Windows calls, checked in its
# source: Wine 8 opens what a link points at even when asked for the link
# itself, and keeps no access list of its own. So the Windows host must open
# what it removes or looks at with FILE_FLAG_OPEN_REPARSE_POINT, delete only
# through the handle it checked (no call that deletes, renames or changes a
# file by its path), and the copy's folder must get a protected access list
# for the user alone, with a random name, never a copy over whatever is
# there.
#
# Run as: cmake -DROOT=<source folder> -P CheckUninstallerCalls.cmake
set(failures "")
function(require file pattern why)
  file(READ "${ROOT}/${file}" text)
  if(NOT text MATCHES "${pattern}")
    set(failures "${failures}${file}: ${why}\n" PARENT_SCOPE)
  endif()
endfunction()
function(forbid file pattern why)
  file(READ "${ROOT}/${file}" text)
  if(text MATCHES "${pattern}")
    set(failures "${failures}${file}: ${why} (${CMAKE_MATCH_0})\n" PARENT_SCOPE)
  endif()
endfunction()

set(host src/uninstaller/win/SystemFiles.cpp)
require(${host} "HANDLE OpenItself[^{]*{[^}]*FILE_FLAG_OPEN_REPARSE_POINT"
  "OpenItself opens a link itself")
require(${host} "FileHandle item\\(OpenItself\\(" "a removal opens its entry with OpenItself")
require(${host} "AttributesOf\\(const std::string& path\\) {[^}]*OpenItself\\("
  "attributes are those of a link itself")
require(${host} "IsFinalPathOf\\(\\*item_path, \\*anchor_path, below\\)"
  "a removal compares the final paths")
require(${host} "SetFileInformationByHandle\\(item.get\\(\\), FileDispositionInfo"
  "a removal deletes through the handle it checked")
forbid(${host} "DeleteFileW|RemoveDirectoryW|SetFileAttributesW|MoveFile[A-Za-z]*W|_wremove|_wunlink"
  "nothing is deleted or changed by its path")

set(copy src/uninstaller/win/SelfRemoval.cpp)
require(${copy} "SetSecurityDescriptorControl\\(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED\\)"
  "the copy's folder inherits no access")
require(${copy} "AddAccessAllowedAceEx\\([^;]*sid\\)" "the copy's folder lets the token's user in")
forbid(${copy} "AddAccessAllowedAce\\(|AddAccessAllowedAceEx\\([^;]*AddAccessAllowedAceEx\\("
  "the copy's folder lets in one user only")
require(${copy} "BCryptGenRandom" "the copy's folder is named at random")
forbid(${copy} "CopyFile|GetCurrentProcessId" "no copy over what is there, no predictable name")
require(${copy} "CreateFileW\\(copy\\.c_str\\(\\), GENERIC_WRITE \\| DELETE, FILE_SHARE_READ, nullptr,[^;]*CREATE_NEW"
  "the copy is a new file, written through a handle that shares neither writing nor deleting")
if(failures)
  message(FATAL_ERROR "The uninstaller's Windows calls:\n${failures}")
endif()
