// Loads a library by its bare name, as a program that trusts the search
// order would; exit status 0 when one was loaded. The planted-library test
// uses it to show that its planted files would be found.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  return LoadLibraryW(argv[1]) ? 0 : 1;
}
