// gensample: writes a complete sample data folder in the stored formats.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "SampleData.h"
#include "data/TextUtil.h"

namespace {
const char kUsage[] =
    "usage: gensample FOLDER [--stocks N] [--days N] [--capital-days N] [--seed N]\n"
    "  writes the data files of the client into FOLDER (created if missing);\n"
    "  the same options give the same bytes.\n"
    "  benchmark size: --stocks 5000 --days 60 --capital-days 60\n";
}

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A folder, then options each with its number; nothing else.
  if (argc < 2 || argv[1][0] == '-' || (argc - 2) % 2 != 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  kestrin::SampleOptions options;
  const std::string folder = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    uint64_t value = 0;
    const bool number = kestrin::ParseWholeNumber(std::string_view(argv[i + 1]), value);
    if (number && flag == "--stocks" && value > 0 && value <= 100000) {
      options.stocks = static_cast<int>(value);
    } else if (number && flag == "--days" && value > 0 && value <= 1000) {
      options.days = static_cast<int>(value);
    } else if (number && flag == "--capital-days" && value > 0 && value <= 1000) {
      options.capital_days = static_cast<int>(value);
    } else if (number && flag == "--seed") {
      options.seed = value;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  try {
    std::filesystem::create_directories(folder);
    kestrin::WriteSampleData(folder, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gensample: %s\n", e.what());
    return 1;
  }
  return 0;
}
