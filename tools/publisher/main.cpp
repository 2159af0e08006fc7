// The data service's publisher: turns a data folder, a date and the private
// key into the tree a static web server serves to the clients.
//
//   xqmpublish keygen PRIVATE_KEY PUBLIC_KEY
//       a new P-256 key pair: the private key as PEM in a new file (never
//       over one that is there) readable by its owner only, the public key
//       as the 128 hex digits of "config.ini" ([Service] PublicKey=)
//   xqmpublish publish DATA_DIR DATE PRIVATE_KEY PROGRAM OUT_DIR [--store] [--keep N]
//       OUT_DIR/update/xqmdata.bin and xqmdata.exe (the same signed package:
//       PROGRAM with every analysis data file of DATA_DIR appended, each as
//       a zlib stream at the best compression, or as it is with --store,
//       the form of earlier packages, which every client reads too) and
//       OUT_DIR/update/xqmdata.txt (the date between the markers), all
//       written in a new tree beside OUT_DIR/update that then takes its
//       place by one rename, so that a server never serves half a file or a
//       date without its packages; the private key must be its owner's only
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Publish.h"
#include "data/TextUtil.h"

using namespace kestrin;

int main(int argc, char** argv) {
  const char usage[] =
      "usage:\n"
      "  xqmpublish keygen PRIVATE_KEY PUBLIC_KEY\n"
      "  xqmpublish publish DATA_DIR DATE PRIVATE_KEY PROGRAM OUT_DIR [--store] [--keep N]\n"
      "      --store: the files as they are, not compressed\n"
      "      --keep N: the dates kept for differential packages, today's included\n"
      "                (default 5; 0 publishes none)\n";
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  // Publish's options come after its five arguments.
  bool store = false, options_sound = true;
  size_t keep = 5;
  const size_t positional = !args.empty() && args[0] == "publish" ? 6 : args.size();
  for (size_t k = positional; k < args.size(); ++k) {
    uint64_t number = 0;
    if (args[k] == "--store") {
      store = true;
    } else if (args[k] == "--keep" && k + 1 < args.size() &&
               ParseWholeNumber(args[k + 1], number) && number <= 1000) {
      keep = static_cast<size_t>(number);
      ++k;
    } else {
      options_sound = false;
    }
  }
  const bool options =
      !options_sound ||
      std::any_of(args.begin() + (args.empty() ? 0 : 1),
                  args.begin() + static_cast<std::ptrdiff_t>(std::min(positional, args.size())),
                  [](const std::string& arg) { return arg.rfind("-", 0) == 0; });
  int status = -1;
  if (!options && args.size() == 3 && args[0] == "keygen") status = KeyGen(args[1], args[2]);
  if (!options && args.size() >= 6 && args[0] == "publish")
    status = Publish(args[1], args[2], args[3], args[4], args[5], store, keep);
  if (status < 0) {
    std::fputs(usage, stderr);
    return 2;
  }
  // What was done is said, or the command fails.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("xqmpublish: cannot write standard output\n", stderr);
    return 1;
  }
  return status;
}
