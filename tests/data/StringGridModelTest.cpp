// The table against a plain model of its behaviour (a vector of rows of
// strings), through long random runs of every change a table undergoes:
// cells written (with texts taken from its own cells), rows and columns
// added and taken away, rows swapped, emptied and filled from records, whole
// loads. Every cell, count and header count must agree: after some steps
// all of them, after the others one cell, so that loaded rows are also
// changed while only partly split into cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/LineSplit.h"
#include "data/StringGrid.h"

namespace kestrin {
namespace {

// What a table must behave like.
struct Model {
  // Each row holds exactly cols strings and at least one row remains, so Contains(0, r) tests the
  // row alone.
  std::vector<std::vector<std::string>> rows;
  int cols = 0, fixed_rows = 0, fixed_cols = 0;

  // Takes columns before rows and header columns before header rows, like the table's own
  // constructor. Headers are limited to leave at least one ordinary row and column.
  Model(int c, int r, int fc, int fr)
      : rows(static_cast<size_t>(std::max(r, 1)), std::vector<std::string>(std::max(c, 1))),
        cols(std::max(c, 1)),
        fixed_rows(std::clamp(fr, 0, std::max(r, 1) - 1)),
        fixed_cols(std::clamp(fc, 0, std::max(c, 1) - 1)) {}
  int RowCount() const { return static_cast<int>(rows.size()); }
  bool Contains(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < RowCount(); }
  // Headers give way so that one ordinary row is left: 3 rows with 2 header rows, cut to 2 rows,
  // keep 1 header row, and later growth does not raise it. New rows come empty with cols cells.
  void SetRowCount(int n) {
    n = std::max(n, 1);
    if (n <= fixed_rows) fixed_rows = n - 1;
    rows.resize(static_cast<size_t>(n), std::vector<std::string>(static_cast<size_t>(cols)));
  }
  void SetColCount(int n) {
    n = std::max(n, 1);
    if (n <= fixed_cols) fixed_cols = n - 1;
    cols = n;
    for (auto& row : rows) row.resize(static_cast<size_t>(n));
  }
  void SetCell(int c, int r, std::string_view text) {
    if (Contains(c, r)) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = std::string(text);
  }
  // Puts one line in each cell from column 0. The row is emptied first, so cells that no line
  // reaches read empty, while an empty line is stored as one blank: "a\r\n\r\nb" in 4 columns
  // gives "a", " ", "b" and "".
  void SetRowLines(int r, std::string_view text) {
    if (!Contains(0, r)) return;
    auto& row = rows[static_cast<size_t>(r)];
    for (auto& cell : row) cell.clear();
    size_t col = 0;
    SplitLines(text, [&](std::string_view line) {
      row[col] = line.empty() ? " " : std::string(line);
      // False ends the splitting once the row is full; without it the next line would be written
      // past the last cell.
      return ++col < row.size();
    });
  }
};

void ExpectSame(const StringGrid& grid, const Model& model, int step) {
  ASSERT_EQ(grid.RowCount(), model.RowCount()) << "step " << step;
  ASSERT_EQ(grid.ColCount(), model.cols) << "step " << step;
  ASSERT_EQ(grid.FixedRows(), model.fixed_rows) << "step " << step;
  ASSERT_EQ(grid.FixedCols(), model.fixed_cols) << "step " << step;
  // One step beyond each edge is read too, where the table must give an empty text: 4 columns are
  // read from -1 to 4.
  for (int r = -1; r <= grid.RowCount(); ++r) {
    for (int c = -1; c <= grid.ColCount(); ++c) {
      const std::string expected = model.Contains(c, r) ? model.rows[r][c] : "";
      ASSERT_EQ(grid.Cell(c, r), expected) << "cell " << c << "," << r << " step " << step;
    }
  }
}

void ExpectSameCell(const StringGrid& grid, const Model& model, int c, int r, int step) {
  const std::string expected = model.Contains(c, r) ? model.rows[r][c] : "";
  ASSERT_EQ(grid.Cell(c, r), expected) << "cell " << c << "," << r << " step " << step;
}

// A whole row read in one go: as it is (a row not yet split is read without
// splitting) or split first.
void ExpectSameRow(const StringGrid& grid, const Model& model, int r, bool split, int step) {
  std::vector<std::string> cells;
  if (split) {
    std::vector<std::string_view> texts;
    grid.RowTexts(r, texts);
    cells.assign(texts.begin(), texts.end());
  } else {
    grid.ForEachCellInRow(r, [&](std::string_view text) { cells.emplace_back(text); });
  }
  // A row outside the table must give no cells at all, not a row of empty ones.
  const std::vector<std::string> expected =
      model.Contains(0, r) ? model.rows[static_cast<size_t>(r)] : std::vector<std::string>();
  ASSERT_EQ(cells, expected) << "row " << r << " step " << step;
}

// Line breaks inside a text stay in a cell that SetCell writes, but divide a record into cells.
// About one text in seven gets up to 1999 bytes more, so lengths vary widely.
std::string RandomText(std::mt19937& rng) {
  static const std::string pieces[] = {"",
                                       "0",
                                       "1.25",
                                       "abc",
                                       "600000",
                                       " ",
                                       "-3.5",
                                       "x\r\ny",
                                       "a\nb\rc",
                                       "\r\n",
                                       "12345678",
                                       "e\n\r\nf",
                                       std::string(300, 'z')};
  std::string text = pieces[rng() % std::size(pieces)];
  if (rng() % 7 == 0) text += std::string(rng() % 2000, 'q');
  return text;
}

TEST(StringGridModel, AgreesWithThePlainModelThroughRandomChanges) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    StringGrid grid(4, 3, 1, 2);
    Model model(4, 3, 1, 2);
    for (int step = 0; step < 400; ++step) {
      const int rows = grid.RowCount(), cols = grid.ColCount();
      // Both run from one before the table to one past it: with 4 columns c is -1 to 4, and a
      // change to a cell outside must be ignored.
      const int c = static_cast<int>(rng() % static_cast<unsigned>(cols + 2)) - 1;
      const int r = static_cast<int>(rng() % static_cast<unsigned>(rows + 2)) - 1;
      const Model before = model;
      const uint64_t changes = grid.Changes();
      switch (rng() % 11) {
        case 0:
        case 1: {
          const std::string text = RandomText(rng);
          grid.SetCell(c, r, text);
          model.SetCell(c, r, text);
          break;
        }
        case 2: {
          // A text that is one of the table's own cells, or a part of it.
          const int c2 = static_cast<int>(rng() % static_cast<unsigned>(cols));
          const int r2 = static_cast<int>(rng() % static_cast<unsigned>(rows));
          std::string_view own = grid.Cell(c2, r2);
          if (!own.empty() && rng() % 2) own = own.substr(1);
          // The view points into the table about to be written, so it may not hold the old text
          // afterwards. The model therefore gets a copy taken before the write.
          const std::string copy(own);
          grid.SetCell(c, r, own);
          model.SetCell(c, r, copy);
          break;
        }
        case 3: {
          const int n = static_cast<int>(rng() % 12);
          grid.SetRowCount(n);
          model.SetRowCount(n);
          break;
        }
        case 4: {
          const int n = static_cast<int>(rng() % 9);
          grid.SetColCount(n);
          model.SetColCount(n);
          break;
        }
        case 5:
          // Row 0 is swapped with itself, and r of -1 or of the row count lies outside; in these
          // cases nothing may change. Any other r trades places with the row above it.
          grid.SwapRows(r, std::max(0, r - 1));
          if (r != std::max(0, r - 1) && model.Contains(0, r)) {
            std::swap(model.rows[static_cast<size_t>(r)], model.rows[static_cast<size_t>(r - 1)]);
          }
          break;
        case 6: {
          const std::string text =
              RandomText(rng) + "\r\n" + RandomText(rng) + "\n\n" + RandomText(rng);
          grid.SetRowLines(r, text);
          model.SetRowLines(r, text);
          break;
        }
        case 7:
          if (rng() % 8 == 0) {
            grid.Clear();
            for (auto& row : model.rows) std::fill(row.begin(), row.end(), "");
          } else {
            grid.ClearRow(r);
            if (model.Contains(0, r)) {
              for (auto& cell : model.rows[static_cast<size_t>(r)]) cell.clear();
            }
          }
          break;
        case 8: {
          // A whole load.
          const int n = 1 + static_cast<int>(rng() % 6), m = 1 + static_cast<int>(rng() % 5);
          // NewCells takes rows before columns, the reverse of the table's constructor.
          StringGrid::NewCells cells(n, m);
          std::vector<std::string> records;
          for (int k = 0; k < n; ++k) {
            records.push_back(RandomText(rng) + "\r\n\r\n" + RandomText(rng) + "\n" +
                              RandomText(rng));
            // A NUL ends a record's text.
            if (rng() % 5 == 0) records.back() += std::string("\r\n\0tail\n", 9);
            cells.AddRecord(records.back());
          }
          grid.Replace(std::move(cells));
          // A load follows the usual rules for both counts, so headers that no longer fit are
          // lowered; SetRowLines then empties each kept row before filling it.
          model.SetRowCount(n);
          model.SetColCount(m);
          for (int k = 0; k < n; ++k) model.SetRowLines(k, records[static_cast<size_t>(k)]);
          break;
        }
        case 9:
          if (rng() % 2 == 0) {
            // A row rewritten from a column on: some cells kept as they are
            // (the old view given back), others shortened, lengthened or
            // emptied -- on rows loaded, partly split or split.
            const int from = static_cast<int>(rng() % static_cast<unsigned>(cols + 1)) - 1;
            // The choices come from one number drawn beforehand, so the calls the grid makes to
            // the callback do not shift the rest of the random run.
            const unsigned salt = static_cast<unsigned>(rng());
            std::vector<std::string> texts;
            bool old_ok = true;
            // For a row outside, the grid must make no call, since the callback indexes the model
            // unchecked. It must also be done with each text before asking for the next: texts
            // grows with every call and may move the strings that earlier views point to.
            grid.RewriteRow(r, from, [&](int col, std::string_view old) -> std::string_view {
              old_ok =
                  old_ok && old == model.rows[static_cast<size_t>(r)][static_cast<size_t>(col)];
              switch ((salt >> (col % 16)) % 5) {
                case 0:
                  texts.emplace_back(old);
                  return old;
                case 1:
                  texts.emplace_back(old.substr(0, old.size() / 2));
                  break;
                case 2:
                  texts.push_back(std::string(old) + (col % 2 ? "1" : "12345678"));
                  break;
                case 3:
                  texts.emplace_back();
                  break;
                default:
                  texts.push_back(std::to_string(col * 1000003));
                  break;
              }
              return texts.back();
            });
            ASSERT_TRUE(old_ok) << "step " << step;
            if (model.Contains(0, r)) {
              auto& cells = model.rows[static_cast<size_t>(r)];
              // texts has one entry for each call, from the first rewritten column on: with from
              // 2, texts[0] belongs to column 2, and from -1 starts at column 0.
              for (int col = std::max(from, 0), k = 0; col < model.cols; ++col, ++k) {
                cells[static_cast<size_t>(col)] = texts[static_cast<size_t>(k)];
              }
            }
            break;
          }
          [[fallthrough]];
        default: {
          // The bytes are reversed, line breaks included: "x\r\ny" becomes "y\n\rx".
          grid.ReverseCell(c, r);
          if (model.Contains(c, r)) {
            auto& cell = model.rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            std::reverse(cell.begin(), cell.end());
          }
          break;
        }
      }
      // A view that compares the change count never misses a change.
      if (model.rows != before.rows || model.cols != before.cols ||
          model.fixed_rows != before.fixed_rows || model.fixed_cols != before.fixed_cols) {
        // This holds in one direction only: a step that leaves the model as it was, such as
        // writing the same text again, may move the count or not.
        ASSERT_NE(grid.Changes(), changes) << "step " << step;
      }
      const uint64_t after_change = grid.Changes();
      if (rng() % 8 == 0) {
        ExpectSame(grid, model, step);
      } else {
        const int cc = static_cast<int>(rng() % static_cast<unsigned>(grid.ColCount() + 1));
        const int rr = static_cast<int>(rng() % static_cast<unsigned>(grid.RowCount() + 1));
        if (rng() % 3 == 0) {
          ExpectSameRow(grid, model, rr, rng() % 2 == 0, step);
        } else {
          ExpectSameCell(grid, model, cc, rr, step);
        }
      }
      // A failed assertion in a helper ends only that helper, so the test has to stop itself here.
      if (HasFatalFailure()) return;
      // Reading, which may split rows, is no change.
      ASSERT_EQ(grid.Changes(), after_change) << "step " << step;
    }
    ExpectSame(grid, model, -1);
    if (HasFatalFailure()) return;
    // A copy is a table of its own.
    StringGrid copy = grid;
    copy.SetCell(0, 0, "changed in the copy");
    // Storage still shared with the copy would show up here as a changed cell (0, 0).
    ExpectSame(grid, model, -1);
  }
}

}  // namespace
}  // namespace kestrin
