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

}  // namespace

bool DecodeVcdiff(std::string_view delta, std::string_view source, uint64_t max_size,
                  std::string& target, std::string& error, const MadeSoFar& made) {
  static const std::array<Code, 256> kTable = DefaultCodeTable();
  auto fail = [&](const char* why) {
    error = why;
    return false;
  };
  Reader file(delta);
  uint8_t magic[4];
  for (uint8_t& b : magic) {
    if (!file.Byte(b)) return fail("the delta is too short");
  }
  if (magic[0] != 0xD6 || magic[1] != 0xC3 || magic[2] != 0xC4 || magic[3] != 0x00) {
    return fail("the delta is not VCDIFF");
  }
  uint8_t indicator;
  if (!file.Byte(indicator)) return fail("the delta is too short");
  if (indicator & kDecompress) return fail("secondary compression (djw/lzma) not supported");
  if (indicator & kCodeTable) return fail("a code table of the delta's own is not supported");
  if (indicator & ~(kDecompress | kCodeTable | kAppHeader)) {
    return fail("the delta's header is malformed");
  }
  if (indicator & kAppHeader) {
    uint64_t length;
    std::string_view skipped;
    if (!file.Integer(length) || !file.Take(length, skipped)) return fail("the delta is cut");
  }

  target.clear();
  // The size the caller expects, at once: no copying as the target grows
  // (and copies from the target's own bytes stay where they are).
  target.reserve(static_cast<size_t>(std::min<uint64_t>(max_size, uint64_t{1} << 30)));
  // While the target cannot move, a window reads the target's segment in
  // place and what is made so far is told.
  const bool in_place = target.capacity() >= max_size;
  const bool steady = made && in_place;
  // Otherwise a window's target segment is copied apart, never more bytes
  // in all than the file's size (a delta of many windows each copying the
  // whole target so far would cost time in the square of its size).
  uint64_t segments_copied = 0;
  AddressCache cache;
  size_t told = 0;
  auto tell = [&] {
    if (steady && target.size() > told) {
      told = target.size();
      made(std::string_view(target.data(), told));
    }
  };
  while (!file.AtEnd()) {
    uint8_t window;
    if (!file.Byte(window)) return fail("the delta is cut");
    if (window & ~(kSource | kTarget | kAdler32) || (window & kSource && window & kTarget)) {
      return fail("a window of the delta is malformed");
    }
    // The segment COPY addresses below its length refer to.
    std::string_view segment;
    if (window & (kSource | kTarget)) {
      uint64_t length, position;
      if (!file.Integer(length) || !file.Integer(position)) return fail("the delta is cut");
      const std::string_view from = window & kSource ? source : std::string_view(target);
      if (position > from.size() || length > from.size() - position) {
        return fail("a window copies from outside its source");
      }
      segment = from.substr(static_cast<size_t>(position), static_cast<size_t>(length));
    }
    uint64_t encoding_length, window_length, data_length, instructions_length, addresses_length;
    uint8_t delta_indicator;
    std::string_view encoding;
    if (!file.Integer(encoding_length) || !file.Take(encoding_length, encoding)) {
      return fail("the delta is cut");
    }
    Reader parts(encoding);
    if (!parts.Integer(window_length) || !parts.Byte(delta_indicator) ||
        !parts.Integer(data_length) || !parts.Integer(instructions_length) ||
        !parts.Integer(addresses_length)) {
      return fail("a window of the delta is cut");
    }
    if (delta_indicator != 0) return fail("secondary compression (djw/lzma) not supported");
    if (window_length > max_size - target.size()) {
      return fail("the delta makes more than its file's size");
    }
    std::string_view checksum, data_bytes, instruction_bytes, address_bytes;
    if ((window & kAdler32 && !parts.Take(4, checksum)) || !parts.Take(data_length, data_bytes) ||
        !parts.Take(instructions_length, instruction_bytes) ||
        !parts.Take(addresses_length, address_bytes) || !parts.AtEnd()) {
      return fail("a window's sections do not fit it");
    }
    // A segment of the target so far is read in place when the target
    // cannot move; else it is kept apart from the growing target.
    std::string target_segment;
    if (window & kTarget && !in_place) {
      if (segment.size() > max_size - segments_copied) {
        return fail("the delta's windows copy more than its file's size");
      }
      segments_copied += segment.size();
      target_segment = std::string(segment);
      segment = target_segment;
    }

    Reader data(data_bytes), instructions(instruction_bytes), addresses(address_bytes);
    cache.Restart();
    const size_t start = target.size();
    const uint64_t end = start + window_length;
    auto run = [&](const Instruction& ins) -> bool {
      if (ins.type == kNoop) return true;
      uint64_t size = ins.size;
      if (size == 0 && !instructions.Integer(size)) return false;
      if (size > end - target.size()) return false;  // past the window's length
      if (ins.type == kAdd) {
        std::string_view bytes;
        if (!data.Take(size, bytes)) return false;
        target.append(bytes);
      } else if (ins.type == kRun) {
        uint8_t b;
        if (!data.Byte(b)) return false;
        target.append(static_cast<size_t>(size), static_cast<char>(b));
      } else {
        const uint64_t here = segment.size() + (target.size() - start);
        uint64_t address;
        if (!cache.Decode(ins.mode, here, addresses, address)) return false;
        if (address + size <= segment.size()) {
          // All from the segment, at once.
          target.append(segment.substr(static_cast<size_t>(address), static_cast<size_t>(size)));
          return true;
        }
        const uint64_t window_at = address - segment.size();
        if (address >= segment.size() && window_at + size <= target.size() - start) {
          // All from the window's bytes made before it, at once.
          target.append(target, start + static_cast<size_t>(window_at), static_cast<size_t>(size));
          return true;
        }
        for (uint64_t k = 0; k < size; ++k, ++address) {
          // Below the segment's length from the segment; above it from the
          // window so far, which may be the bytes this copy writes.
          target.push_back(address < segment.size()
                               ? segment[static_cast<size_t>(address)]
                               : target[start + static_cast<size_t>(address - segment.size())]);
        }
      }
      return true;
    };
    while (!instructions.AtEnd()) {
      uint8_t index = 0;
      instructions.Byte(index);
      const Code& code = kTable[index];
      if (!run(code.first) || !run(code.second)) return fail("a window of the delta is damaged");
      if (target.size() - told >= kMadeStep) tell();
    }
    if (target.size() != end || !data.AtEnd() || !addresses.AtEnd()) {
      return fail("a window of the delta does not make its length");
    }
    if (window & kAdler32 && !SameChecksum(checksum, std::string_view(target).substr(start))) {
      return fail("a window of the delta fails its checksum");
    }
  }
  tell();
  return true;
}

}  // namespace kestrin
