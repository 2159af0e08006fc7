#!/usr/bin/env python3
"""A real market's events from a vendor's day folders to the client's
screens: the engine ingests six trading days with an ex-rights day, a
resumption, a listing, limits in a row on three boards and a Beijing stock,
builds the client's folder, and xqmtool screens it as the client would.

  market_events.py NATIVE_BUILD WORK_DIR [unittest options]
"""

import os
import shutil
import subprocess
import sys
import unittest

BUILD = WORK = ""

DATES = ["2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-07", "2026-12-08"]
BARS_HEAD = "code,name,open,high,low,close,preclose,volume,amount,float_shares\n"

# Each stock's bars: {date index: (name, preclose, close, volume, float)}.
FLAT = (10, 10, 1000, 1000000)


def flat(name, days=range(6)):
    return {d: (name,) + FLAT for d in days}


STOCKS = {
    "600001": flat("浦发银行"),
    # 10送10 on the last day: the reference halves with the shares.
    "600002": {**{d: ("平安银行", 20, 20, 1000, 1000000) for d in range(5)},
               5: ("XR平安银行", 10, 10.2, 2000, 2000000)},
    # Suspended for three days, then up 5%.
    "600003": {0: ("万科",) + FLAT, 1: ("万科",) + FLAT, 5: ("万科", 10, 10.5, 1000, 1000000)},
    # Listed on the last day, 44% above its issue price.
    "600004": {5: ("N星辰", 10, 14.4, 5000000, 25000000)},
    # At the upper limit twice: 10% on the main board, 30% in Beijing, 5%
    # with the risk warning.
    "600005": {**flat("贵州茅台", range(4)), 4: ("贵州茅台", 10, 11, 1000, 1000000),
               5: ("贵州茅台", 11, 12.1, 1000, 1000000)},
    "920001": flat("北交甲"),
    "920002": {**flat("北交乙", range(4)), 4: ("北交乙", 10, 13, 1000, 1000000),
               5: ("北交乙", 13, 16.9, 1000, 1000000)},
    "600006": {**flat("*ST海鸥", range(4)), 4: ("*ST海鸥", 10, 10.5, 1000, 1000000),
               5: ("*ST海鸥", 10.5, 11.03, 1000, 1000000)},
    # 10% is no limit on ChiNext.
    "300001": {**flat("创业甲", range(5)), 5: ("创业甲", 10, 11, 1000, 1000000)},
}


def tool(*path):
    return os.path.join(BUILD, "tools", *path)


def run(*args):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, timeout=120,
                          check=False)


def write_market(root):
    folders = []
    for d, date in enumerate(DATES):
        folder = os.path.join(root, date)
        os.makedirs(folder)
        rows = []
        for code, bars in sorted(STOCKS.items()):
            if d not in bars:
                continue
            name, preclose, close, volume, floating = bars[d]
            low, high = min(preclose, close), max(preclose, close)
            rows.append("%s,%s,%s,%s,%s,%s,%s,%d,%d,%d\n" % (
                code, name, preclose, high, low, close, preclose, volume, volume * close, floating))
        with open(os.path.join(folder, "bars.csv"), "w", encoding="utf-8") as out:
            out.write(BARS_HEAD + "".join(rows))
        if d == 0:
            # Every stock listed long ago, but the new one on its day.
            with open(os.path.join(folder, "stocks.csv"), "w", encoding="utf-8") as out:
                out.write("code,list_date,total_shares\n" + "".join(
                    "%s,%s,%d\n" % (code, "2010-01-04", 3000000)
                    for code in sorted(STOCKS) if code != "600004"))
        if d == 5:
            with open(os.path.join(folder, "stocks.csv"), "w", encoding="utf-8") as out:
                out.write("code,list_date,total_shares\n" + "".join(
                    "%s,%s,%d\n" % (code, DATES[5] if code == "600004" else "2010-01-04",
                                    40000000 if code == "600004" else 3000000)
                    for code in sorted(STOCKS)))
        folders.append(folder)
    return folders


def codes(output):
    """The codes of a screen's CSV (its header line first)."""
    return sorted(line.split(",")[1] for line in output.splitlines()[1:] if line.strip(","))


class MarketEvents(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        days = write_market(os.path.join(WORK, "market"))
        cls.db = os.path.join(WORK, "history.db")
        got = run(tool("xqmservice"), "ingest", cls.db, *days)
        assert got.returncode == 0, got.stderr
        cls.out = os.path.join(WORK, "out")
        got = run(tool("xqmservice"), "build", cls.db, cls.out)
        assert got.returncode == 0, got.stderr

    def screen(self, text):
        got = run(tool("xqmtool", "xqmtool"), "screen", self.out, text)
        self.assertEqual(got.returncode, 0, got.stderr)
        return codes(got.stdout)

    def test_the_beijing_market_is_its_own(self):
        self.assertEqual(self.screen("市场 = 北A"), ["920001", "920002"])
        self.assertEqual(self.screen("板别 = 北交所"), ["920001", "920002"])

    def test_the_days_return_is_right_on_ex_rights_resumption_and_listing_days(self):
        self.assertEqual(self.screen("涨幅% > 1"),
                         ["300001", "600002", "600003", "600004", "600005", "600006", "920002"])
        got = run(tool("xqmtool", "xqmtool"), "screen", self.out, "涨幅% > 1")
        returns = {line.split(",")[1]: line.split(",")[3] for line in got.stdout.splitlines()[1:]}
        self.assertEqual(returns["600002"], "2.00")  # not 10.20 against 20.00
        self.assertEqual(returns["600003"], "5.00")
        self.assertEqual(returns["600004"], "44.00")

    def test_limits_in_a_row_on_every_board(self):
        self.assertEqual(self.screen("连板 >= 2"), ["600005", "600006", "920002"])
        self.assertEqual(self.screen("涨停 = 1"), ["600005", "600006", "920002"])

    def test_the_chart_reads_prices_adjusted_to_the_day(self):
        got = run(tool("xqmtool", "xqmtool"), "series", self.out, "600002")
        self.assertEqual(got.returncode, 0, got.stderr)
        closes = [line.split(",")[10] for line in got.stdout.splitlines()[1:]]
        self.assertEqual(closes[-6:], ["10.00"] * 5 + ["10.20"])

    def test_a_code_outside_the_markets_table_is_refused(self):
        folder = os.path.join(WORK, "bad", "2026-12-09")
        os.makedirs(folder)
        with open(os.path.join(folder, "bars.csv"), "w", encoding="utf-8") as out:
            out.write(BARS_HEAD + "".join("%s,甲,10,10,10,10,10,1000,10000,1000000\n" % code
                                          for code in sorted(STOCKS)) +
                      "999999,上证指数,10,10,10,10,10,1000,10000,1000000\n")
        got = run(tool("xqmservice"), "ingest", self.db, folder)
        self.assertEqual(got.returncode, 1)
        self.assertIn("bars.csv:11: code: not a share's code", got.stderr)


if __name__ == "__main__":
    BUILD, WORK = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
