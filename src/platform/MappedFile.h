// A file of a given length mapped into memory for writing: a transfer
// writes each block in place, and a resumed one keeps what it had.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace kestrin {

class MappedFile {
 public:
  MappedFile();
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Opens (creating when missing, keeping the content) the file for this
  // process alone, gives it exactly `size` bytes and maps all of them.
  // False, with nothing left open, on any failure.
  bool Open(const std::filesystem::path& file, uint64_t size);
  // Flushes the view, unmaps it and closes the file.
  void Close();
  char* data() const { return data_; }
  uint64_t size() const { return size_; }

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  char* data_ = nullptr;
  uint64_t size_ = 0;
};

}  // namespace kestrin
