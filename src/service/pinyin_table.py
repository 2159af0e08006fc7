#!/usr/bin/env python3
"""Writes the C++ table of pinyin initials (PinyinTable.h's data).

    pinyin_table.py READINGS WORD_READINGS WORDS OUTPUT

READINGS is Unihan's Unihan_Readings.txt (Debian: unicode-data, as .bz2 or
plain). Each character of the Basic Multilingual Plane gets the first ASCII
letter, upper case, of its most frequent reading: the reading kHanyuPinlu
counts most often (a syllable without a vowel, the "r" of erhua, is no
reading of a name), else the first of kMandarin. Tone marks are stripped
("háng" -> H, "lǜ" -> L, "ň" -> N). The table is a few dense blocks of code
points, one letter each, a blank for a character with none: GBK text never
leaves that plane.

WORD_READINGS is the word list of Rime's simplified pinyin (Debian:
rime-data-pinyin-simp, pinyin_simp.dict.yaml): a word, its syllables and
their weight per line. A word of two or more characters takes its weightiest
reading. The table keeps only the words whose initials differ from what
their characters and the shorter words give (银行 YH, not YX; 中国银行 is read
through 银行), and leaves out a word whose weightiest readings disagree and a
word with a character WORDS fixes: a few hundred words.

WORDS (pinyin_words.txt) settles what neither source does: a line of one
character fixes that character's initial in every name (only a longer line of
WORDS reads it otherwise), a longer line is a word and its initials. A line
whose letter is none of the character's Unihan readings, or that changes
nothing, stops the build.
"""

import bz2
import re
import sys
import unicodedata

# A run of code points without a reading longer than this starts a new block.
BLOCK_GAP = 32
# Fields whose readings a letter of WORDS may come from.
READING_FIELDS = ("kMandarin", "kHanyuPinyin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013")
VOWELS = set("aeiouv")


def initial(syllable):
    """The first ASCII letter of a pinyin syllable, upper case, or None."""
    for ch in unicodedata.normalize("NFD", syllable):
        if "a" <= ch.lower() <= "z":
            return ch.upper()
    return None


def has_vowel(syllable):
    return any(ch in VOWELS for ch in unicodedata.normalize("NFD", syllable.lower()))


def syllables(field, value):
    """The syllables a field's value lists, in its order."""
    if field == "kMandarin":
        return value.split()
    found = []
    for entry in value.split():
        entry = entry.rsplit(":", 1)[-1]       # "0442.080:háng" -> "háng"
        entry = re.sub(r"\(\d+\)$", "", entry)  # "xíng(2943)" -> "xíng"
        found.extend(entry.split(","))
    return found


def most_counted(value):
    """The kHanyuPinlu syllable with the highest count, or None."""
    best, best_count = None, -1
    for entry in value.split():
        match = re.fullmatch(r"(.+)\((\d+)\)", entry)
        if match and has_vowel(match[1]) and int(match[2]) > best_count:
            best, best_count = match[1], int(match[2])
    return best


def read_unihan(path):
    opener = bz2.open if path.endswith(".bz2") else open
    mandarin = {}  # code point -> initial of its first kMandarin reading
    counted = {}   # code point -> initial of its most counted kHanyuPinlu reading
    possible = {}  # code point -> initials of every reading Unihan lists
    version = "?"
    with opener(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("# Unicode version:"):
                version = line.split(":", 1)[1].strip()
            if not line.startswith("U+"):
                continue
            point, field, value = line.rstrip("\n").split("\t", 2)
            if field not in READING_FIELDS:
                continue
            code = int(point[2:], 16)
            letters = [x for x in (initial(s) for s in syllables(field, value)) if x]
            possible.setdefault(code, set()).update(letters)
            if code > 0xFFFF:
                continue
            if field == "kMandarin" and letters:
                mandarin[code] = letters[0]
            if field == "kHanyuPinlu" and (best := most_counted(value)):
                counted[code] = initial(best)
    return version, {**mandarin, **counted}, possible


def read_word_readings(path):
    """Words of two or more characters -> initials of their weightiest reading."""
    readings = {}  # word -> {initials: weight}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) not in (2, 3) or len(fields[0]) < 2 or fields[0].startswith("#"):
                continue
            word, spelled = fields[0], fields[1].split()
            weight = int(fields[2]) if len(fields) == 3 and fields[2].isdigit() else 0
            letters = "".join(initial(s) or "?" for s in spelled)
            if len(spelled) != len(word) or "?" in letters:
                continue
            known = readings.setdefault(word, {})
            known[letters] = max(known.get(letters, 0), weight)
    words = {}
    for word, known in readings.items():
        ranked = sorted(known.items(), key=lambda r: -r[1])
        if len(ranked) > 1 and ranked[0][1] == ranked[1][1]:
            continue  # unsettled: left to the characters or to WORDS
        words[word] = ranked[0][0]
    if not words:
        sys.exit(f"{path}: no word readings")
    return words


def read_list(path, possible):
    """WORDS: one-character lines and longer words, each with its initials."""
    fixed, words = {}, {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            word, letters = line.split()
            where = f"{path}:{number}: {word}"
            if len(word) != len(letters) or not letters.isupper():
                sys.exit(f"{where}: one upper-case letter per character")
            for ch, letter in zip(word, letters):
                if letter not in possible.get(ord(ch), ()):
                    sys.exit(f"{where}: {letter} is no reading of {ch} in Unihan")
            target = fixed if len(word) == 1 else words
            target[word] = (letters, where)
    return fixed, words


def per_character(word, chars):
    return "".join(chars.get(ord(ch), "?") for ch in word)


def settle(chars, dictionary, fixed, listed):
    """The characters' initials and the table's words (word -> initials)."""
    for ch, (letter, where) in fixed.items():
        if chars.get(ord(ch)) == letter:
            sys.exit(f"{where}: the most frequent reading gives {letter} already")
        chars[ord(ch)] = letter
    words = {}
    for word, letters in dictionary.items():
        if any(ch in fixed for ch in word) or any(ord(ch) > 0xFFFF for ch in word):
            continue
        if letters != per_character(word, chars):
            words[word] = letters
    # A word that shorter words read as well is left out, longest first:
    # 中国银行 goes, 银行 does it.
    for word in sorted(words, key=len, reverse=True):
        letters = words.pop(word)
        if abbreviate(word, words, chars) != letters:
            words[word] = letters
    for word, (letters, where) in listed.items():
        if letters == abbreviate(word, words, chars):
            sys.exit(f"{where}: the word readings and the characters give {letters} already")
        words.pop(word, None)  # the word readings' own reading of it goes
        if abbreviate(word, words, chars) != letters:
            words[word] = letters
    return words


def abbreviate(text, words, chars):
    """Initials of Chinese text as PinyinInitials.cpp reads it: at each
    character the longest word that starts there, else the character."""
    longest = max(map(len, words), default=0)
    out, i = "", 0
    while i < len(text):
        for length in range(min(longest, len(text) - i), 1, -1):
            if text[i:i + length] in words:
                out += words[text[i:i + length]]
                i += length
                break
        else:
            out += chars.get(ord(text[i]), "")
            i += 1
    return out


def blocks(chars):
    """Dense runs of code points: (first code point, letters)."""
    runs = []
    for code in sorted(chars):
        if runs and code - (runs[-1][0] + len(runs[-1][1])) <= BLOCK_GAP:
            start, letters = runs[-1]
            letters.extend(" " * (code - start - len(letters)))
            letters.append(chars[code])
        else:
            runs.append((code, [chars[code]]))
    return [(start, "".join(letters)) for start, letters in runs]


def write(path, version, runs, words):
    out = [
        "// Generated by src/service/pinyin_table.py from Unihan_Readings.txt",
        f"// (Unicode {version}), Rime's pinyin_simp.dict.yaml and",
        "// src/service/pinyin_words.txt. Not to be edited.",
        '#include "service/PinyinTable.h"',
        "",
        "namespace kestrin::pinyin {",
        "",
        "namespace {",
        "",
        "constexpr InitialBlock kBlocks[] = {",
    ]
    for start, letters in runs:
        out.append(f"    {{0x{start:04X}, std::string_view(")
        for k in range(0, len(letters), 64):
            out.append(f'        "{letters[k:k + 64]}"')
        out[-1] += f", {len(letters)})}},"
    out += ["};", "", "constexpr NameWord kWords[] = {"]
    for word in sorted(words):  # code point order, as std::u16string_view compares
        text = "".join(f"\\u{ord(ch):04X}" for ch in word)
        out.append(f'    {{u"{text}", "{words[word]}"}},  // {word}')
    out += [
        "};",
        "",
        "}  // namespace",
        "",
        "std::span<const InitialBlock> InitialBlocks() {",
        "  return kBlocks;",
        "}",
        "",
        "std::span<const NameWord> NameWords() {",
        "  return kWords;",
        "}",
        "",
        "}  // namespace kestrin::pinyin",
        "",
    ]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: pinyin_table.py READINGS WORD_READINGS WORDS OUTPUT")
    version, chars, possible = read_unihan(sys.argv[1])
    if not chars:
        sys.exit(f"{sys.argv[1]}: no Mandarin readings")
    dictionary = read_word_readings(sys.argv[2])
    fixed, listed = read_list(sys.argv[3], possible)
    words = settle(chars, dictionary, fixed, listed)
    write(sys.argv[4], version, blocks(chars), words)


if __name__ == "__main__":
    main()
