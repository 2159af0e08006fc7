#!/usr/bin/env python3
"""The data service's engine as an operator runs it, with what a sloppy
vendor delivers and what a careless operator types: whatever is refused
leaves the history byte for byte as it was, and the output folders too; what
is published is one whole day, however the run ends.

  engine_commands.py NATIVE_BUILD WORK_DIR [unittest options]

NATIVE_BUILD holds tools/xqmservice, tools/xqmpublish and
tests/xqmservice_cut (the engine with a hook that ends it before its Nth
rename, KESTRIN_CUT_AT=N).
"""

import datetime
import hashlib
import os
import resource
import shutil
import signal
import sqlite3
import stat
import struct
import subprocess
import sys
import threading
import unittest
import zlib

BUILD = WORK = ""
CUT_STATUS = 86  # the hook's exit status

BARS_HEAD = "code,name,open,high,low,close,preclose,volume,amount,float_shares\n"
FLOW_HEAD = "code,buy_elg,sell_elg,buy_lg,sell_lg,buy_md,sell_md,buy_sm,sell_sm\n"
NAMES = ["浦发银行", "平安银行", "万科", "恒瑞医药", "贵州茅台", "中国平安", "招商银行", "五粮液",
         "格力电器", "美的集团"]


def tool(name):
    return os.path.join(BUILD, "tools", name)


def run(*args, env=None, limits=None, timeout=120):
    def preexec():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        for kind, value in (limits or {}).items():
            resource.setrlimit(kind, (value, value))
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, env=env,
                          preexec_fn=preexec, timeout=timeout, check=False)


def bar_row(k, close=10.5, name=None):
    code = "%06d" % (600000 + k)
    return "%s,%s,10,11,9.9,%s,10,1000,10500,1000000\n" % (code, name or NAMES[k % len(NAMES)],
                                                          close)


def write_day(root, date, stocks=10, bars=None, files=None, sectors=True):
    """A day's folder of `stocks` stocks (or the bars.csv text given)."""
    folder = os.path.join(root, date)
    os.makedirs(folder, exist_ok=True)
    texts = {
        "bars.csv": bars if bars is not None else BARS_HEAD + "".join(
            bar_row(k) for k in range(stocks)),
        "moneyflow.csv": FLOW_HEAD + "".join(
            "%06d,1,2,3,4,5,6,7,8\n" % (600000 + k) for k in range(stocks)),
    }
    if sectors:
        texts["sectors.csv"] = "code,kind,sector\n" + "".join(
            "%06d,%s,%s\n" % (600000 + k, "行业", "银行" if k % 2 else "医药")
            for k in range(stocks))
    texts.update(files or {})
    for name, text in texts.items():
        if text is None:
            continue
        with open(os.path.join(folder, name), "wb") as out:
            out.write(text.encode("utf-8") if isinstance(text, str) else text)
    return folder


def dump(db):
    connection = sqlite3.connect(db)
    connection.text_factory = lambda text: text.decode("utf-8", "backslashreplace")
    try:
        return "\n".join(connection.iterdump())
    finally:
        connection.close()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def tree(folder):
    """Every file under a folder, by its relative path, with its bytes."""
    files = {}
    for base, dirs, names in os.walk(folder):
        dirs.sort()
        for name in names:
            path = os.path.join(base, name)
            files[os.path.relpath(path, folder)] = read(path)
    return files


def package_date(path, whole):
    """The date of a package that is whole: its seal, signature, footer and
    manifest in place, and every file's stream unpacking to its size (and,
    in a whole package, to its digest)."""
    data = read(path)
    assert data[-16:-8] == b"KSTNSIG1", path
    signed = struct.unpack("<Q", data[-8:])[0]
    assert signed == len(data) - 16 - 64, path
    footer = data[signed - 24:signed]
    assert footer[:8] == b"KSTNMAN1", path
    offset, size = struct.unpack("<QQ", footer[8:])
    manifest = data[offset:offset + size].decode("ascii").splitlines()
    assert manifest[0] == "kestrin-data-package 1", path
    date = manifest[1].split(" ", 1)[1]
    files = [line.split(" ") for line in manifest[2:]]
    assert files, path
    for fields in files:
        start, stored = int(fields[2]), int(fields[3])
        unpacked = zlib.decompress(data[start:start + stored])
        if fields[5] == "deflate":
            assert len(unpacked) == int(fields[6]), path
            if whole:
                assert hashlib.sha256(unpacked).hexdigest() == fields[4], path
        else:
            assert fields[5] == "vcdiff" and len(unpacked) == int(fields[6]), path
    return date


def served_date(out):
    """The one date a client reading OUT/update sees, every package agreeing."""
    update = os.path.join(out, "update")
    text = read(os.path.join(update, "xqmdata.txt")).decode("ascii")
    assert text.startswith("stockdatas=") and text.endswith("=stockdatae\r\n"), text
    date = text[len("stockdatas="):-len("=stockdatae\r\n")]
    assert read(os.path.join(update, "xqmdata.bin")) == read(os.path.join(update, "xqmdata.exe"))
    assert package_date(os.path.join(update, "xqmdata.bin"), True) == date
    for name in os.listdir(os.path.join(update, "diff")):
        assert package_date(os.path.join(update, "diff", name), False) == date, name
    return date


class Engine(unittest.TestCase):
    """A history of two days (10 stocks) and a key, made once."""

    @classmethod
    def setUpClass(cls):
        cls.root = os.path.join(WORK, "engine")
        shutil.rmtree(cls.root, ignore_errors=True)
        os.makedirs(cls.root)
        cls.market = os.path.join(cls.root, "market")
        for date in ("2026-12-01", "2026-12-02", "2026-12-03"):
            write_day(cls.market, date)
        cls.base = os.path.join(cls.root, "base.db")
        got = run(tool("xqmservice"), "ingest", cls.base, os.path.join(cls.market, "2026-12-01"),
                  os.path.join(cls.market, "2026-12-02"))
        assert got.returncode == 0, got.stderr
        cls.key = os.path.join(cls.root, "key.pem")
        got = run(tool("xqmpublish"), "keygen", cls.key, os.path.join(cls.root, "key.pub"))
        assert got.returncode == 0, got.stderr
        cls.program = os.path.join(cls.root, "program.exe")
        with open(cls.program, "wb") as f:
            f.write(b"MZ a program of ours\n")
        cls.count = 0

    def case_folder(self):
        Engine.count += 1
        folder = os.path.join(self.root, "case-%d" % Engine.count)
        os.makedirs(folder)
        return folder

    def history(self, folder):
        db = os.path.join(folder, "history.db")
        shutil.copyfile(self.base, db)
        return db

    def assertRefused(self, got, message):
        self.assertEqual(got.returncode, 1, got.stdout + got.stderr)
        self.assertIn(message, got.stderr)
        self.assertEqual(got.stdout, "")

    def test_what_cannot_be_right_is_refused_and_the_history_stays(self):
        long_line = BARS_HEAD + "600000," + "名" * 30000 + ",10,11,9.9,10.5,10,1,1,1\n"
        cases = [
            # name, the day's date, its files (bars.csv's text, or more), the message
            ("a stray quote in sectors.csv", "2026-12-03",
             {"sectors.csv": "code,kind,sector\n600000,行业,银行\"x\n600001,行业,银行\n"},
             "sectors.csv:2: a double quote inside a field that is not quoted"),
            ("a stray quote in a name in the last column", "2026-12-03",
             {"bars.csv": "code,open,high,low,close,preclose,volume,amount,float_shares,name\n" +
              "".join("%06d,10,11,9.9,10.5,10,1000,10500,1000000,%s\n" %
                      (600000 + k, 'A"恒瑞传动' if k == 0 else NAMES[k]) for k in range(10))},
             "bars.csv:2: a double quote inside a field that is not quoted"),
            ("a quote never closed", "2026-12-03",
             {"bars.csv": BARS_HEAD + bar_row(0) + bar_row(1, name='"乙') +
              "".join(bar_row(k) for k in range(2, 10))},
             "bars.csv:3: the file ends inside the quoted field that begins here"),
            ("a date after tomorrow", "2062-12-01", {},
             "2062-12-01: a date after tomorrow"),
            ("a header alone", "2026-12-03", {"bars.csv": BARS_HEAD},
             "bars.csv holds no row"),
            ("a file cut at a row's end", "2026-12-03",
             {"bars.csv": BARS_HEAD + bar_row(0)},
             "2026-12-03: 1 stocks, fewer than half of the 10 of 2026-12-02"),
            ("a file cut in a row", "2026-12-03",
             {"bars.csv": BARS_HEAD + "".join(bar_row(k) for k in range(9)) + "600009,万科,10,1"},
             "bars.csv:11: low: missing"),
            ("a line break in a name", "2026-12-03",
             {"bars.csv": BARS_HEAD + bar_row(0, name='"恒瑞\r\n医药"') +
              "".join(bar_row(k) for k in range(1, 10))},
             "bars.csv:2: name: a control character in a name"),
            ("a NUL in a name", "2026-12-03",
             {"bars.csv": BARS_HEAD + bar_row(0, name="恒瑞\0医药") +
              "".join(bar_row(k) for k in range(1, 10))},
             "bars.csv:2: name: a control character in a name"),
            ("a line break in a sector", "2026-12-03",
             {"sectors.csv": "code,kind,sector\n600000,行业,\"银\r\n行\"\n"},
             "sectors.csv:2: sector: a control character in a name"),
            ("a volume written 1,000", "2026-12-03",
             {"bars.csv": BARS_HEAD + "600000,万科,10,11,9.9,10.5,10,1,000,10500,1000000\n" +
              "".join(bar_row(k) for k in range(1, 10))},
             "bars.csv:2: 11 fields, where the header names 10"),
            ("a volume too large to be finite", "2026-12-03",
             {"bars.csv": BARS_HEAD + "600000,万科,10,11,9.9,10.5,10,1e400,10500,1000000\n" +
              "".join(bar_row(k) for k in range(1, 10))},
             "bars.csv:2: volume: not a finite number"),
            ("a subnormal preclose", "2026-12-03",
             {"bars.csv": BARS_HEAD + "600000,万科,10,11,9.9,10.5,1e-320,1000,10500,1000000\n" +
              "".join(bar_row(k) for k in range(1, 10))},
             "bars.csv:2: preclose: a price must be at least 0.01 and below 100000"),
            ("a price of 0", "2026-12-03",
             {"bars.csv": BARS_HEAD + "".join(bar_row(k) for k in range(9)) +
              "600009,万科,10,11,9.9,0,10,1000,10500,1000000\n"},
             "bars.csv:11: close: a price must be at least 0.01"),
            ("a line of 90 KB", "2026-12-03", {"bars.csv": long_line},
             "bars.csv:2: a line longer than 65536 bytes"),
        ]
        for name, date, files, message in cases:
            with self.subTest(name):
                folder = self.case_folder()
                db = self.history(folder)
                before, before_dump = read(db), dump(db)
                day = write_day(os.path.join(folder, "market"), date, files=files)
                got = run(tool("xqmservice"), "ingest", db, day)
                self.assertRefused(got, message)
                self.assertEqual(read(db), before)
                self.assertEqual(dump(db), before_dump)
                # daily refuses it as well, and publishes nothing.
                out = os.path.join(folder, "out")
                got = run(tool("xqmservice"), "daily", db, day, out, self.key, self.program)
                self.assertRefused(got, message)
                self.assertEqual(read(db), before)
                self.assertFalse(os.path.exists(out))

    @unittest.skipIf(os.environ.get("KESTRIN_SANITIZED"),
                     "a sanitized build reserves more address space than the bound")
    def test_a_line_of_gigabytes_is_refused_in_bounded_memory(self):
        folder = self.case_folder()
        db = self.history(folder)
        before = read(db)
        day = write_day(os.path.join(folder, "market"), "2026-12-03", bars="")
        with open(os.path.join(day, "bars.csv"), "wb") as f:
            f.write(BARS_HEAD.encode())
            f.write(b"600000," + b"x" * (256 << 20) + b"\n")
        # A quarter of the line's size is all the process may have.
        got = run(tool("xqmservice"), "ingest", db, day, limits={resource.RLIMIT_AS: 64 << 20})
        self.assertRefused(got, "bars.csv:2: a line longer than 65536 bytes")
        self.assertEqual(read(db), before)

    def test_what_one_command_is_given_is_checked_whole_before_anything_is_stored(self):
        cases = [
            ("a bad day after a good one", ["2026-12-03", "2026-12-04"],
             {"2026-12-04": {"bars.csv": BARS_HEAD + bar_row(0, close="x")}},
             "bars.csv:2: close: not a number"),
            ("the same date twice", ["2026-12-03", "2026-12-03"], {},
             "2026-12-03: given twice in one command"),
            ("a small day after a good one", ["2026-12-03", "2026-12-04"],
             {"2026-12-04": {"bars.csv": BARS_HEAD + bar_row(0)}},
             "2026-12-04: 1 stocks, fewer than half of the 10 of 2026-12-03"),
        ]
        for name, dates, files, message in cases:
            with self.subTest(name):
                folder = self.case_folder()
                db = self.history(folder)
                before, before_dump = read(db), dump(db)
                days = []
                for k, date in enumerate(dates):
                    root = os.path.join(folder, "market%d" % k)
                    days.append(write_day(root, date, files=files.get(date)))
                got = run(tool("xqmservice"), "ingest", db, *days)
                self.assertRefused(got, message)
                self.assertEqual(read(db), before)
                self.assertEqual(dump(db), before_dump)

    def test_a_small_day_is_taken_when_the_operator_says_so(self):
        folder = self.case_folder()
        db = self.history(folder)
        day = write_day(os.path.join(folder, "market"), "2026-12-03",
                        bars=BARS_HEAD + bar_row(0) + bar_row(1) + bar_row(2) + bar_row(3))
        got = run(tool("xqmservice"), "ingest", db, day, "--allow-small-day")
        self.assertEqual(got.returncode, 0, got.stderr)
        # Half of the day before is not a small day.
        day = write_day(os.path.join(folder, "market"), "2026-12-04",
                        bars=BARS_HEAD + "".join(bar_row(k) for k in range(2)))
        self.assertEqual(run(tool("xqmservice"), "ingest", db, day).returncode, 0)
        connection = sqlite3.connect(db)
        counts = connection.execute(
            "SELECT date, count(*) FROM bars GROUP BY date ORDER BY date").fetchall()
        connection.close()
        self.assertEqual(counts, [("2026-12-01", 10), ("2026-12-02", 10), ("2026-12-03", 4),
                                  ("2026-12-04", 2)])

    def test_tomorrow_is_taken_and_the_day_after_is_not(self):
        # The machine's date may be behind the exchange's by a day at most.
        today = datetime.date.today()
        for offset, status in ((1, 0), (2, 1)):
            with self.subTest(offset):
                folder = self.case_folder()
                db = self.history(folder)
                date = (today + datetime.timedelta(days=offset)).isoformat()
                day = write_day(os.path.join(folder, "market"), date)
                got = run(tool("xqmservice"), "ingest", db, day)
                self.assertEqual(got.returncode, status, got.stderr)

    def test_what_cannot_be_said_fails(self):
        folder = self.case_folder()
        db = self.history(folder)
        with open("/dev/full", "w") as full:
            got = subprocess.run([tool("xqmservice"), "ingest", db,
                                  os.path.join(self.market, "2026-12-03")],
                                 stdout=full, stderr=subprocess.PIPE, text=True, check=False)
        self.assertEqual(got.returncode, 1)
        self.assertIn("xqmservice: cannot write standard output", got.stderr)

    def test_a_database_that_keeps_nothing_is_refused(self):
        day = os.path.join(self.market, "2026-12-03")
        for db in ("", ":memory:"):
            with self.subTest(db):
                got = run(tool("xqmservice"), "ingest", db, day)
                self.assertRefused(got, "is no database file's path")

    def test_a_mistaken_date_is_dropped_and_the_real_days_are_published_again(self):
        folder = self.case_folder()
        db = self.history(folder)
        out = os.path.join(folder, "out")
        got = run(tool("xqmservice"), "daily", db, os.path.join(self.market, "2026-12-02"), out,
                  self.key, self.program)
        self.assertEqual(got.returncode, 0, got.stderr)
        # A day of a far date in the history, as an earlier engine took it,
        # built and published.
        connection = sqlite3.connect(db)
        connection.execute("INSERT INTO days VALUES ('2062-12-01')")
        connection.execute("INSERT INTO bars SELECT '2062-12-01', code, name, open, high, low, "
                           "close, preclose, volume, amount, float_shares FROM bars "
                           "WHERE date = '2026-12-02'")
        connection.execute("UPDATE stocks SET bars = bars + 1 WHERE code IN "
                           "(SELECT code FROM bars WHERE date = '2062-12-01')")
        connection.commit()
        connection.close()
        self.assertEqual(run(tool("xqmservice"), "build", db, os.path.join(out, "data"))
                         .returncode, 0)
        self.assertEqual(run(tool("xqmpublish"), "publish", os.path.join(out, "data"),
                             "2062-12-01", self.key, self.program, out).returncode, 0)
        self.assertEqual(served_date(out), "2062-12-01")
        # The next real day is refused, saying how to mend the history.
        day = os.path.join(self.market, "2026-12-03")
        before = read(db)
        got = run(tool("xqmservice"), "daily", db, day, out, self.key, self.program)
        self.assertRefused(got, "the history holds 2062-12-01, after 2026-12-03")
        self.assertIn("xqmservice drop %s 2062-12-01" % db, got.stderr)
        self.assertEqual(read(db), before)
        self.assertEqual(served_date(out), "2062-12-01")
        # Dropped, the history is the one that never had it.
        got = run(tool("xqmservice"), "drop", db, "2062-12-01")
        self.assertEqual(got.returncode, 0, got.stderr)
        self.assertEqual(got.stdout, "dropped 2062-12-01: 10 bars, 0 money flows\n")
        self.assertEqual(dump(db), dump(self.base))
        got = run(tool("xqmservice"), "drop", db, "2062-12-01")
        self.assertRefused(got, "the history holds no day 2062-12-01")
        # The next daily publishes the real day, and keeps no trace of the
        # mistaken one for its differences.
        got = run(tool("xqmservice"), "daily", db, day, out, self.key, self.program)
        self.assertEqual(got.returncode, 0, got.stderr)
        self.assertEqual(served_date(out), "2026-12-03")
        self.assertEqual(sorted(os.listdir(os.path.join(out, "update", "diff"))),
                         ["2026-12-02.bin"])
        self.assertEqual(sorted(os.listdir(os.path.join(out, "history"))),
                         ["2026-12-02", "2026-12-03"])

    def test_a_drop_takes_the_day_whole_and_a_first_bar_with_it(self):
        folder = self.case_folder()
        db = os.path.join(folder, "history.db")
        only_first = os.path.join(folder, "first.db")
        market = os.path.join(folder, "market")
        first = write_day(market, "2026-12-01", stocks=4)
        # The next day lists a stock more, and other sectors.
        second = write_day(market, "2026-12-02", stocks=5,
                           files={"sectors.csv": "code,kind,sector\n600004,概念,芯片\n"})
        for path, days in ((db, [first, second]), (only_first, [first])):
            got = run(tool("xqmservice"), "ingest", path, *days)
            self.assertEqual(got.returncode, 0, got.stderr)
        got = run(tool("xqmservice"), "drop", db, "2026-12-02")
        self.assertEqual(got.stdout, "dropped 2026-12-02: 5 bars, 5 money flows, sectors\n")
        self.assertEqual(dump(db), dump(only_first))

    def test_build_and_daily_write_only_into_folders_they_made(self):
        folder = self.case_folder()
        db = self.history(folder)
        program_folder = os.path.join(folder, "client")
        os.makedirs(program_folder)
        for name in ("watchlist.ini", "screens.ini", "config.ini"):
            with open(os.path.join(program_folder, name), "w") as f:
                f.write("[a user's file]\n")
        empty = os.path.join(folder, "empty")
        os.makedirs(empty)
        a_file = os.path.join(folder, "a-file")
        with open(a_file, "w") as f:
            f.write("an operator's notes\n")
        link = os.path.join(folder, "link")
        os.symlink(program_folder, link)
        before = {path: tree(path) if os.path.isdir(path) else read(path)
                  for path in (program_folder, empty, a_file)}
        for target, message in ((program_folder, "is a folder the engine did not make"),
                                (empty, "is a folder the engine did not make"),
                                (a_file, "is not a folder"), (link, "is a link")):
            with self.subTest(target):
                got = run(tool("xqmservice"), "build", db, target)
                self.assertRefused(got, message)
                got = run(tool("xqmservice"), "daily", db, os.path.join(self.market, "2026-12-03"),
                          target, self.key, self.program)
                self.assertRefused(got, message)
        for path, was in before.items():
            self.assertEqual(tree(path) if os.path.isdir(path) else read(path), was, path)
        self.assertEqual(sorted(os.listdir(folder)), sorted(
            ["history.db", "client", "empty", "a-file", "link"]))
        # A trailing separator names the same folder, made and then rebuilt.
        out = os.path.join(folder, "data")
        for given in (out + "/", out, out + "//"):
            with self.subTest(given):
                got = run(tool("xqmservice"), "build", db, given)
                self.assertEqual(got.returncode, 0, got.stderr)
                self.assertEqual(read(os.path.join(out, "xqmdata.txt")), b"2026-12-02\r\n")
        self.assertEqual(sorted(name for name in os.listdir(folder) if name.startswith("data")),
                         ["data"])

    def test_what_a_cut_build_left_goes_with_the_next_build(self):
        folder = self.case_folder()
        db = self.history(folder)
        out = os.path.join(folder, "data")
        self.assertEqual(run(tool("xqmservice"), "build", db, out).returncode, 0)
        first = tree(out)
        cut = os.path.join(BUILD, "tests", "xqmservice_cut")
        env = dict(os.environ, KESTRIN_CUT_AT="1")
        got = run(cut, "build", db, out, env=env)
        self.assertEqual(got.returncode, CUT_STATUS, got.stderr)
        # Cut at its rename: the old folder in place, the new one beside it.
        self.assertEqual(tree(out), first)
        left = [name for name in os.listdir(folder) if name.startswith("data")]
        self.assertEqual(len(left), 2)
        got = run(tool("xqmservice"), "build", db, out)
        self.assertEqual(got.returncode, 0, got.stderr)
        self.assertEqual([name for name in os.listdir(folder) if name.startswith("data")],
                         ["data"])

    def test_keygen_makes_a_new_file_only_its_owner_reads(self):
        folder = self.case_folder()
        key, pub = os.path.join(folder, "key.pem"), os.path.join(folder, "key.pub")
        self.assertEqual(run(tool("xqmpublish"), "keygen", key, pub).returncode, 0)
        self.assertEqual(stat.S_IMODE(os.stat(key).st_mode), 0o600)
        # A file there already, kept as it was; a link, not followed.
        there = os.path.join(folder, "there.pem")
        with open(there, "w") as f:
            f.write("an operator's file\n")
        os.chmod(there, 0o644)
        target = os.path.join(folder, "target")
        with open(target, "w") as f:
            f.write("what the link points at\n")
        os.symlink(target, os.path.join(folder, "link.pem"))
        for path in (there, os.path.join(folder, "link.pem"), key):
            with self.subTest(path):
                before = read(path)
                got = run(tool("xqmpublish"), "keygen", path, os.path.join(folder, "other.pub"))
                self.assertRefused(got, "is there already")
                self.assertEqual(read(path), before)
        self.assertEqual(read(target), b"what the link points at\n")
        self.assertEqual(stat.S_IMODE(os.stat(there).st_mode), 0o644)
        self.assertFalse(os.path.exists(os.path.join(folder, "other.pub")))

    def test_a_key_others_can_read_signs_nothing(self):
        folder = self.case_folder()
        db = self.history(folder)
        before = read(db)
        key = os.path.join(folder, "key.pem")
        shutil.copyfile(self.key, key)
        os.chmod(key, 0o644)
        out = os.path.join(folder, "out")
        day = os.path.join(self.market, "2026-12-03")
        got = run(tool("xqmservice"), "daily", db, day, out, key, self.program)
        self.assertRefused(got, "can be read by others (mode 0644)")
        self.assertIn("chmod 600 " + key, got.stderr)
        self.assertEqual(read(db), before)
        self.assertFalse(os.path.exists(out))
        os.makedirs(os.path.join(folder, "data"))
        got = run(tool("xqmpublish"), "publish", os.path.join(folder, "data"), "2026-12-03", key,
                  self.program, out)
        self.assertRefused(got, "can be read by others")
        self.assertFalse(os.path.exists(out))

    def test_a_build_reading_never_holds_up_an_ingest(self):
        folder = self.case_folder()
        db = self.history(folder)
        # A reader in the middle of its read, as a build is.
        reader = sqlite3.connect(db, isolation_level=None)
        reader.execute("BEGIN")
        self.assertEqual(reader.execute("SELECT count(*) FROM bars").fetchone()[0], 20)
        got = run(tool("xqmservice"), "ingest", db, os.path.join(self.market, "2026-12-03"),
                  timeout=8)
        self.assertEqual(got.returncode, 0, got.stderr)
        # It still reads what it began with.
        self.assertEqual(reader.execute("SELECT count(*) FROM bars").fetchone()[0], 20)
        reader.execute("COMMIT")
        self.assertEqual(reader.execute("SELECT count(*) FROM bars").fetchone()[0], 30)
        reader.close()

    def test_a_cut_at_every_rename_of_daily_leaves_one_whole_day_served(self):
        folder = self.case_folder()
        first = os.path.join(folder, "first")
        os.makedirs(first)
        db = self.history(first)
        out = os.path.join(first, "out")
        got = run(tool("xqmservice"), "daily", db, os.path.join(self.market, "2026-12-02"), out,
                  self.key, self.program)
        self.assertEqual(got.returncode, 0, got.stderr)
        cut = os.path.join(BUILD, "tests", "xqmservice_cut")
        day = os.path.join(self.market, "2026-12-03")
        at = 0
        while True:
            at += 1
            self.assertLess(at, 50)
            work = os.path.join(folder, "cut-%d" % at)
            shutil.copytree(first, work, symlinks=True)
            work_db, work_out = os.path.join(work, "history.db"), os.path.join(work, "out")
            got = run(cut, "daily", work_db, day, work_out, self.key, self.program,
                      env=dict(os.environ, KESTRIN_CUT_AT=str(at)))
            if got.returncode == 0:
                self.assertEqual(served_date(work_out), "2026-12-03")
                break
            with self.subTest(at):
                self.assertEqual(got.returncode, CUT_STATUS, got.stderr)
                self.assertIn(served_date(work_out), ("2026-12-02", "2026-12-03"))
                # The next run mends it: the new day served, nothing left over.
                got = run(tool("xqmservice"), "daily", work_db, day, work_out, self.key,
                          self.program)
                self.assertEqual(got.returncode, 0, got.stderr)
                self.assertEqual(served_date(work_out), "2026-12-03")
                left = [path for path in tree(work)
                        if "new-" in path or "old-" in path or path.endswith(".part")]
                self.assertEqual(left, [])
        # Every rename was tried: the data folder's, the kept day's and the
        # served tree's.
        self.assertGreaterEqual(at, 4)

    def test_a_full_disk_leaves_the_day_served_whole(self):
        folder = self.case_folder()
        db = os.path.join(folder, "history.db")
        out = os.path.join(folder, "out")
        # A program of the size of ours, so that a package is far larger
        # than any data file.
        program = os.path.join(folder, "program.exe")
        with open(program, "wb") as f:
            f.write(b"MZ" + bytes(range(256)) * 800)
        for date in ("2026-12-01", "2026-12-02"):
            got = run(tool("xqmservice"), "daily", db, os.path.join(self.market, date), out,
                      self.key, program)
            self.assertEqual(got.returncode, 0, got.stderr)
        served = tree(os.path.join(out, "update"))
        data = os.path.join(folder, "data")
        self.assertEqual(run(tool("xqmservice"), "build", db, data).returncode, 0)
        # The disk fills between the size of a differential package and that
        # of the whole one.
        whole, diff = len(served["xqmdata.bin"]), len(served["diff/2026-12-01.bin"])
        self.assertLess(diff, whole)
        got = run(tool("xqmpublish"), "publish", data, "2026-12-03", self.key, program, out,
                  limits={resource.RLIMIT_FSIZE: (whole + diff) // 2})
        self.assertRefused(got, "cannot write")
        self.assertEqual(tree(os.path.join(out, "update")), served)
        self.assertEqual([path for path in tree(folder) if "new-" in path or "old-" in path], [])

if __name__ == "__main__":
    BUILD, WORK = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
