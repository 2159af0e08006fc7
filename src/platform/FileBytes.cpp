#include "platform/FileBytes.h"

#include <atomic>
#include <exception>
#include <fstream>
#include <string>
#include <system_error>

namespace kestrin {

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
  // A folder opens as a stream on some systems, with a size of no meaning.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::exception&) {
    return false;  // more than memory holds
  }
  in.seekg(0);
  in.read(bytes.data(), size);
  return in.gcount() == size;
}

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& file,
                                          unsigned long process) {
  static std::atomic<unsigned> writes{0};
  std::filesystem::path temporary = file;
  temporary += "." + std::to_string(process) + "-" + std::to_string(++writes) + ".part";
  return temporary;
}

}  // namespace kestrin
