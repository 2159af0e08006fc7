// Loads a library from the program's own folder, where a program that trusts
// the default search order would find it first; exit status 0 when it was
// loaded (and released again). The planted-library test uses it to show that
// its planted files would be found.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HMODULE library = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
  if (!library) return 1;
  FreeLibrary(library);
  return 0;
}
