#include <iconv.h>

#include <cstddef>
#include <cstring>

#include "platform/GbkTable.h"

namespace kestrin {

namespace {

constexpr char16_t kInvalid = 0xFFFD;

class Converter {
 public:
  Converter() : cd_(iconv_open("UTF-16LE", "CP936")) {}
  ~Converter() {
    if (Usable()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `length` bytes; the bytes left unconverted and the output size
  // tell how far it got.
  void Run(const char* bytes, size_t length, char* out, size_t out_size, size_t& in_left,
           size_t& out_left) {
    char* in_ptr = const_cast<char*>(bytes);
    char* out_ptr = out;
    in_left = length;
    out_left = out_size;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
  }

  // One sequence on its own: its code point, or U+FFFD.
  char16_t One(const char* bytes, size_t length) {
    unsigned char out[8];
    size_t in_left, out_left;
    Run(bytes, length, reinterpret_cast<char*>(out), sizeof out, in_left, out_left);
    if (in_left != 0 || sizeof out - out_left != 2) return kInvalid;
    return static_cast<char16_t>(out[0] | (out[1] << 8));
  }

 private:
  iconv_t cd_;
};

}  // namespace

void FillGbkLeadRow(unsigned char lead, char16_t* row) {
  for (int k = 0; k < 191; ++k) row[k] = kInvalid;
  Converter converter;
  if (!converter.Usable()) return;
  // The row's 190 pairs in one run; a pair the converter refuses is left as
  // U+FFFD and the run goes on after it. Each pair gives one UTF-16 unit;
  // where that does not hold, the rest is converted pair by pair.
  char pairs[190 * 2];
  int trails[190];
  size_t count = 0;
  for (int trail = 0x40; trail <= 0xFE; ++trail) {
    if (trail == 0x7F) continue;
    pairs[2 * count] = static_cast<char>(lead);
    pairs[2 * count + 1] = static_cast<char>(trail);
    trails[count++] = trail;
  }
  size_t done = 0;
  while (done < count) {
    unsigned char out[190 * 2];
    size_t in_left, out_left;
    const size_t length = 2 * (count - done);
    converter.Run(pairs + 2 * done, length, reinterpret_cast<char*>(out), sizeof out, in_left,
                  out_left);
    const size_t consumed = length - in_left;
    const size_t produced = sizeof out - out_left;
    if (consumed % 2 != 0 || produced != consumed) break;
    for (size_t k = 0; k < consumed / 2; ++k) {
      row[trails[done + k] - 0x40] = static_cast<char16_t>(out[2 * k] | (out[2 * k + 1] << 8));
    }
    done += consumed / 2;
    if (done < count) ++done;  // refused: stays U+FFFD
  }
  for (; done < count; ++done) row[trails[done] - 0x40] = converter.One(pairs + 2 * done, 2);
}

char16_t GbkSingle80() {
  Converter converter;
  if (!converter.Usable()) return kInvalid;
  const char euro = static_cast<char>(0x80);
  return converter.One(&euro, 1);
}

}  // namespace kestrin
