#include "platform/FileBytes.h"

#include <exception>
#include <fstream>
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

bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temporary = file;
  temporary += ".part";
  bool written;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written = static_cast<bool>(out.flush());
  }
  std::error_code error;
  if (written) std::filesystem::rename(temporary, file, error);
  if (!written || error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace kestrin
