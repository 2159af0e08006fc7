#include "platform/Gbk.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/GbkTable.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrin {

namespace {

constexpr char16_t kInvalid = 0xFFFD;

// Code point of each two-byte sequence: lead 0x81..0xFE, trail 0x40..0xFE.
// A lead byte's row is filled the first time text uses it: most text uses
// few of them.
class DecodeTable {
 public:
  char16_t Pair(unsigned char lead, unsigned char trail) {
    const size_t row = static_cast<size_t>(lead - 0x81);
    std::call_once(filled_[row], [&] { FillGbkLeadRow(lead, &pairs_[row * 191]); });
    return pairs_[row * 191 + static_cast<size_t>(trail - 0x40)];
  }
  char16_t Single80() {
    std::call_once(single80_filled_, [&] { single80_ = GbkSingle80(); });
    return single80_;
  }

 private:
  std::array<char16_t, 126 * 191> pairs_{};
  std::array<std::once_flag, 126> filled_;
  char16_t single80_ = kInvalid;
  std::once_flag single80_filled_;
};

DecodeTable& Decoding() {
  static DecodeTable table;
  return table;
}

// The sequence of each code point, for writing GBK.
const std::unordered_map<char16_t, uint16_t>& Encoding() {
  static const std::unordered_map<char16_t, uint16_t> reverse = [] {
    std::unordered_map<char16_t, uint16_t> map;
    DecodeTable& t = Decoding();
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const char16_t u =
            t.Pair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
        if (u != kInvalid) map.try_emplace(u, static_cast<uint16_t>((lead << 8) | trail));
      }
    }
    return map;
  }();
  return reverse;
}

template <class Emit>
void Decode(std::string_view gbk, Emit&& emit) {
  DecodeTable& t = Decoding();
  const size_t n = gbk.size();
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) {
      emit(static_cast<char32_t>(b));
    } else if (b == 0x80) {
      emit(static_cast<char32_t>(t.Single80()));
    } else if (b < 0xFF && i + 1 < n) {
      const auto trail = static_cast<unsigned char>(gbk[i + 1]);
      char16_t u = kInvalid;
      if (trail >= 0x40 && trail <= 0xFE) u = t.Pair(b, trail);
      if (u != kInvalid) {
        emit(static_cast<char32_t>(u));
        ++i;
      } else {
        emit(static_cast<char32_t>(kInvalid));
      }
    } else {
      emit(static_cast<char32_t>(kInvalid));
    }
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendGbk(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  const char16_t single80 = Decoding().Single80();
  if (c == single80 && c != kInvalid) {
    out.push_back(static_cast<char>(0x80));
    return;
  }
  const auto& reverse = Encoding();
  const auto it = c <= 0xFFFF ? reverse.find(static_cast<char16_t>(c)) : reverse.end();
  if (it == reverse.end()) {
    out.push_back('?');
    return;
  }
  out.push_back(static_cast<char>(it->second >> 8));
  out.push_back(static_cast<char>(it->second & 0xFF));
}

}  // namespace

#ifdef _WIN32
// Window text: the system's own converter, with no table to build first.
void GbkToWideInto(std::string_view gbk, std::wstring& out) {
  out.clear();
  if (gbk.empty()) return;
  const int length = static_cast<int>(gbk.size());
  out.resize(static_cast<size_t>(length));
  const int n = MultiByteToWideChar(936, 0, gbk.data(), length, out.data(), length);
  out.resize(static_cast<size_t>(n > 0 ? n : 0));
}
#else
void GbkToWideInto(std::string_view gbk, std::wstring& out) {
  out.clear();
  Decode(gbk, [&](char32_t c) { out.push_back(static_cast<wchar_t>(c)); });
}
#endif

std::wstring GbkToWide(std::string_view gbk) {
  std::wstring out;
  GbkToWideInto(gbk, out);
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  Decode(gbk, [&](char32_t c) { AppendUtf8(out, c); });
  return out;
}

std::string WideToGbk(std::wstring_view wide) {
#ifdef _WIN32
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(936, 0, wide.data(), length, nullptr, 0, "?", nullptr);
  std::string gbk(static_cast<size_t>(n > 0 ? n : 0), '\0');
  WideCharToMultiByte(936, 0, wide.data(), length, gbk.data(), n, "?", nullptr);
  return gbk;
#else
  std::string out;
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t c = static_cast<char32_t>(wide[i]);
    if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
      ++i;  // a surrogate pair: outside GBK's two-byte range
      c = 0x10000;
    }
    AppendGbk(out, c);
  }
  return out;
#endif
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c;
    size_t len;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      len = 4;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    if (i + len > utf8.size()) {
      out.push_back('?');
      break;
    }
    for (size_t k = 1; k < len; ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    AppendGbk(out, c);
    i += len;
  }
  return out;
}

}  // namespace kestrin
