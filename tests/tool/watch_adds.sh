#!/usr/bin/env bash
# Many `xqmtool watch add` at once on one folder: each that says it added
# its stock finds it in watchlist.ini afterwards, each that could not says
# so on standard error with a status that is not 0; nothing is left beside
# the list but its lock file. Natively also: a lock held by another program
# (flock(1)) keeps the tool's add, and the pages' saves of the watchlist and
# of a screen, from writing; each says so and the files stay as they were.
#   watch_adds.sh WORK_DIR SAMPLE_DIR COUNT XQMTOOL [ARGS...]
set -uo pipefail
work="$1" sample="$2" count="$3"
shift 3
tool=("$@")
rm -rf "$work"
mkdir -p "$work/folder"
# The code list is all an add needs.
cp "$sample/xqmband.bin" "$work/folder/"
cd "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mapfile -t codes < <("${tool[@]}" export folder frmMain.SG_CODE | tail -n +2 | cut -d, -f1 |
  head -n "$count")
[ "${#codes[@]}" -eq "$count" ] || fail "the code list has ${#codes[@]} codes, not $count"

pids=()
for k in "${!codes[@]}"; do
  "${tool[@]}" watch folder add "${codes[$k]}" >"out.$k" 2>"err.$k" </dev/null &
  pids[$k]=$!
done
added=0
for k in "${!codes[@]}"; do
  wait "${pids[$k]}"
  status=$?
  if [ "$status" -eq 0 ]; then
    added=$((added + 1))
    grep -qx "[0-9]*=${codes[$k]}"$'\r' folder/watchlist.ini ||
      fail "${codes[$k]} was added but is not on the list"
  elif ! grep -q -e "^xqmtool: " -e "^! message " "err.$k"; then
    fail "${codes[$k]} exited $status without saying why: $(cat "err.$k")"
  fi
done
lines="$(grep -c '=' folder/watchlist.ini)"
[ "$lines" -eq "$added" ] || fail "$added adds succeeded, the list holds $lines stocks"
[ "$added" -gt 0 ] || fail "no add succeeded"
others="$(ls -A folder | grep -v -e '^xqmband.bin$' -e '^watchlist.ini$' -e '^watchlist.ini.lock$')"
[ -z "$others" ] || fail "left in the folder: $others"
[ "$failures" -eq 0 ] && echo "$added of $count adds at once succeeded, each on the list"

# A lock held elsewhere, by flock(1), as a POSIX program holds it.
if [ "${KESTRIN_HELD_LOCKS:-}" = 1 ]; then
  cp "$sample"/*.bin "$sample"/xqmdata.txt folder/ 2>/dev/null
  cp folder/watchlist.ini before.ini
  code="$(tail -n +2 <("${tool[@]}" export folder frmMain.SG_CODE) | cut -d, -f1 |
    grep -vxF -f <(printf '%s\n' "${codes[@]}") | head -n 1)"
  # One holder of both locks; the three tries run at once under it.
  printf 'set frmZiXuan.AddStock %s\n' "$code" >page.script
  printf '%s\n' 'set frmTiaoJian.Text 5日涨幅% > 1' 'set frmTiaoJian.edtName held' \
    'call frmTiaoJian.btnSaveClick' 'get frmTiaoJian.Status' >screen.script
  export tool_line="${tool[*]}" code
  flock folder/watchlist.ini.lock flock folder/screens.ini.lock bash -c '
    $tool_line watch folder add "$code" >held.out 2>held.err &
    $tool_line run folder page.script >page.out 2>&1 &
    $tool_line run folder screen.script >screen.out 2>&1 &
    wait %1; echo $? >held.status; wait'
  status="$(cat held.status)"
  { [ "$status" -eq 1 ] && grep -q '^xqmtool: .*watchlist.ini' held.err; } ||
    fail "watch add under a held lock exited $status: $(cat held.err)"
  grep -q '^! message .*watchlist.ini' page.out ||
    fail "the watchlist page saved under a held lock: $(cat page.out)"
  grep -q '^frmTiaoJian.Status=.*screens.ini' screen.out ||
    fail "the screens page saved under a held lock: $(cat screen.out)"
  cmp -s before.ini folder/watchlist.ini || fail "watchlist.ini changed under a held lock"
  [ ! -e folder/screens.ini ] || fail "screens.ini was written under a held lock"
  [ "$failures" -eq 0 ] && echo "a lock held elsewhere kept every save from writing, and each said so"
fi

exit "$failures"
