#!/usr/bin/env python3
"""Serves the web build's site and prints its address as the first line (a free port unless one
is given); ends on SIGTERM or Ctrl-C. By default only this machine reaches it (127.0.0.1);
--host 0.0.0.0 lets a phone or tablet on the same network in (the offline copy then stays off:
browsers keep one only for https or this machine's own address).

Only plain files inside the site are served (no listings, nothing a link leads out to), each with
its precompressed twin (NAME.br, NAME.gz) when the browser takes that encoding."""
import argparse
import email.utils
import http.server
import json
import os
import signal
import socket
import stat
import sys
import threading
import time
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8', '.json': 'application/json', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.css': 'text/css; charset=utf-8',
    '.png': 'image/png', '.jpg': 'image/jpeg', '.svg': 'image/svg+xml', '.ico': 'image/x-icon',
    '.mp3': 'audio/mpeg', '.wav': 'audio/wav', '.ogg': 'audio/ogg',
    '.txt': 'text/plain; charset=utf-8', '.tsv': 'text/plain; charset=utf-8', '.plist': 'application/xml',
}
# The encodings we keep twins for, in the order we prefer them.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for p in params.split(';'):
            k, _, v = p.strip().partition('=')
            if k == 'q':
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    server_version = 'vellomar-web'
    sys_version = ''

    def setup(self):
        # An idle or half-sent request gives its thread back after this long.
        self.timeout = self.server.idle_timeout
        super().setup()

    def do_GET(self):
        self.serve(body=True)

    def do_HEAD(self):
        self.serve(body=False)

    def serve(self, body):
        self.status, self.sent, self.encoding = 0, 0, ''
        t0 = time.monotonic()
        try:
            self.answer(body)
        finally:
            self.server.note(self, t0)

    def answer(self, body):
        raw = urllib.parse.urlsplit(self.path).path
        try:
            path = urllib.parse.unquote(raw, errors='strict')
        except UnicodeDecodeError:
            return self.fail(400, 'bad path')
        if '\0' in path or not path.startswith('/') or '\\' in path or \
                any(p in ('..', '.') for p in path.split('/')):
            return self.fail(400, 'bad path')
        found = self.server.find(path)
        if found is None:
            return self.fail(404, 'not found')
        full, st = found
        ctype = TYPES.get(os.path.splitext(full)[1].lower(), 'application/octet-stream')
        chosen, twins = None, False
        take = accepted(self.headers.get('Accept-Encoding'))
        for coding, ext in ENCODINGS:
            twin = self.server.open_regular(full + ext)
            if twin is None:
                continue
            twins = True
            if chosen is None and coding in take:
                chosen = (coding, twin)
            else:
                twin[0].close()
        stamp = email.utils.formatdate(st.st_mtime, usegmt=True)
        since = self.headers.get('If-Modified-Since')
        if since and not self.headers.get('If-None-Match'):
            try:
                unchanged = email.utils.parsedate_to_datetime(since).timestamp() >= int(st.st_mtime)
            except (TypeError, ValueError, IndexError, OverflowError):
                unchanged = False
            if unchanged:
                if chosen:
                    chosen[1][0].close()
                self.status = 304
                self.send_response(304)
                self.common_headers(twins)
                self.send_header('Last-Modified', stamp)
                self.end_headers()
                return
        f, fst = chosen[1] if chosen else self.server.open_regular(full) or (None, None)
        if f is None:
            return self.fail(404, 'not found')
        with f:
            self.status = 200
            self.send_response(200)
            self.common_headers(twins)
            self.send_header('Content-Type', ctype)
            self.send_header('Content-Length', str(fst.st_size))
            self.send_header('Last-Modified', stamp)
            if chosen:
                self.encoding = chosen[0]
                self.send_header('Content-Encoding', chosen[0])
            self.end_headers()
            if body:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)
                    self.sent += len(chunk)

    def common_headers(self, varies):
        self.send_header('X-Content-Type-Options', 'nosniff')
        # Every load asks again; the service worker keeps the offline copy.
        self.send_header('Cache-Control', 'no-cache')
        if varies:
            self.send_header('Vary', 'Accept-Encoding')

    def fail(self, code, text):
        self.status = code
        data = (text + '\n').encode()
        self.send_response(code)
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.send_header('Content-Type', 'text/plain; charset=utf-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        if self.command != 'HEAD':
            self.wfile.write(data)

    def send_error(self, code, message=None, explain=None):
        # What the base class refuses itself (a broken request line, a method we do not serve).
        self.close_connection = True
        self.status = code
        data = ((message or self.responses.get(code, ('',))[0]) + '\n').encode()
        try:
            self.send_response(code, message)
            self.send_header('X-Content-Type-Options', 'nosniff')
            self.send_header('Content-Type', 'text/plain; charset=utf-8')
            self.send_header('Content-Length', str(len(data)))
            self.send_header('Connection', 'close')
            self.end_headers()
            if self.command != 'HEAD' and code >= 200 and code not in (204, 304):
                self.wfile.write(data)
        except OSError:
            pass

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    # A burst of a page's requests waits in the kernel, not in SYN retries.
    request_queue_size = 1024

    def __init__(self, address, site, idle_timeout=20.0, log=None):
        self.site = os.path.realpath(site)
        self.idle_timeout = idle_timeout
        self.log = log
        self.log_lock = threading.Lock()
        family = socket.AF_INET6 if ':' in address[0] else socket.AF_INET
        self.address_family = family
        super().__init__(address, Handler)

    def find(self, path):
        """The plain file a request path names inside the site (a folder's index.html), or None."""
        rel = path.lstrip('/')
        full = os.path.join(self.site, rel)
        if path.endswith('/') or rel == '':
            full = os.path.join(full, 'index.html')
        real = os.path.realpath(full)
        if os.path.commonpath([real, self.site]) != self.site:
            return None
        try:
            st = os.stat(real)
        except (OSError, ValueError):
            return None
        if not stat.S_ISREG(st.st_mode):
            return None
        return real, st

    def open_regular(self, full):
        """Opens a plain file inside the site without waiting on it (a FIFO opened for reading waits
        for a writer); None for anything else."""
        real = os.path.realpath(full)
        if os.path.commonpath([real, self.site]) != self.site:
            return None
        try:
            fd = os.open(real, os.O_RDONLY | os.O_NONBLOCK | getattr(os, 'O_CLOEXEC', 0))
        except (OSError, ValueError):
            return None
        st = os.fstat(fd)
        if not stat.S_ISREG(st.st_mode):
            os.close(fd)
            return None
        return os.fdopen(fd, 'rb'), st

    def note(self, handler, t0):
        if not self.log:
            return
        line = json.dumps({'t0': t0, 't1': time.monotonic(), 'path': handler.path, 'status': handler.status,
                           'bytes': handler.sent, 'encoding': handler.encoding,
                           'referer': handler.headers.get('Referer', '')})
        with self.log_lock:
            self.log.write(line + '\n')
            self.log.flush()

    def handle_error(self, request, client_address):
        # A page closed while it still fetched, or a client that went quiet: nothing to report.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError, socket.timeout)):
            super().handle_error(request, client_address)


def lan_addresses():
    """This machine's addresses on its networks, for a phone to type in."""
    out = []
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            # No packet is sent: this only asks which interface a route would use.
            s.connect(('192.0.2.1', 9))
            out.append(s.getsockname()[0])
    except OSError:
        pass
    return [a for a in out if not a.startswith('127.')]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('site')
    ap.add_argument('--port', type=int, default=0)
    ap.add_argument('--host', default='127.0.0.1',
                    help='the address to listen on (127.0.0.1: this machine only; 0.0.0.0: its networks too)')
    ap.add_argument('--timeout', type=float, default=20.0, help='seconds an idle connection is kept')
    ap.add_argument('--log', help='a file to write one JSON line a request to (the tests and the bench)')
    a = ap.parse_args()
    if not os.path.isdir(a.site):
        sys.exit('web_serve: no site folder %s' % a.site)
    log = open(a.log, 'a', encoding='utf-8') if a.log else None
    try:
        server = Server((a.host, a.port), a.site, a.timeout, log)
    except OSError as e:
        sys.exit('web_serve: cannot listen on %s:%d: %s' % (a.host, a.port, e.strerror or e))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    port = server.server_address[1]
    wildcard = a.host in ('0.0.0.0', '::', '')
    shown = '127.0.0.1' if wildcard else a.host
    print('http://%s:%d/' % ('[%s]' % shown if ':' in shown else shown, port), flush=True)
    if wildcard:
        for addr in lan_addresses():
            print('also on this network: http://%s:%d/ (no offline copy there: that needs https)' % (addr, port),
                  flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
