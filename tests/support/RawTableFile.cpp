#include "RawTableFile.h"

#include "data/DataWriter.h"

namespace kestrin {

std::string EncodeRawTableFile(int rows, int cols, const std::vector<std::string>& records) {
  return FrameTableFile(rows, cols, records);
}

}  // namespace kestrin
