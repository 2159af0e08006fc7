# Sourced: starts a virtual X display for this shell (Xvfb picks a free
# number and reports it when it is ready), exports DISPLAY and XVFB_PID.
_kfifo="$(mktemp -u)"
mkfifo "$_kfifo"
Xvfb -displayfd 7 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp 7>"$_kfifo" >/dev/null 2>&1 &
XVFB_PID=$!
read -r _knum <"$_kfifo"
rm -f "$_kfifo"
export DISPLAY=":$_knum" XVFB_PID
unset _kfifo _knum
