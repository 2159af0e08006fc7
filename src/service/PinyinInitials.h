// The abbreviation of a stock name that the code list (xqmband.bin) holds
// and the lookup wizard matches: the pinyin initials of the name, as the
// market writes them.
//
// A polyphonic character is read by its word. The readings come from a table
// the build makes (src/service/pinyin_table.py): words whose initials differ
// from their characters' from Rime's word readings (Debian's
// rime-data-pinyin-simp, pinyin_simp.dict.yaml, the weightiest reading of
// each word: 银行 YH, 商行 SH, 空调 KT, 重庆 CQ, 西藏 XZ); every other
// character its most frequent reading in Unihan (Debian's unicode-data:
// kHanyuPinlu, else the first of kMandarin), tone marks dropped ("háng" gives
// H, "lǜ" L); and src/service/pinyin_words.txt for what neither settles (长
// cháng and 厦 xià in every name, 晟 shèng, 东阿 DE, 阿胶 EJ, 大参林 DSL, 朝阳
// ZY). At each character the longest word of the table that starts there is
// taken.
//
// The day's prefix is no part of a name: N (the listing day), C (the first
// days after it), XD, XR and DR (ex-dividend, ex-rights, both) are dropped when
// the name begins with exactly those letters followed directly by a
// character that is not ASCII, its Chinese name ("N星辰" gives XC, "XD大参林"
// DSL). Letters followed by more ASCII belong to the name ("TCL科技" gives
// TCLKJ, "NBA中国" NBAZG), and so do ST, *ST and S ("*ST东北高速" gives
// STDBGS). A name that really began with N, C, XD, XR or DR before its
// Chinese characters would lose them; none listed does.
#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// The initials of a GBK name, upper case, its day's prefix dropped: each
// Chinese character its initial (by its word where the table has one), ASCII
// letters upper-cased, digits kept, full-width letters and digits (Ａ, ｂ, １)
// as their ASCII forms. Everything else is left out: blanks, "*",
// punctuation, other symbols, a character without a Mandarin reading, and
// bytes that are not GBK. "*ST东北高速" gives "STDBGS", "万科Ａ" "WKA".
std::string Abbreviation(std::string_view gbk_name);

// The upper-case initial a character takes outside the words of the table:
// its most frequent reading, or the one pinyin_words.txt fixes for every
// name; 0 where Unihan gives no reading.
char ReadingInitial(char32_t c);

}  // namespace kestrin
