# Sourced with the build folder as $1: the environment every Wine process of
# that build runs in. The prefix and the home folder live inside the build.
_kb="$1"
export HOME="$_kb/wine-home"
export WINEPREFIX="$_kb/wine-prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# KESTRIN_DLL_OVERRIDES adds to it (a test that forces Windows' search order).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${KESTRIN_DLL_OVERRIDES:+;$KESTRIN_DLL_OVERRIDES}"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY ftp_proxy all_proxy ALL_PROXY
export no_proxy=127.0.0.1,localhost
# Code page 936 as the ANSI code page, with Chinese file names intact.
if [ -d "$_kb/locale/zh_CN.UTF-8" ]; then
  export LOCPATH="$_kb/locale"
  # The shell itself cannot see LOCPATH and would warn; Wine can.
  export LC_ALL=zh_CN.UTF-8 2>/dev/null
fi
unset _kb
