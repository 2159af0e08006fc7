// The decoder of the differential package's deltas.
#include "package/Vcdiff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "NextDay.h"
#include "SampleData.h"
#include "TempFolder.h"
#include "data/FileLayout.h"
#include "platform/FileBytes.h"

namespace kestrin::test {
namespace {

std::string Integer(uint64_t value) {
  std::string digits(1, static_cast<char>(value & 0x7f));
  for (value >>= 7; value; value >>= 7)
    digits.insert(0, 1, static_cast<char>(0x80 | (value & 0x7f)));
  return digits;
}

struct Window {
  int indicator = 0;  // 1 source, 2 target, 4 a checksum
  uint64_t segment_length = 0, segment_position = 0;
  uint64_t target_length = 0;
  std::string data, instructions, addresses;
  int delta_indicator = 0;
  std::string checksum;  // four bytes when the indicator says so
};

std::string Delta(const std::vector<Window>& windows, int header_indicator = 0) {
  std::string delta = "\xD6\xC3\xC4";
  delta += '\0';
  delta += static_cast<char>(header_indicator);
  for (const Window& w : windows) {
    delta += static_cast<char>(w.indicator);
    if (w.indicator & 3) delta += Integer(w.segment_length) + Integer(w.segment_position);
    std::string encoding = Integer(w.target_length);
    encoding += static_cast<char>(w.delta_indicator);
    encoding += Integer(w.data.size()) + Integer(w.instructions.size()) +
                Integer(w.addresses.size()) + w.checksum + w.data + w.instructions + w.addresses;
    delta += Integer(encoding.size()) + encoding;
  }
  return delta;
}

// The Adler-32 of some bytes, most significant byte first, worked out
// from its definition.
std::string Adler32(std::string_view bytes) {
  uint32_t a = 1, b = 0;
  for (char c : bytes) {
    a = (a + static_cast<uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t sum = b << 16 | a;
  return {static_cast<char>(sum >> 24), static_cast<char>(sum >> 16 & 0xff),
          static_cast<char>(sum >> 8 & 0xff), static_cast<char>(sum & 0xff)};
}

// Codes of the default table.
const char kRun = 0;                  // RUN, size follows
const char kAdd3 = 4;                 // ADD 3
const char kAdd2 = 3;                 // ADD 2
const char kCopySelf = 19;            // COPY, size follows, address as is
const char kCopy4Here = 19 + 16 + 1;  // COPY 4, address back from here

TEST(Vcdiff, DecodesWhatTheFormatSays) {
  const std::string source = "0123456789";
  const struct {
    const char* name;
    std::string delta;
    std::string target;
  } cases[] = {
      {"add", Delta({{.target_length = 3, .data = "abc", .instructions = {kAdd3}}}), "abc"},
      {"run", Delta({{.target_length = 5, .data = "z", .instructions = {kRun, 5}}}), "zzzzz"},
      {"a copy of the bytes it writes",
       Delta({{.target_length = 6,
               .data = "ab",
               .instructions = {kAdd2, kCopySelf, 4},
               .addresses = std::string(1, '\0')}}),
       "ababab"},
      {"from the source",
       Delta({{.indicator = 1,
               .segment_length = 4,
               .segment_position = 3,
               .target_length = 4,
               .instructions = {kCopy4Here},
               .addresses = std::string(1, 4)}}),
       "3456"},
      {"two windows, the second from the first's target",
       Delta({{.target_length = 3, .data = "xyz", .instructions = {kAdd3}},
              {.indicator = 2,
               .segment_length = 2,
               .segment_position = 1,
               .target_length = 2,
               .instructions = {kCopySelf, 2},
               .addresses = std::string(1, '\0')}}),
       "xyzyz"},
      {"an application header",
       Delta({{.target_length = 1, .data = "q", .instructions = {2}}}, 4)
           .insert(5, Integer(3) + "app"),
       "q"},
      {"a window with its checksum",
       Delta({{.indicator = 4,
               .target_length = 5,
               .data = "z",
               .instructions = {kRun, 5},
               .checksum = Adler32("zzzzz")}}),
       "zzzzz"},
  };
  // One target for all: what an earlier delta made is not kept.
  std::string target = "bytes of an earlier file";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ASSERT_TRUE(DecodeVcdiff(c.delta, source, 100, target, error)) << error;
    EXPECT_EQ(target, c.target);
  }
}

TEST(Vcdiff, RefusesWhatReachesOutsideOrIsNotWhole) {
  const std::string source = "0123456789";
  const Window add{.target_length = 3, .data = "abc", .instructions = {kAdd3}};
  Window outside_source{.indicator = 1,
                        .segment_length = 5,
                        .segment_position = 6,
                        .target_length = 4,
                        .instructions = {kCopy4Here},
                        .addresses = std::string(1, 4)};
  Window copy_ahead{
      .target_length = 4, .instructions = {kCopySelf, 4}, .addresses = std::string(1, 0)};
  Window longer{.target_length = 2, .data = "abc", .instructions = {kAdd3}};
  Window shorter{.target_length = 4, .data = "abc", .instructions = {kAdd3}};
  Window extra_data{.target_length = 3, .data = "abcd", .instructions = {kAdd3}};
  // A run far past its window: refused before anything is made.
  Window huge_run{.target_length = 3,
                  .data = "z",
                  .instructions = std::string(1, kRun) + Integer(uint64_t{1} << 40)};
  Window compressed = add;
  compressed.delta_indicator = 1;
  Window from_target_beyond{.indicator = 2,
                            .segment_length = 9,
                            .segment_position = 0,
                            .target_length = 1,
                            .data = "a",
                            .instructions = {2}};
  const struct {
    const char* name;
    std::string delta;
    uint64_t max = 100;
  } cases[] = {
      {"a segment outside the source", Delta({outside_source})},
      {"a copy from ahead of here", Delta({copy_ahead})},
      {"more than the window's length", Delta({longer})},
      {"less than the window's length", Delta({shorter})},
      {"a run far past its window", Delta({huge_run})},
      {"data left over", Delta({extra_data})},
      {"more than the file's size", Delta({add}), 2},
      {"a compressed section", Delta({compressed})},
      {"secondary compression", Delta({add}, 1)},
      {"its own code table", Delta({add}, 2)},
      {"a target segment beyond the target", Delta({add, from_target_beyond})},
      {"not VCDIFF", "PK\x03\x04 not a delta"},
      {"an unknown window bit", Delta({add}).replace(5, 1, std::string(1, 0x10))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error, target;
    EXPECT_FALSE(DecodeVcdiff(c.delta, source, c.max, target, error));
    EXPECT_FALSE(error.empty());
  }
  // Cut anywhere, a delta is refused.
  const std::string whole =
      Delta({add, {.target_length = 5, .data = "z", .instructions = {kRun, 5}}});
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    std::string error, target;
    // Only a cut between two windows leaves a whole delta: of none (just
    // the header) or of the first. The package's sizes and digests catch
    // those.
    if (DecodeVcdiff(whole.substr(0, cut), source, 100, target, error)) {
      EXPECT_TRUE(target == "" || target == "abc") << cut;
    }
  }
}

// What a refused delta is told: the number read, the check that failed.
TEST(Vcdiff, SaysWhyItRefuses) {
  const std::string source = "0123456789";
  const Window add{.target_length = 3, .data = "abc", .instructions = {kAdd3}};
  Window largest = add, above = add, bad_sum = add;
  largest.target_length = uint64_t{1} << 62;  // a number, but too long a window
  above.target_length = (uint64_t{1} << 62) + 1;
  bad_sum.indicator = 4;
  bad_sum.checksum = Adler32("abc");
  bad_sum.checksum[3] ^= 1;
  Window compressed = add;
  compressed.delta_indicator = 1;
  const struct {
    const char* name;
    std::string delta;
    const char* error;
  } cases[] = {
      {"2^62", Delta({largest}), "the delta makes more than its file's size"},
      {"above 2^62", Delta({above}), "a window of the delta is cut"},
      {"a flipped checksum", Delta({bad_sum}), "a window of the delta fails its checksum"},
      {"secondary compression", Delta({add}, 1), "secondary compression (djw/lzma) not supported"},
      {"a compressed section", Delta({compressed}),
       "secondary compression (djw/lzma) not supported"},
      {"its own code table", Delta({add}, 2), "a code table of the delta's own is not supported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error, target;
    EXPECT_FALSE(DecodeVcdiff(c.delta, source, 100, target, error));
    EXPECT_EQ(error, c.error);
  }
}

// A window may copy from all of the target made so far: a short delta of
// many such windows costs no more than its target (the decoder once copied
// the whole target apart for each, some 400 s for this one; the suite's
// time-out holds it).
TEST(Vcdiff, ManyWindowsOverTheWholeTargetCostItsSizeOnce) {
  const uint64_t size = uint64_t{64} << 20;
  std::vector<Window> windows = {
      {.target_length = size, .data = "r", .instructions = std::string(1, kRun) + Integer(size)}};
  std::string delta = Delta(windows);
  for (int k = 0; k < 1000; ++k) {
    // An empty window whose segment is everything made so far.
    delta += Delta({{.indicator = 2, .segment_length = size}}).substr(5);
  }
  EXPECT_LT(delta.size(), 20000u);
  std::string error, target;
  ASSERT_TRUE(DecodeVcdiff(delta, "", size, target, error)) << error;
  EXPECT_EQ(target.size(), size);
  EXPECT_EQ(target.find_first_not_of('r'), std::string::npos);
}

#ifndef _WIN32
// What xdelta3 makes of a day's data files and the next day's decodes to
// the next day's bytes.
TEST(Vcdiff, DecodesXdelta3sDeltasOfTheNextDay) {
  TempFolder day1, day2;
  SampleOptions o;
  o.stocks = 800;
  o.days = 30;
  o.capital_days = 30;
  WriteSampleData(day1.path().string(), o);
  WriteNextDay(day1.path().string(), day2.path().string(), 5);
  for (std::string_view name :
       {layout::kCapitalFile.name, layout::kMainForceFile.name, layout::kStrengthFile.name}) {
    SCOPED_TRACE(name);
    const std::string delta_file = day2.File(std::string(name) + ".vcdiff");
    // With each window's checksum, which the decoder checks.
    const std::string command = "xdelta3 -e -f -S none -s '" + day1.File(name) + "' '" +
                                day2.File(name) + "' '" + delta_file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string source, target, delta;
    ASSERT_TRUE(ReadWholeFile(day1.File(name), source));
    ASSERT_TRUE(ReadWholeFile(day2.File(name), target));
    ASSERT_TRUE(ReadWholeFile(delta_file, delta));
    EXPECT_LT(delta.size() * 2, target.size());
    std::string error, decoded;
    // What is told along the way is the target's start, growing, and stays
    // where it is.
    std::vector<std::string_view> told;
    ASSERT_TRUE(DecodeVcdiff(delta, source, target.size(), decoded, error,
                             [&](std::string_view so_far) { told.push_back(so_far); }))
        << error;
    EXPECT_TRUE(decoded == target);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().size(), target.size());
    for (size_t k = 0; k < told.size(); ++k) {
      EXPECT_EQ(told[k].data(), decoded.data());
      if (k > 0) {
        EXPECT_GT(told[k].size(), told[k - 1].size());
      }
    }
    if (target.size() > 3 * kMadeStep) {
      EXPECT_GE(told.size(), 3u);
    }
    // Against another base the delta makes something else or nothing.
    EXPECT_FALSE(DecodeVcdiff(delta, target, target.size(), decoded, error) && decoded == target);
  }
  // xdelta3's own default compresses the sections again, which is said.
  const std::string name(layout::kCapitalFile.name);
  const std::string delta_file = day2.File(name + ".default");
  const std::string command =
      "xdelta3 -e -f -s '" + day1.File(name) + "' '" + day2.File(name) + "' '" + delta_file + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string source, delta, decoded, error;
  ASSERT_TRUE(ReadWholeFile(day1.File(name), source));
  ASSERT_TRUE(ReadWholeFile(delta_file, delta));
  EXPECT_FALSE(DecodeVcdiff(delta, source, 1 << 30, decoded, error));
  EXPECT_EQ(error, "secondary compression (djw/lzma) not supported");
}
#endif

}  // namespace
}  // namespace kestrin::test
