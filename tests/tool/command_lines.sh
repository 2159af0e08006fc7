#!/usr/bin/env bash
# The command-line tools follow one convention: --help and -h print the usage
# to standard output and exit 0, changing nothing; an unknown option or a
# missing argument prints the usage to standard error and exits 2.
#   command_lines.sh NATIVE_BUILD WORK_DIR
set -uo pipefail
native="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
failures=0

# expect STATUS STREAM(out|err) TOOL ARGS...
expect() {
  local status="$1" stream="$2"
  shift 2
  "$@" >out.txt 2>err.txt
  local got=$?
  local text
  text="$(cat "$stream.txt")"
  if [ "$got" -ne "$status" ] || [[ "$text" != *usage:* ]]; then
    echo "FAIL: $* exited $got (wanted $status with the usage on std$stream)"
    failures=$((failures + 1))
  fi
}

xqmtool="$native/tools/xqmtool/xqmtool"
gensample="$native/tools/gensample/gensample"
publish="$native/tools/xqmpublish"
service="$native/tools/xqmservice"
for tool in "$xqmtool" "$gensample" "$publish" "$service"; do
  expect 0 out "$tool" --help
  expect 0 out "$tool" -h
  expect 2 err "$tool"
done
expect 2 err "$xqmtool" --bogus
expect 2 err "$xqmtool" dump
expect 2 err "$xqmtool" run --bogus
expect 2 err "$xqmtool" export folder frmZiJin.SG_1 --csv
expect 2 err "$xqmtool" pick long folder
expect 2 err "$xqmtool" watch folder
expect 2 err "$xqmtool" series folder
expect 2 err "$xqmtool" watch folder add
expect 2 err "$xqmtool" watch folder rename 600000
expect 2 err "$gensample" --bogus
expect 2 err "$gensample" folder --stocks
expect 2 err "$gensample" folder --stocks many
expect 2 err "$gensample" folder --colour 3
expect 2 err "$gensample" --market
expect 2 err "$gensample" --market --stocks 10 --days 5
expect 2 err "$gensample" --market folder --stocks 10
expect 2 err "$gensample" --market folder --days 5
expect 2 err "$gensample" --market folder --stocks 10 --days 5 --trades-days
expect 2 err "$gensample" --market folder --stocks 10 --days 5 --from 2026-13-01
expect 2 err "$gensample" --market folder --stocks 10 --days 5 --from 2026-9-1
expect 2 err "$gensample" --market folder --stocks 10 --days 5 --capital-days 5
expect 2 err "$gensample" folder --stocks 10 --trades-days 2
expect 2 err "$publish" keygen only-one
expect 2 err "$publish" publish a b c d -x
expect 2 err "$publish" publish a b c d e --store -x
expect 2 err "$publish" publish a b c d e --stored
expect 2 err "$service" ingest db
expect 2 err "$service" build db
expect 2 err "$service" build db out --date 2026-13-40
expect 2 err "$service" build db out --since 2026-12-01
expect 2 err "$service" daily db day out key
expect 2 err "$service" daily db day out key program --keep many
expect 2 err "$service" publish db
# A folder that does not exist, or holds none of the data files, is refused
# with the tool's own message and nothing on standard output.
#   refused TOOL ARGS...
refused() {
  "$@" >out.txt 2>err.txt </dev/null
  local got=$?
  if [ "$got" -ne 2 ] || [ -s out.txt ] || ! grep -q '^xqmtool: ' err.txt; then
    echo "FAIL: $* exited $got (wanted 2, a message on stderr and no output): $(cat out.txt err.txt)"
    failures=$((failures + 1))
  fi
}
mkdir -p no-data
for folder in no-such-folder no-data; do
  refused "$xqmtool" run "$folder"
  refused "$xqmtool" pick short "$folder"
  refused "$xqmtool" export "$folder" frmZiJin.SG_1
  refused "$xqmtool" grids "$folder"
  refused "$xqmtool" watch "$folder" list
  refused "$xqmtool" series "$folder" 600000
  refused "$xqmtool" screen "$folder" "5日涨幅% > 3"
  refused "$xqmtool" fields "$folder"
done
rmdir no-data
[ ! -e no-data/watchlist.ini ] || echo "FAIL: a refused watch wrote a file"

# Asking for help writes nothing.
[ -z "$(ls -A | grep -v -e '^out.txt$' -e '^err.txt$')" ] || {
  echo "FAIL: the help wrote files: $(ls -A)"
  failures=$((failures + 1))
}
[ "$failures" -eq 0 ] && echo "all command lines as expected"
exit "$failures"
