// The publisher's side of the packages' streams: the package's own program
// only unpacks them.
#include <zlib.h>

#include "package/PackageUnpack.h"

namespace kestrin {

std::string DeflateBytes(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return std::string();
  }
  out.resize(size);
  return out;
}

}  // namespace kestrin
