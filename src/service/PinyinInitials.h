// The abbreviation of a stock name that the code list (xqmband.bin) holds
// and the lookup wizard matches: the pinyin initials of the name.
//
// The readings are Unihan's (Debian's unicode-data, Unihan_Readings.txt),
// made into a table by the build: a Chinese character takes the first letter
// of the first reading its kMandarin field gives (the most common one), tone
// marks dropped ("háng" gives H, "lǜ" L). A few words of stock names read
// otherwise take the initials src/service/pinyin_words.txt gives them:
// 银行 YH (kMandarin reads 行 xíng), 重庆 CQ, 厦门 XM, 西藏 XZ, and 长 is
// cháng (C) in every name.
#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// The initials of a GBK name, upper case: each Chinese character its
// initial, ASCII letters upper-cased, digits kept, full-width letters and
// digits (Ａ, ｂ, １) as their ASCII forms. Everything else is left out:
// blanks, "*", punctuation, other symbols, a character without a Mandarin
// reading, and bytes that are not GBK. "*ST东北高速" gives "STDBGS", "万科Ａ"
// "WKA".
std::string Abbreviation(std::string_view gbk_name);

// The upper-case initial of a character's first kMandarin reading, without
// the words of pinyin_words.txt; 0 where Unihan gives no reading.
char ReadingInitial(char32_t c);

}  // namespace kestrin
