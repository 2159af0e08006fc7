#!/usr/bin/env bash
# A write that fails is never a success: every command of xqmtool whose
# standard output is a full device, and export's --csv file on one, says
# "xqmtool: cannot write ..." and exits 1.
#   write_failures.sh WORK_DIR SAMPLE_DIR XQMTOOL [ARGS...]
# XQMTOOL with its ARGS is how the tool is started (the Windows build's
# through Wine).
set -uo pipefail
work="$1" sample="$2"
shift 2
tool=("$@")
rm -rf "$work"
mkdir -p "$work"
cp -r "$sample" "$work/folder"
cd "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

code="$(sed -n 2p <("${tool[@]}" export folder frmMain.SG_CODE) | cut -d, -f1)"
[ -n "$code" ] || fail "no code in the sample's code list"
"${tool[@]}" watch folder add "$code" || fail "watch add $code"
printf 'print frmZiJin.SG_1\n' >script.txt
data_file="folder/xqmstockdata_1.bin"

# full ARGS...: the command's standard output is /dev/full.
full() {
  "${tool[@]}" "$@" >/dev/full 2>err.txt </dev/null
  local got=$?
  if [ "$got" -ne 1 ] || ! grep -q '^xqmtool: cannot write' err.txt; then
    fail "$* > /dev/full exited $got: $(head -c 300 err.txt)"
  fi
}
full --help
full dump "$data_file"
full run folder script.txt
full pick short folder
full export folder frmZiJin.SG_1
full grids folder
full watch folder list
full series folder "$code"
full screen folder '5日涨幅% > -1000'
full fields folder

"${tool[@]}" export folder frmZiJin.SG_1 --csv /dev/full >out.txt 2>err.txt
got=$?
if [ "$got" -ne 1 ] || ! grep -q '^xqmtool: cannot write /dev/full' err.txt; then
  fail "export --csv /dev/full exited $got: $(cat err.txt)"
fi

[ "$failures" -eq 0 ] && echo "every failed write said and exited 1"
exit "$failures"
