// The user's saved screens, kept in "screens.ini" in the program folder: a
// [Screens] section of "name=conditions" lines (the text form), at most
// kMaxScreens. Only the client writes the file (the installer and the data
// updates never do), whole, under another name first and under its lock
// (KeptCopy); a damaged or foreign file is read as far as it is sound, and
// never saved over without a copy of it kept as "screens.bak".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/KeptCopy.h"
#include "data/ProgramFolder.h"

namespace kestrin {

inline constexpr char kScreensFile[] = "screens.ini";
inline constexpr char kScreensBackup[] = "screens.bak";
inline constexpr size_t kMaxScreens = 100;

struct SavedScreen {
  std::string name;  // GBK
  std::string text;  // the conditions, GBK
};

// A name the file can hold: 1 to 32 characters, none of them a control
// character or one of = ; [ ], no space at either end.
bool IsGoodScreenName(std::string_view name);

// Whether a text holds a control character (a byte below 0x20, never part
// of a GBK character), which neither a screen's name nor its conditions
// may: a line break would end the screen's line in the file, and what
// follows it would be lost.
bool HasControlCharacter(std::string_view text);

struct SavedScreens {
  std::vector<SavedScreen> screens;  // in the file's order
  bool exists = false;
  bool unreadable = false;  // it exists but could not be read
  bool foreign = false;     // it holds text but no [Screens] section
  int skipped = 0;    // lines of the section not taken (damaged, a name twice, past the limit)
  int dropped = 0;    // lines that are not blank and that the list's own text would not hold
  std::string bytes;  // the file as it was read

  const SavedScreen* Find(std::string_view name) const;
  // Whether the list's own text holds all that the file held.
  bool Lossless() const { return !exists || (!unreadable && dropped == 0); }
  // What reading found besides the screens, once (GBK); empty when nothing.
  std::string Notice() const;
};

// The screens of a file's text.
SavedScreens ScreensFromText(std::string_view text);
// The file's text for a list: the section, one line per screen, CR LF.
std::string ScreensText(const std::vector<SavedScreen>& screens);

SavedScreens LoadSavedScreens(const ProgramFolder& folder);

using ScreensSave = WholeFileSave;
// Writes the list whole. When the file holds what the list would drop (or
// changed since it was read), it is first kept as screens.bak.
ScreensSave SaveScreens(const ProgramFolder& folder, const std::vector<SavedScreen>& screens,
                        const SavedScreens& loaded);

}  // namespace kestrin
