// Symbolic links for the tests on Windows and under Wine. Wine 8's
// CreateSymbolicLinkW answers success and makes nothing; a Unix symbolic
// link, made by the system's ln, is what Wine shows as a link there: a
// folder's as a reparse point (0x410), a file's as a plain file.
#pragma once

#include <string>

namespace kestrin::test {

bool UnderWine();

// A link at `link` to `target` (a folder's or a file's, as the target is);
// true when it is there.
bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target);

// Whether there is an entry at `path` itself, a link included.
bool EntryExists(const std::wstring& path);

// Removes a folder and what it holds; a link goes itself, never what it
// points at.
void RemoveTreeWithLinks(const std::wstring& folder);

}  // namespace kestrin::test
