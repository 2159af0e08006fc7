#!/usr/bin/env python3
"""Runs the README's commands as they stand and checks what they print.

In the README's indented blocks, a line starting with "$ " is a command
(with a here-document, its lines up to the terminator belong to it); the
lines under it are what it prints: "..." stands for any lines, "…" for any
part of a line, and a last line "[exit N]" for its exit status when it is
not 0. "# " lines right before a command are comments. Every other block
line that names xqmtool, gensample, xqmpublish or xqmservice is a synopsis
and must be in that tool's --help, word for word.

The commands run from a folder laid out as the repository after
scripts/run.sh: build/native and build/win are the builds, scripts and tests
the repository's, build/run a fresh sample data set. A block whose commands
name build/win or scripts/serve-demo.sh runs in the Windows part (it needs
the Windows build, Wine and nginx); the others in the native part.

  readme_commands.py native README NATIVE_BUILD WORK_DIR
  readme_commands.py windows README NATIVE_BUILD WORK_DIR WIN_BUILD
"""

import os
import re
import shutil
import subprocess
import sys

TOOLS = ("xqmtool", "gensample", "xqmpublish", "xqmservice")
# The set-up, test and benchmark scripts are what runs this; opening the
# client or the installer needs a person.
NOT_RUN = ("scripts/run.sh", "scripts/test.sh", "scripts/try-installer.sh", "scripts/bench.sh")
TIMEOUT_SECONDS = 300


def blocks_of(readme):
    """The indented blocks: (first line number, lines without the indent)."""
    blocks, current, start = [], [], 0
    in_list = False
    for number, line in enumerate(readme.splitlines(), 1):
        if line.startswith("    ") and not in_list:
            if not current:
                start = number
            current.append(line[4:])
            continue
        if current:
            blocks.append((start, current))
            current = []
        stripped = line.strip()
        if stripped:
            in_list = stripped.startswith(("- ", "* ", "| ")) or (in_list and line.startswith("  "))
    if current:
        blocks.append((start, current))
    return blocks


class Example:
    def __init__(self, line, command):
        self.line, self.command, self.expected = line, command, []


def examples_of(start, lines):
    examples = []
    k = 0
    while k < len(lines):
        text = lines[k]
        if text.startswith("$ "):
            example = Example(start + k, text[2:])
            heredoc = re.search(r"<<\s*'?(\w+)'?", text)
            if heredoc:
                terminator = heredoc.group(1)
                while k + 1 < len(lines):
                    k += 1
                    example.command += "\n" + lines[k]
                    if lines[k] == terminator:
                        break
            examples.append(example)
        elif examples:
            # Lines that a command follows directly and that start with "# "
            # are comments, not output.
            rest = lines[k:]
            run = 0
            while run < len(rest) and rest[run].startswith("# "):
                run += 1
            if run and run < len(rest) and rest[run].startswith("$ "):
                k += run
                continue
            examples[-1].expected.append(text)
        k += 1
    return examples


def matches(expected, actual):
    """Whether the actual lines are the expected ones ("..." any lines, "…"
    any part of a line)."""
    def line_matches(pattern, text):
        parts = [re.escape(part) for part in pattern.split("…")]
        return re.fullmatch(".*".join(parts), text) is not None

    # reach[j]: the first i expected lines can match the first j actual ones.
    reach = [True] + [False] * len(actual)
    for pattern in expected:
        if pattern == "...":
            for j in range(1, len(actual) + 1):
                reach[j] = reach[j] or reach[j - 1]
            continue
        nxt = [False] * (len(actual) + 1)
        for j in range(1, len(actual) + 1):
            nxt[j] = reach[j - 1] and line_matches(pattern, actual[j - 1])
        reach = nxt
    return reach[len(actual)]


def help_text(native, tool):
    path = os.path.join(native, "tools", tool, tool)
    if not os.path.exists(path):
        path = os.path.join(native, "tools", tool)
    out = subprocess.run([path, "--help"], capture_output=True, check=False).stdout
    out = out.decode("utf-8", "replace")
    return " ".join(out.split())


def check_synopsis(native, start, lines, failures):
    helps = {}
    for k, text in enumerate(lines):
        words = text.split()
        if not words:
            continue
        first = re.sub(r"^build/native/tools/(\w+/)?", "", words[0])
        if first in TOOLS:
            tool = first
        elif k == 0:
            return  # a block that names no tool first is no synopsis
        line = " ".join([first] + words[1:]) if first in TOOLS else " ".join(words)
        if tool not in helps:
            helps[tool] = help_text(native, tool)
        if line not in helps[tool]:
            failures.append(f"README:{start + k}: not in {tool} --help: {line}")


def fixture(root, native, win):
    if os.path.exists(root):
        shutil.rmtree(root)
    os.makedirs(os.path.join(root, "build"))
    repository = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    os.symlink(os.path.abspath(native), os.path.join(root, "build", "native"))
    if win:
        os.symlink(os.path.abspath(win), os.path.join(root, "build", "win"))
    for name in ("scripts", "tests"):
        os.symlink(os.path.join(repository, name), os.path.join(root, name))
    run = os.path.join(root, "build", "run")
    subprocess.run([os.path.join(native, "tools", "gensample", "gensample"), run], check=True)
    with open(os.path.join(run, "config.ini"), "wb") as config:
        config.write(b"[Service]\r\nHost=data.lumaro.cn\r\n")


def run_example(root, example, failures):
    if example.command.startswith(NOT_RUN):
        print(f"README:{example.line}: not run here: {example.command}")
        return
    expected = list(example.expected)
    status = 0
    if expected and re.fullmatch(r"\[exit \d+\]", expected[-1]):
        status = int(expected.pop()[6:-1])
    environment = dict(os.environ, KESTRIN_NO_BUILD="1")
    try:
        done = subprocess.run(["bash", "-c", "exec 2>&1\n" + example.command], cwd=root,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              env=environment, timeout=TIMEOUT_SECONDS, check=False)
        output, got = done.stdout.decode("utf-8", "replace"), done.returncode
    except subprocess.TimeoutExpired:
        failures.append(f"README:{example.line}: still running after {TIMEOUT_SECONDS} s")
        return
    actual = [line.rstrip() for line in output.replace("\r\n", "\n").split("\n")]
    while actual and not actual[-1]:
        actual.pop()
    if got != status or not matches(expected, actual):
        shown = "\n    ".join(actual[:40] + (["..."] if len(actual) > 40 else []))
        failures.append(f"README:{example.line}: {example.command.splitlines()[0]}\n"
                        f"  exit {got} (README: {status}); printed:\n    {shown}")
    else:
        print(f"README:{example.line}: as written: {example.command.splitlines()[0]}")


def windows_block(examples):
    return any("build/win" in e.command or "serve-demo.sh" in e.command for e in examples)


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in ("native", "windows"):
        print(__doc__, file=sys.stderr)
        return 2
    part, readme_path, native, work = sys.argv[1:5]
    win = sys.argv[5] if part == "windows" and len(sys.argv) > 5 else None
    if part == "windows" and not win:
        print(__doc__, file=sys.stderr)
        return 2
    with open(readme_path, encoding="utf-8") as readme:
        blocks = blocks_of(readme.read())
    failures = []
    fixture(work, native, win)
    ran = 0
    for start, lines in blocks:
        examples = examples_of(start, lines)
        if not examples:
            if part == "native":
                check_synopsis(native, start, lines, failures)
            continue
        if windows_block(examples) != (part == "windows"):
            continue
        for example in examples:
            run_example(work, example, failures)
            ran += 1
    if part == "windows":
        # Whatever happened, no nginx of the demo is left running.
        subprocess.run(["bash", "scripts/serve-demo.sh", "stop"], cwd=work,
                       capture_output=True, check=False)
    if ran == 0:
        failures.append("the README has no commands for this part")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
