#!/usr/bin/env bash
# Starts and stops a private nginx on 127.0.0.1 that serves a folder as
# plain static files, for the network tests of the data service client.
#
#   nginx.sh start ROOT STATE_DIR   serve ROOT on a free port; prints the port
#                                   and writes it to STATE_DIR/port
#   nginx.sh stop STATE_DIR         stop the nginx started with STATE_DIR
#                                   (succeeds quietly if none is running)
#
# Everything nginx writes (nginx.conf, nginx.pid, error.log, access.log,
# temp folders) stays in STATE_DIR; the system's nginx setup is not used.
# Each access.log line shows the request's Range header (range="...") and
# conn=CONNECTION/REQUEST_NUMBER, so keep-alive reuse is visible.
# Works as root (workers run as root too) and as an ordinary user.
# Exits non-zero with a message on stderr when something fails.
# NGINX and PYTHON may name other binaries (defaults /usr/sbin/nginx, python3).
set -u

NGINX="${NGINX:-/usr/sbin/nginx}"
PYTHON="${PYTHON:-python3}"

die() {
  echo "nginx.sh: $*" >&2
  exit 1
}

usage() {
  echo "usage: nginx.sh start ROOT STATE_DIR | nginx.sh stop STATE_DIR" >&2
  exit 2
}

# True while the process exists and is not a zombie.
alive() {
  local state
  [ -r "/proc/$1/stat" ] || return 1
  state="$(sed -e 's/^.*) //' -e 's/ .*//' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# True if the process is the nginx master started for this state folder.
ours() {
  local cmdline
  cmdline="$(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null)" || return 1
  case "$cmdline" in
    *nginx*"$2/nginx.conf"*) return 0 ;;
  esac
  return 1
}

# Pid of the running nginx of STATE_DIR, or nothing.
running_pid() {
  local pid
  [ -f "$1/nginx.pid" ] || return 1
  pid="$(tr -dc '0-9' <"$1/nginx.pid" 2>/dev/null)"
  [ -n "$pid" ] || return 1
  alive "$pid" && ours "$pid" "$1" || return 1
  echo "$pid"
}

free_port() {
  "$PYTHON" - <<'EOF'
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
EOF
}

# Waits up to 5 s until the port answers an HTTP request. The probe is an
# OPTIONS request, which nginx refuses with 405 without an error.log line.
wait_http() {
  "$PYTHON" - "$1" <<'EOF'
import socket, sys, time
port = int(sys.argv[1])
deadline = time.monotonic() + 5.0
while time.monotonic() < deadline:
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1.0) as s:
            s.sendall(b"OPTIONS / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n")
            if s.recv(5) == b"HTTP/":
                sys.exit(0)
    except OSError:
        pass
    time.sleep(0.05)
sys.exit(1)
EOF
}

write_conf() {
  local root="$1" state="$2" port="$3" user=""
  if [ "$(id -u)" = 0 ]; then
    user="user $(id -un) $(id -gn);"
  fi
  cat >"$state/nginx.conf.tmp" <<EOF
# Written by nginx.sh for the network tests; rewritten at every start.
daemon on;
master_process on;
worker_processes 1;
$user
pid "$state/nginx.pid";
lock_file "$state/nginx.lock";
error_log "$state/error.log" warn;

events {
    worker_connections 256;
}

http {
    types {
        text/plain txt;
        text/html html htm;
        application/octet-stream bin exe;
    }
    default_type application/octet-stream;

    # The Range header and the connection's request count are logged so a
    # test can see what the client asked for and whether it kept the
    # connection.
    log_format tests '\$remote_addr [\$time_local] "\$request" \$status '
                     '\$body_bytes_sent range="\$http_range" '
                     'conn=\$connection/\$connection_requests';
    access_log "$state/access.log" tests;
    client_body_temp_path "$state/client_body_temp";
    proxy_temp_path "$state/proxy_temp";
    fastcgi_temp_path "$state/fastcgi_temp";
    uwsgi_temp_path "$state/uwsgi_temp";
    scgi_temp_path "$state/scgi_temp";

    sendfile on;
    keepalive_timeout 75s;
    keepalive_requests 1000;

    server {
        listen 127.0.0.1:$port default_server;
        server_name localhost;
        root "$root";
        location / {
        }
    }
}
EOF
  mv -f "$state/nginx.conf.tmp" "$state/nginx.conf"
}

# Paths go into nginx.conf inside double quotes, where these would not survive.
check_path() {
  case "$1" in
    *'"'* | *\\* | *'$'* | *$'\n'*)
      die "unsupported character in path: $1" ;;
  esac
}

cmd_start() {
  local root state pid port rc
  [ -x "$NGINX" ] || die "nginx not found at $NGINX"
  command -v "$PYTHON" >/dev/null 2>&1 || die "$PYTHON not found"
  [ -d "$1" ] || die "root folder does not exist: $1"
  root="$(cd "$1" && pwd -P)" || die "cannot enter root folder: $1"
  mkdir -p "$2" || die "cannot create state folder: $2"
  state="$(cd "$2" && pwd -P)" || die "cannot enter state folder: $2"
  check_path "$root"
  check_path "$state"

  if pid="$(running_pid "$state")"; then
    die "nginx already running for $state (pid $pid); stop it first"
  fi
  rm -f "$state/port" "$state/nginx.pid"

  for _ in 1 2 3 4 5; do
    port="$(free_port)" || die "cannot find a free port"
    write_conf "$root" "$state" "$port" || die "cannot write $state/nginx.conf"
    "$NGINX" -p "$state/" -c "$state/nginx.conf" -e "$state/error.log" \
      </dev/null >"$state/start.log" 2>&1
    rc=$?
    if [ "$rc" != 0 ]; then
      if grep -q "Address already in use" "$state/start.log"; then
        continue
      fi
      cat "$state/start.log" >&2
      die "nginx failed to start (exit $rc); see $state/error.log"
    fi

    # The parent returns once the master is running in the background;
    # the master writes its pid file right after.
    pid=""
    for _ in $(seq 1 100); do
      pid="$(running_pid "$state")" && break
      pid=""
      sleep 0.05
    done
    [ -n "$pid" ] || {
      cat "$state/start.log" >&2
      die "nginx did not come up (no live pid in $state/nginx.pid); see $state/error.log"
    }
    if ! wait_http "$port"; then
      (cmd_stop "$state") >/dev/null 2>&1
      die "nginx (pid $pid) does not answer on 127.0.0.1:$port; see $state/error.log"
    fi
    if ! { echo "$port" >"$state/port.tmp" && mv -f "$state/port.tmp" "$state/port"; }; then
      die "cannot write $state/port"
    fi
    echo "$port"
    return 0
  done
  die "nginx could not bind a free port after 5 attempts; see $state/error.log"
}

cmd_stop() {
  local state pid children all p
  [ -d "$1" ] || return 0
  state="$(cd "$1" && pwd -P)" || die "cannot enter state folder: $1"
  if ! pid="$(running_pid "$state")"; then
    rm -f "$state/nginx.pid" "$state/port"
    return 0
  fi
  children="$(ps -o pid= --ppid "$pid" 2>/dev/null | tr -s ' \n' ' ')"
  kill -TERM "$pid" 2>/dev/null || {
    alive "$pid" && die "cannot signal nginx (pid $pid)"
  }
  for _ in $(seq 1 100); do
    all=gone
    for p in $pid $children; do
      alive "$p" && all=""
    done
    [ -n "$all" ] && break
    sleep 0.05
  done
  if [ -z "$all" ]; then
    for p in $pid $children; do
      alive "$p" && kill -KILL "$p" 2>/dev/null
    done
    die "nginx (pid $pid) did not exit within 5 s of SIGTERM; killed it"
  fi
  rm -f "$state/nginx.pid" "$state/port"
  return 0
}

case "${1:-}" in
  start)
    [ $# = 3 ] || usage
    cmd_start "$2" "$3"
    ;;
  stop)
    [ $# = 2 ] || usage
    cmd_stop "$2"
    ;;
  *)
    usage
    ;;
esac
