#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 that can be told to misbehave.

It serves the data service's static files (update/xqmdata.txt,
update/xqmdata.bin, ...) from a folder like a plain web server, but a "mode"
chosen at run time decides how requests are answered, so the client's
downloads can be tested against dropped, cut, stalled or malformed answers.

Usage:
    fault_server.py --root DIR --port-file FILE [--port N]

Binds 127.0.0.1 (any free port unless --port is given), writes the port
number and a newline to FILE (atomically) once it listens, and serves until
SIGTERM or SIGINT, then exits 0. One thread per connection. Nothing is
printed except errors, on stderr.

Control requests (never logged, always answered "Connection: close"):
    GET /__mode                   current mode name (parameter, if any, in
                                  the X-Mode-Param header)
    GET /__mode/NAME              switch mode, parameter back to its default
    GET /__mode/NAME/NUMBER       switch mode with a parameter
    GET /__requests               the last 50 request heads received, raw
                                  (request line + headers, each head ends
                                  with its blank line)
    GET /__requests/clear         empty that log

Modes (the mode stays until changed; HEAD gets the headers GET would get):
    normal               200 with Content-Length; "Range: bytes=N-", "N-M"
                         and "-N" give 206 with Content-Range, 416 if N is
                         past the end; keep-alive as HTTP/1.1 wants it
    close_no_length      200, no Content-Length, no chunking, body, close
    silent               read the request, never answer; close when the
                         client does or after 60 s
    refuse_after_accept  accept, send FIN at once, answer nothing
    reset_mid [N]        full headers, N body bytes (default half), then RST
    truncate_mid [N]     full headers, N body bytes (default half), then FIN
    ignore_range         like normal, but always 200 with the whole file
    oversize [N]         HEAD as normal; GET sends the body plus N bytes of
                         'A' (default 1000), Content-Length counts them
    zero                 200 with Content-Length: 0 for any path
    trickle [P]          like normal, body in P-byte pieces (default 512)
                         20 ms apart
    html404              404 with a small HTML page for any path
    slow_headers [MS]    wait MS milliseconds (default 5000), then as normal
    silent_get           HEAD as normal; a GET is read and never answered
    stall_head           HEAD as normal; a GET gets the full headers, then
                         silence without closing
    stall_mid [N]        HEAD as normal; a GET gets the full headers and N
                         body bytes (default half), then silence without
                         closing
    huge_length [N]      HEAD and GET announce a Content-Length of N bytes
                         (default 10 GiB); a GET then sends the file and
                         closes

In the modes that serve files a missing file gets an ordinary 404 page.
In reset_mid and truncate_mid HEAD is answered as in normal mode.
The silences last until the client closes the connection, or 60 s.
In refuse_after_accept a control request is still recognised if its first
bytes arrive within 200 ms of the connection; clients setting the mode
should retry if the connection is dropped.
"""

import argparse
import collections
import email.utils
import fcntl
import math
import os
import re
import select
import signal
import socket
import struct
import sys
import termios
import threading
import time
import traceback
import urllib.parse

MODES = {
    # name: default parameter (None: the mode takes none)
    "normal": None,
    "close_no_length": None,
    "silent": None,
    "refuse_after_accept": None,
    "reset_mid": None,  # default: half of the body
    "truncate_mid": None,  # default: half of the body
    "ignore_range": None,
    "oversize": 1000,
    "zero": None,
    "trickle": 512,
    "html404": None,
    "slow_headers": 5000,
    "silent_get": None,
    "stall_head": None,
    "stall_mid": None,  # default: half of the body
    "huge_length": 10 * 1024 ** 3,
}

CONTENT_TYPES = {
    ".txt": "text/plain",
    ".htm": "text/html",
    ".html": "text/html",
}

NOT_FOUND_PAGE = (b"<html><head><title>404 Not Found</title></head>"
                  b"<body>not found</body></html>")

MAX_HEAD = 64 * 1024
IDLE_TIMEOUT = 75.0  # wait for the next request on a kept connection
SEND_TIMEOUT = 60.0  # a client that stops reading is given up after this
SILENT_HOLD = 60.0
LINGER = 5.0  # after our FIN, how long to wait for the client's
TRICKLE_PAUSE = 0.02
CONTROL_PEEK = 0.2
LOG_SIZE = 50

stopping = threading.Event()


class State:
    """The current mode and the request log, shared by all connections."""

    def __init__(self):
        self._lock = threading.Lock()
        self._mode = "normal"
        self._param = None
        self._log = collections.deque(maxlen=LOG_SIZE)

    def mode(self):
        with self._lock:
            return self._mode, self._param

    def set_mode(self, name, param):
        with self._lock:
            self._mode = name
            self._param = param

    def log(self, head):
        with self._lock:
            self._log.append(head)

    def requests(self):
        with self._lock:
            return b"".join(self._log)

    def clear(self):
        with self._lock:
            self._log.clear()


class BadRequest(Exception):
    def __init__(self, status, reason):
        super().__init__(reason)
        self.status = status
        self.reason = reason


class Request:
    def __init__(self, raw):
        self.raw = raw
        text = raw.decode("latin-1")
        lines = [line.rstrip("\r") for line in text.split("\n")]
        while lines and lines[-1] == "":
            lines.pop()
        if not lines:
            raise BadRequest(400, "Bad Request")
        parts = lines[0].split()
        if len(parts) != 3 or not parts[2].startswith("HTTP/"):
            raise BadRequest(400, "Bad Request")
        self.method, self.target, self.version = parts
        self.headers = []
        for line in lines[1:]:
            name, colon, value = line.partition(":")
            if colon and name.strip():
                self.headers.append((name.strip().lower(), value.strip()))

    def header(self, name):
        value = None
        for key, val in self.headers:
            if key == name:
                value = val
        return value

    def connection_tokens(self):
        tokens = set()
        for key, val in self.headers:
            if key == "connection":
                tokens.update(t.strip().lower() for t in val.split(","))
        return tokens

    def wants_keep_alive(self):
        tokens = self.connection_tokens()
        if "close" in tokens:
            return False
        if self.version == "HTTP/1.0":
            return "keep-alive" in tokens
        return True

    def path(self):
        target = self.target
        if target.startswith(("http://", "https://")):
            target = urllib.parse.urlsplit(target).path or "/"
        return target.split("?", 1)[0].split("#", 1)[0]


class Reader:
    """Reads request heads (and skips request bodies) from one connection."""

    def __init__(self, conn):
        self.conn = conn
        self.buf = b""

    def read_head(self):
        """The next raw head, or None when the client closed the connection."""
        while True:
            while self.buf[:1] in (b"\r", b"\n") and self.buf:
                self.buf = self.buf[1:]
            end = _head_end(self.buf)
            if end >= 0:
                head, self.buf = self.buf[:end], self.buf[end:]
                return head
            if len(self.buf) > MAX_HEAD:
                raise BadRequest(431, "Request Header Fields Too Large")
            chunk = self.conn.recv(65536)
            if not chunk:
                return None
            self.buf += chunk

    def skip_body(self, request):
        if request.header("transfer-encoding") is not None:
            raise BadRequest(501, "Not Implemented")
        length = request.header("content-length")
        if length is None:
            return
        if not re.fullmatch(r"[0-9]+", length):
            raise BadRequest(400, "Bad Request")
        left = int(length)
        take = min(left, len(self.buf))
        self.buf = self.buf[take:]
        left -= take
        while left > 0:
            chunk = self.conn.recv(min(left, 65536))
            if not chunk:
                raise ConnectionResetError("client went away in the body")
            left -= len(chunk)


def _head_end(buf):
    ends = []
    crlf = buf.find(b"\r\n\r\n")
    if crlf >= 0:
        ends.append(crlf + 4)
    lf = buf.find(b"\n\n")
    if lf >= 0:
        ends.append(lf + 2)
    return min(ends) if ends else -1


def _http_date(when=None):
    return email.utils.formatdate(when, usegmt=True)


def _head(status, reason, headers):
    lines = ["HTTP/1.1 %d %s" % (status, reason)]
    lines.append("Server: fault_server")
    lines.append("Date: " + _http_date())
    lines.extend("%s: %s" % item for item in headers)
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")


def _connection_header(keep):
    return ("Connection", "keep-alive" if keep else "close")


def _parse_range(value, size):
    """(start, end) inclusive, "unsatisfiable", or None to ignore the header."""
    match = re.fullmatch(r"\s*bytes\s*=\s*([0-9]*)\s*-\s*([0-9]*)\s*", value,
                         re.IGNORECASE)
    if not match:
        return None
    first, last = match.groups()
    if first == "":
        if last == "":
            return None
        count = int(last)
        if count == 0 or size == 0:
            return "unsatisfiable"
        return max(0, size - count), size - 1
    start = int(first)
    end = size - 1
    if last != "":
        end = int(last)
        if end < start:
            return None
        end = min(end, size - 1)
    if start >= size:
        return "unsatisfiable"
    return start, end


def _readable(conn, timeout):
    poller = select.poll()
    poller.register(conn.fileno(), select.POLLIN | select.POLLHUP | select.POLLERR)
    return bool(poller.poll(max(0, math.ceil(timeout * 1000))))


def _finish(conn):
    """Sends FIN, then discards what the client still sends until it closes.

    Reading until the client's FIN keeps the close from turning into a
    reset when the client sent more than we read.
    """
    try:
        conn.shutdown(socket.SHUT_WR)
    except OSError:
        return
    deadline = time.monotonic() + LINGER
    try:
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            conn.settimeout(left)
            if not conn.recv(65536):
                return
    except OSError:
        return


def _reset(conn):
    """Waits (briefly) until what was sent is acknowledged, then sends RST."""
    deadline = time.monotonic() + 2.0
    while time.monotonic() < deadline:
        try:
            raw = fcntl.ioctl(conn.fileno(), termios.TIOCOUTQ, b"\0\0\0\0")
            if struct.unpack("i", raw)[0] == 0:
                break
        except OSError:
            stopping.wait(0.05)
            break
        if stopping.wait(0.005):
            break
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    conn.close()


class Server:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.state = State()
        self._conns = set()
        self._lock = threading.Lock()

    # -- connections ---------------------------------------------------

    def start_connection(self, conn):
        thread = threading.Thread(target=self._run, args=(conn,), daemon=True)
        with self._lock:
            self._conns.add((conn, thread))
        thread.start()

    def stop_connections(self, wait):
        with self._lock:
            conns = list(self._conns)
        for conn, _ in conns:
            try:
                conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        deadline = time.monotonic() + wait
        for _, thread in conns:
            thread.join(max(0, deadline - time.monotonic()))

    def _run(self, conn):
        entry = (conn, threading.current_thread())
        try:
            self._serve_connection(conn)
        except OSError:
            pass  # the client went away (or we closed the socket on exit)
        except Exception:
            traceback.print_exc(file=sys.stderr)
        finally:
            try:
                conn.close()
            except OSError:
                pass
            with self._lock:
                self._conns.discard(entry)

    def _serve_connection(self, conn):
        conn.settimeout(IDLE_TIMEOUT)
        mode, _ = self.state.mode()
        if mode == "refuse_after_accept" and not _control_coming(conn):
            self._refuse(conn)
            return
        reader = Reader(conn)
        while not stopping.is_set():
            conn.settimeout(IDLE_TIMEOUT)
            try:
                raw = reader.read_head()
                if raw is None:
                    return
                request = Request(raw)
                if self._is_control(request):
                    reader.skip_body(request)
                    self._control(conn, request)
                    _finish(conn)
                    return
                self.state.log(raw)
                reader.skip_body(request)
            except BadRequest as error:
                body = ("%d %s\n" % (error.status, error.reason)).encode()
                conn.settimeout(SEND_TIMEOUT)
                conn.sendall(_head(error.status, error.reason, [
                    ("Content-Type", "text/plain"),
                    ("Content-Length", str(len(body))),
                    _connection_header(False)]) + body)
                _finish(conn)
                return
            conn.settimeout(SEND_TIMEOUT)
            mode, param = self.state.mode()
            if not self._answer(conn, reader, request, mode, param):
                return

    def _refuse(self, conn):
        # FIN first, without reading; whatever the client sends afterwards
        # is drained so the close stays a FIN.
        try:
            conn.shutdown(socket.SHUT_WR)
        except OSError:
            return
        data = b""
        deadline = time.monotonic() + 2.0
        while len(data) <= MAX_HEAD:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            conn.settimeout(left)
            try:
                chunk = conn.recv(65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
        end = _head_end(data.lstrip(b"\r\n"))
        if end >= 0:
            self.state.log(data.lstrip(b"\r\n")[:end])

    # -- control requests ----------------------------------------------

    @staticmethod
    def _is_control(request):
        path = request.path()
        return path in ("/__mode", "/__requests") or path.startswith(
            ("/__mode/", "/__requests/"))

    def _control(self, conn, request):
        path = request.path()
        status, reason, extra = 200, "OK", []
        if path == "/__mode":
            mode, param = self.state.mode()
            body = mode + "\n"
            if param is not None:
                extra.append(("X-Mode-Param", str(param)))
        elif path.startswith("/__mode/"):
            parts = path[len("/__mode/"):].split("/")
            name = parts[0]
            text = parts[1] if len(parts) > 1 else ""
            if len(parts) > 2 and any(parts[2:]):
                status, reason, body = 400, "Bad Request", "bad mode path\n"
            elif name not in MODES:
                status, reason, body = 400, "Bad Request", "unknown mode: %s\n" % name
            elif text and not re.fullmatch(r"[0-9]{1,12}", text):
                status, reason, body = 400, "Bad Request", "bad parameter: %s\n" % text
            else:
                self.state.set_mode(name, int(text) if text else None)
                body = "ok\n"
        elif path == "/__requests":
            body = self.state.requests().decode("latin-1")
        elif path == "/__requests/clear":
            self.state.clear()
            body = "ok\n"
        else:
            status, reason, body = 404, "Not Found", "no such control request\n"
        data = body.encode("latin-1")
        head = _head(status, reason, [
            ("Content-Type", "text/plain"),
            ("Content-Length", str(len(data))),
            ("Cache-Control", "no-store"),
        ] + extra + [_connection_header(False)])
        conn.sendall(head if request.method == "HEAD" else head + data)

    # -- ordinary requests ---------------------------------------------

    def _answer(self, conn, reader, request, mode, param):
        """Answers one request; False when the connection is done."""
        if mode == "silent" or (mode == "silent_get" and request.method == "GET"):
            self._silent(conn)
            return False
        if mode == "refuse_after_accept":
            # A connection kept from before the switch: drop it unanswered.
            _finish(conn)
            return False
        if mode == "slow_headers":
            delay = MODES[mode] if param is None else param
            if not _pause(conn, delay / 1000.0):
                return False

        keep = request.wants_keep_alive() and mode != "close_no_length"
        head_only = request.method == "HEAD"

        if request.method not in ("GET", "HEAD"):
            body = b"method not allowed\n"
            conn.sendall(_head(405, "Method Not Allowed", [
                ("Allow", "GET, HEAD"),
                ("Content-Type", "text/plain"),
                ("Content-Length", str(len(body))),
                _connection_header(keep)]) + body)
            return self._after(conn, keep)

        if mode == "html404":
            self._not_found(conn, head_only, keep)
            return self._after(conn, keep)

        if mode == "zero":
            conn.sendall(_head(200, "OK", [
                ("Content-Type", "application/octet-stream"),
                ("Content-Length", "0"),
                _connection_header(keep)]))
            return self._after(conn, keep)

        found = self._file(request.path())
        if found is None:
            self._not_found(conn, head_only, keep)
            return self._after(conn, keep)
        data, mtime, content_type = found
        size = len(data)
        common = [("Content-Type", content_type),
                  ("Last-Modified", _http_date(mtime))]

        if mode == "close_no_length":
            head = _head(200, "OK", common + [_connection_header(False)])
            conn.sendall(head if head_only else head + data)
            _finish(conn)
            return False

        wanted = None
        range_header = request.header("range")
        if range_header is not None and mode != "ignore_range":
            wanted = _parse_range(range_header, size)
        if wanted == "unsatisfiable":
            body = b"<html><body>range not satisfiable</body></html>"
            conn.sendall(_head(416, "Requested Range Not Satisfiable", [
                ("Content-Type", "text/html"),
                ("Content-Range", "bytes */%d" % size),
                ("Content-Length", str(len(body))),
                _connection_header(keep)]) + (b"" if head_only else body))
            return self._after(conn, keep)

        headers = list(common)
        if mode != "ignore_range":
            headers.append(("Accept-Ranges", "bytes"))
        if wanted is None:
            status, reason, body = 200, "OK", data
        else:
            start, end = wanted
            status, reason, body = 206, "Partial Content", data[start:end + 1]
            headers.append(("Content-Range", "bytes %d-%d/%d" % (start, end, size)))

        if mode == "huge_length":
            announced = MODES[mode] if param is None else param
            head = _head(status, reason, headers + [
                ("Content-Length", str(announced)), _connection_header(False)])
            conn.sendall(head if head_only else head + body)
            _finish(conn)
            return False

        if mode == "oversize" and not head_only:
            extra = MODES[mode] if param is None else param
            body = body + b"A" * extra

        headers += [("Content-Length", str(len(body))), _connection_header(keep)]
        head = _head(status, reason, headers)

        if head_only:
            conn.sendall(head)
            return self._after(conn, keep)

        if mode in ("stall_head", "stall_mid"):
            count = 0
            if mode == "stall_mid":
                count = len(body) // 2 if param is None else min(param, len(body))
            conn.sendall(head + body[:count])
            self._silent(conn)
            return False

        if mode in ("reset_mid", "truncate_mid"):
            count = len(body) // 2 if param is None else min(param, len(body))
            conn.sendall(head + body[:count])
            if mode == "reset_mid":
                _reset(conn)
            else:
                _finish(conn)
            return False

        if mode == "trickle":
            piece = param if param else MODES[mode]
            conn.sendall(head)
            for offset in range(0, len(body), piece):
                if offset and stopping.wait(TRICKLE_PAUSE):
                    return False
                conn.sendall(body[offset:offset + piece])
            return self._after(conn, keep)

        conn.sendall(head + body)
        return self._after(conn, keep)

    @staticmethod
    def _after(conn, keep):
        if not keep:
            _finish(conn)
        return keep

    @staticmethod
    def _not_found(conn, head_only, keep):
        head = _head(404, "Not Found", [
            ("Content-Type", "text/html"),
            ("Content-Length", str(len(NOT_FOUND_PAGE))),
            _connection_header(keep)])
        conn.sendall(head if head_only else head + NOT_FOUND_PAGE)

    @staticmethod
    def _silent(conn):
        deadline = time.monotonic() + SILENT_HOLD
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            conn.settimeout(left)
            try:
                if not conn.recv(65536):
                    return
            except TimeoutError:
                return

    def _file(self, path):
        """(bytes, mtime, content type) of the file for a URL path, or None."""
        if not path.startswith("/") or ".." in path:
            return None
        try:
            name = urllib.parse.unquote(path, errors="strict")
        except UnicodeError:
            return None
        if ".." in name or "\0" in name or "\\" in name:
            return None
        full = os.path.realpath(os.path.join(self.root, name.lstrip("/")))
        if full == self.root or os.path.commonpath([self.root, full]) != self.root:
            return None
        try:
            if not os.path.isfile(full):
                return None
            with open(full, "rb") as handle:
                data = handle.read()
                mtime = os.fstat(handle.fileno()).st_mtime
        except (OSError, ValueError):
            return None
        ext = os.path.splitext(full)[1].lower()
        return data, mtime, CONTENT_TYPES.get(ext, "application/octet-stream")


def _control_coming(conn):
    """Looks (without reading) whether a control request is arriving."""
    prefixes = (b"GET /__mode", b"GET /__requests")
    deadline = time.monotonic() + CONTROL_PEEK
    while True:
        left = deadline - time.monotonic()
        if left <= 0 or not _readable(conn, left):
            return False
        try:
            data = conn.recv(64, socket.MSG_PEEK)
        except OSError:
            return False
        if not data:
            return False
        if any(data.startswith(p) for p in prefixes):
            return True
        if not any(p.startswith(data) for p in prefixes):
            return False
        time.sleep(0.005)  # only a part of the request line is here yet


def _pause(conn, seconds):
    """Waits; False if the client closed the connection meanwhile."""
    deadline = time.monotonic() + seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return True
        if not _readable(conn, left):
            continue
        if stopping.is_set():
            return False
        try:
            data = conn.recv(1, socket.MSG_PEEK)
        except OSError:
            return False
        if not data:
            return False
        # The client sent more (pipelining); just sleep out the rest.
        return not stopping.wait(max(0, deadline - time.monotonic()))


def _write_port_file(path, port):
    tmp = "%s.%d.tmp" % (path, os.getpid())
    with open(tmp, "w") as handle:
        handle.write("%d\n" % port)
        handle.flush()
        os.fsync(handle.fileno())
    os.replace(tmp, path)


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Scriptable HTTP fault server on 127.0.0.1.")
    parser.add_argument("--root", required=True, help="folder to serve")
    parser.add_argument("--port-file", required=True,
                        help="file that receives the bound port")
    parser.add_argument("--port", type=int, default=0,
                        help="port to bind (default: any free one)")
    args = parser.parse_args(argv)

    if not os.path.isdir(args.root):
        print("fault_server: not a folder: %s" % args.root, file=sys.stderr)
        return 1

    server = Server(args.root)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", args.port))
        listener.listen(128)
        port = listener.getsockname()[1]
        _write_port_file(args.port_file, port)
    except OSError as error:
        print("fault_server: %s" % error, file=sys.stderr)
        listener.close()
        return 1

    def on_signal(signum, frame):
        stopping.set()

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)

    listener.settimeout(0.2)
    try:
        while not stopping.is_set():
            try:
                conn, _ = listener.accept()
            except TimeoutError:
                continue
            except InterruptedError:
                continue
            except OSError as error:
                if stopping.is_set():
                    break
                print("fault_server: accept: %s" % error, file=sys.stderr)
                time.sleep(0.1)
                continue
            if stopping.is_set():
                conn.close()
                break
            server.start_connection(conn)
    finally:
        listener.close()
        server.stop_connections(wait=3.0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
