// The least a process can do with a command's data files: start, read the
// bytes of each named file of a folder, and exit. The baseline of the
// whole-process benchmarks.
//   read_files DIR FILE...
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: read_files DIR FILE...\n", stderr);
    return 2;
  }
  size_t total = 0;
  std::vector<char> buffer(size_t{1} << 16);
  for (int k = 2; k < argc; ++k) {
    std::ifstream in(std::string(argv[1]) + "/" + argv[k], std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      total += static_cast<size_t>(in.gcount());
    }
  }
  return total == 0 ? 1 : 0;
}
