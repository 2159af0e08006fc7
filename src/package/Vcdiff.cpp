#include "package/Vcdiff.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>

namespace kestrin {

namespace {

// Bits of the header and window indicators.
constexpr uint8_t kDecompress = 0x01, kCodeTable = 0x02, kAppHeader = 0x04;
constexpr uint8_t kSource = 0x01, kTarget = 0x02, kAdler32 = 0x04;

enum Type : uint8_t { kNoop = 0, kAdd = 1, kRun = 2, kCopy = 3 };

struct Instruction {
  Type type = kNoop;
  uint8_t size = 0;  // 0: the size follows in the instructions
  uint8_t mode = 0;
};
struct Code {
  Instruction first, second;
};

// The default code table (RFC 3284, 5.6).
std::array<Code, 256> DefaultCodeTable() {
  std::array<Code, 256> table{};
  size_t k = 0;
  table[k++] = {{kRun, 0, 0}, {}};
  for (uint8_t size = 0; size <= 17; ++size) table[k++] = {{kAdd, size, 0}, {}};
  for (uint8_t mode = 0; mode <= 8; ++mode) {
    table[k++] = {{kCopy, 0, mode}, {}};
    for (uint8_t size = 4; size <= 18; ++size) table[k++] = {{kCopy, size, mode}, {}};
  }
  for (uint8_t mode = 0; mode <= 5; ++mode) {
    for (uint8_t add = 1; add <= 4; ++add) {
      for (uint8_t copy = 4; copy <= 6; ++copy) table[k++] = {{kAdd, add, 0}, {kCopy, copy, mode}};
    }
  }
  for (uint8_t mode = 6; mode <= 8; ++mode) {
    for (uint8_t add = 1; add <= 4; ++add) table[k++] = {{kAdd, add, 0}, {kCopy, 4, mode}};
  }
  for (uint8_t mode = 0; mode <= 8; ++mode) table[k++] = {{kCopy, 4, mode}, {kAdd, 1, 0}};
  return table;
}

// Reads bytes and integers from a part of the delta, never past its end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Byte(uint8_t& out) {
    if (at_ >= bytes_.size()) return false;
    out = static_cast<uint8_t>(bytes_[at_++]);
    return true;
  }
  // A base-128 integer, most significant digit first; false past the end
  // or above 2^62.
  bool Integer(uint64_t& out) {
    out = 0;
    for (int digits = 0; digits < 10; ++digits) {
      uint8_t b;
      if (!Byte(b)) return false;
      if (out >> 57) return false;  // seven more bits would not fit
      out = out << 7 | (b & 0x7f);
      if (!(b & 0x80)) return out <= (uint64_t{1} << 62);
    }
    return false;
  }
  bool Take(uint64_t count, std::string_view& out) {
    if (count > bytes_.size() - at_) return false;
    out = bytes_.substr(at_, static_cast<size_t>(count));
    at_ += static_cast<size_t>(count);
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// The address caches of a window (RFC 3284, 5.1), default sizes. Each
// window starts them empty; starting again costs nothing however many
// windows a delta has.
class AddressCache {
 public:
  static constexpr int kNear = 4, kSame = 3;
  void Restart() {
    near_.fill(0);
    next_ = 0;
    ++window_;
  }
  // The address of a COPY in `mode`, with `here` the current position in
  // the window's address space; false when the addresses run out or the
  // address is not before `here`.
  bool Decode(uint8_t mode, uint64_t here, Reader& addresses, uint64_t& address) {
    uint64_t value = 0;
    if (mode == 0) {
      if (!addresses.Integer(value)) return false;
      address = value;
    } else if (mode == 1) {
      if (!addresses.Integer(value) || value > here) return false;
      address = here - value;
    } else if (mode < 2 + kNear) {
      if (!addresses.Integer(value)) return false;
      address = near_[mode - 2] + value;
      if (address < value) return false;  // wrapped around
    } else if (mode < 2 + kNear + kSame) {
      uint8_t b;
      if (!addresses.Byte(b)) return false;
      const Same& same = same_[static_cast<size_t>(mode - (2 + kNear)) * 256 + b];
      address = same.window == window_ ? same.address : 0;
    } else {
      return false;
    }
    if (address >= here) return false;
    near_[next_] = address;
    next_ = (next_ + 1) % kNear;
    same_[address % (kSame * 256)] = {address, window_};
    return true;
  }

 private:
  // An entry of the same cache counts only in the window that set it.
  struct Same {
    uint64_t address = 0;
    uint64_t window = 0;
  };
  std::array<uint64_t, kNear> near_{};
  std::array<Same, kSame * 256> same_{};
  size_t next_ = 0;
  uint64_t window_ = 1;
};

// The Adler-32 of a window's target bytes, as the encoder stored it (most
// significant byte first).
bool SameChecksum(std::string_view stored, std::string_view made) {
  uLong sum = adler32(0L, nullptr, 0);
  constexpr size_t kChunk = size_t{1} << 30;  // zlib's lengths are 32 bits
  for (size_t at = 0; at < made.size(); at += kChunk) {
    const size_t length = std::min(kChunk, made.size() - at);
    sum = adler32(sum, reinterpret_cast<const Bytef*>(made.data() + at), static_cast<uInt>(length));
  }
  uint32_t expected = 0;
  for (char c : stored) expected = expected << 8 | static_cast<uint8_t>(c);
  return expected == static_cast<uint32_t>(sum);
}

// One window's parts (RFC 3284, 4.3), read from the delta.
struct Window {
  uint8_t indicator = 0;
  std::string_view segment;  // what COPY addresses below its length refer to
  uint64_t length = 0;       // the bytes the window makes
  std::string_view checksum, data, instructions, addresses;
};

// A decoding of one delta: the header, then each window, each instruction
// by its kind.
class Decoder {
 public:
  Decoder(std::string_view delta, std::string_view source, uint64_t max_size, std::string& target,
          std::string& error, const MadeSoFar& made)
      : file_(delta),
        source_(source),
        max_size_(max_size),
        target_(target),
        error_(error),
        made_(made) {}

  bool Decode() {
    if (!ReadHeader()) return false;
    Prepare();
    while (!file_.AtEnd()) {
      if (!DecodeWindow()) return false;
    }
    Tell();
    return true;
  }

 private:
  bool Fail(const char* why) {
    error_ = why;
    return false;
  }

  // The magic, the header indicator and an application header, which is
  // skipped (RFC 3284, 4.1).
  bool ReadHeader() {
    uint8_t magic[4];
    for (uint8_t& b : magic) {
      if (!file_.Byte(b)) return Fail("the delta is too short");
    }
    if (magic[0] != 0xD6 || magic[1] != 0xC3 || magic[2] != 0xC4 || magic[3] != 0x00) {
      return Fail("the delta is not VCDIFF");
    }
    uint8_t indicator;
    if (!file_.Byte(indicator)) return Fail("the delta is too short");
    if (indicator & kDecompress) return Fail("secondary compression (djw/lzma) not supported");
    if (indicator & kCodeTable) return Fail("a code table of the delta's own is not supported");
    if (indicator & ~(kDecompress | kCodeTable | kAppHeader)) {
      return Fail("the delta's header is malformed");
    }
    if (indicator & kAppHeader) {
      uint64_t length;
      std::string_view skipped;
      if (!file_.Integer(length) || !file_.Take(length, skipped)) return Fail("the delta is cut");
    }
    return true;
  }

  // The target's memory, taken at once for the size the caller expects: no
  // copying as the target grows, and copies from the target's own bytes
  // stay where they are.
  void Prepare() {
    target_.clear();
    target_.reserve(static_cast<size_t>(std::min<uint64_t>(max_size_, uint64_t{1} << 30)));
    // While the target cannot move, a window reads the target's segment in
    // place and what is made so far is told.
    in_place_ = target_.capacity() >= max_size_;
    steady_ = made_ && in_place_;
  }

  // Tells what is made so far, when it may be told.
  void Tell() {
    if (steady_ && target_.size() > told_) {
      told_ = target_.size();
      made_(std::string_view(target_.data(), told_));
    }
  }

  // The window's indicator, segment and sections (RFC 3284, 4.2 and 4.3).
  bool ReadWindow(Window& window) {
    if (!file_.Byte(window.indicator)) return Fail("the delta is cut");
    const uint8_t indicator = window.indicator;
    if (indicator & ~(kSource | kTarget | kAdler32) ||
        (indicator & kSource && indicator & kTarget)) {
      return Fail("a window of the delta is malformed");
    }
    if (indicator & (kSource | kTarget)) {
      uint64_t length, position;
      if (!file_.Integer(length) || !file_.Integer(position)) return Fail("the delta is cut");
      const std::string_view from = indicator & kSource ? source_ : std::string_view(target_);
      if (position > from.size() || length > from.size() - position) {
        return Fail("a window copies from outside its source");
      }
      window.segment = from.substr(static_cast<size_t>(position), static_cast<size_t>(length));
    }
    uint64_t encoding_length, data_length, instructions_length, addresses_length;
    uint8_t delta_indicator;
    std::string_view encoding;
    if (!file_.Integer(encoding_length) || !file_.Take(encoding_length, encoding)) {
      return Fail("the delta is cut");
    }
    Reader parts(encoding);
    if (!parts.Integer(window.length) || !parts.Byte(delta_indicator) ||
        !parts.Integer(data_length) || !parts.Integer(instructions_length) ||
        !parts.Integer(addresses_length)) {
      return Fail("a window of the delta is cut");
    }
    if (delta_indicator != 0) return Fail("secondary compression (djw/lzma) not supported");
    if (window.length > max_size_ - target_.size()) {
      return Fail("the delta makes more than its file's size");
    }
    if ((indicator & kAdler32 && !parts.Take(4, window.checksum)) ||
        !parts.Take(data_length, window.data) ||
        !parts.Take(instructions_length, window.instructions) ||
        !parts.Take(addresses_length, window.addresses) || !parts.AtEnd()) {
      return Fail("a window's sections do not fit it");
    }
    return true;
  }

  // One window: its instructions run against its segment, then its length
  // and checksum checked.
  bool DecodeWindow() {
    Window window;
    if (!ReadWindow(window)) return false;
    // A segment of the target so far is read in place when the target
    // cannot move; else it is kept apart from the growing target, never
    // more bytes in all than the file's size (a delta of many windows each
    // copying the whole target so far would cost time in the square of its
    // size).
    std::string target_segment;
    if (window.indicator & kTarget && !in_place_) {
      if (window.segment.size() > max_size_ - segments_copied_) {
        return Fail("the delta's windows copy more than its file's size");
      }
      segments_copied_ += window.segment.size();
      target_segment = std::string(window.segment);
      window.segment = target_segment;
    }
    segment_ = window.segment;
    data_ = Reader(window.data);
    instructions_ = Reader(window.instructions);
    addresses_ = Reader(window.addresses);
    cache_.Restart();
    start_ = target_.size();
    end_ = start_ + window.length;
    while (!instructions_.AtEnd()) {
      uint8_t index = 0;
      instructions_.Byte(index);
      const Code& code = kTable[index];
      if (!Execute(code.first) || !Execute(code.second))
        return Fail("a window of the delta is damaged");
      if (target_.size() - told_ >= kMadeStep) Tell();
    }
    if (target_.size() != end_ || !data_.AtEnd() || !addresses_.AtEnd()) {
      return Fail("a window of the delta does not make its length");
    }
    if (window.indicator & kAdler32 &&
        !SameChecksum(window.checksum, std::string_view(target_).substr(start_))) {
      return Fail("a window of the delta fails its checksum");
    }
    return true;
  }

  // One instruction of a code (RFC 3284, 5.3): its size, then its kind.
  bool Execute(const Instruction& ins) {
    if (ins.type == kNoop) return true;
    uint64_t size = ins.size;
    if (size == 0 && !instructions_.Integer(size)) return false;
    if (size > end_ - target_.size()) return false;  // past the window's length
    switch (ins.type) {
      case kAdd:
        return Add(size);
      case kRun:
        return Run(size);
      default:
        return Copy(size, ins.mode);
    }
  }

  // ADD: the next `size` bytes of the data section.
  bool Add(uint64_t size) {
    std::string_view bytes;
    if (!data_.Take(size, bytes)) return false;
    target_.append(bytes);
    return true;
  }

  // RUN: the next byte of the data section, `size` times.
  bool Run(uint64_t size) {
    uint8_t b;
    if (!data_.Byte(b)) return false;
    target_.append(static_cast<size_t>(size), static_cast<char>(b));
    return true;
  }

  // COPY: `size` bytes from the address the cache decodes, in the window's
  // address space (the segment, then the window's bytes made so far).
  bool Copy(uint64_t size, uint8_t mode) {
    const uint64_t here = segment_.size() + (target_.size() - start_);
    uint64_t address;
    if (!cache_.Decode(mode, here, addresses_, address)) return false;
    if (address + size <= segment_.size()) {
      // All from the segment, at once.
      target_.append(segment_.substr(static_cast<size_t>(address), static_cast<size_t>(size)));
      return true;
    }
    const uint64_t window_at = address - segment_.size();
    if (address >= segment_.size() && window_at + size <= target_.size() - start_) {
      // All from the window's bytes made before it, at once.
      target_.append(target_, start_ + static_cast<size_t>(window_at), static_cast<size_t>(size));
      return true;
    }
    for (uint64_t k = 0; k < size; ++k, ++address) {
      // Below the segment's length from the segment; above it from the
      // window so far, which may be the bytes this copy writes.
      target_.push_back(address < segment_.size()
                            ? segment_[static_cast<size_t>(address)]
                            : target_[start_ + static_cast<size_t>(address - segment_.size())]);
    }
    return true;
  }

  inline static const std::array<Code, 256> kTable = DefaultCodeTable();

  Reader file_;
  std::string_view source_;
  uint64_t max_size_;
  std::string& target_;
  std::string& error_;
  const MadeSoFar& made_;
  bool in_place_ = false, steady_ = false;
  uint64_t segments_copied_ = 0;
  size_t told_ = 0;
  AddressCache cache_;
  // The window being decoded.
  std::string_view segment_;
  Reader data_{{}}, instructions_{{}}, addresses_{{}};
  size_t start_ = 0;
  uint64_t end_ = 0;
};

}  // namespace

bool DecodeVcdiff(std::string_view delta, std::string_view source, uint64_t max_size,
                  std::string& target, std::string& error, const MadeSoFar& made) {
  return Decoder(delta, source, max_size, target, error, made).Decode();
}

}  // namespace kestrin
