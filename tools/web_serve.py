#!/usr/bin/env python3
"""Serves the web build's site on 127.0.0.1 (a free port unless one is given) and prints its
address as the first line; ends on SIGTERM or Ctrl-C."""
import argparse
import functools
import http.server
import signal
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json', '.tsv': 'text/plain', '.txt': 'text/plain'}

    def end_headers(self):
        # Every load asks again; the service worker keeps the offline copy.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A page closed while it still fetched: nothing to report.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('site')
    ap.add_argument('--port', type=int, default=0)
    a = ap.parse_args()
    server = Server(('127.0.0.1', a.port), functools.partial(Handler, directory=a.site))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print('http://127.0.0.1:%d/' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
