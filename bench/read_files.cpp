// The least a process can do with a command's data files: start, read the
// bytes of each named file of a folder, and exit. The baseline of the
// whole-process benchmarks. With --keep, each file is read into memory of
// its own that is kept to the end, as a program that works on the data
// must: this shows what holding the bytes costs on the machine.
//   read_files [--keep] DIR FILE...
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const bool keep = argc > 1 && std::strcmp(argv[1], "--keep") == 0;
  const int first = keep ? 2 : 1;
  if (argc < first + 1) {
    std::fputs("usage: read_files [--keep] DIR FILE...\n", stderr);
    return 2;
  }
  size_t total = 0;
  std::vector<char> buffer(size_t{1} << 16);
  std::vector<std::unique_ptr<char[]>> kept;
  for (int k = first + 1; k < argc; ++k) {
    std::ifstream in(std::string(argv[first]) + "/" + argv[k], std::ios::binary);
    if (keep) {
      in.seekg(0, std::ios::end);
      const auto size = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
      in.seekg(0);
      kept.emplace_back(new char[size]);
      in.read(kept.back().get(), static_cast<std::streamsize>(size));
      total += static_cast<size_t>(in.gcount());
      continue;
    }
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      total += static_cast<size_t>(in.gcount());
    }
  }
  return total == 0 ? 1 : 0;
}
