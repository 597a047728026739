#!/usr/bin/env python3
"""The local server of the web build: plain files inside the site only, a clear 400 for a bad path,
precompressed twins that decode to the file, idle connections let go, a burst of connections kept."""

import gzip
import http.client
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, '..', '..', 'tools')
sys.path.insert(0, TOOLS)
import web_serve  # noqa: E402

try:
    import brotli
except ImportError:
    brotli = None

PROGRAM = bytes(range(256)) * 64


def site_fixture(root):
    os.makedirs(os.path.join(root, 'assets', 'sub'))
    os.makedirs(os.path.join(root, 'empty'))
    with open(os.path.join(root, 'index.html'), 'w') as f:
        f.write('<!doctype html>the page')
    with open(os.path.join(root, 'assets', 'sub', 'index.html'), 'w') as f:
        f.write('a folder\'s page')
    with open(os.path.join(root, 'assets', 'a b.txt'), 'w') as f:
        f.write('spaced')
    with open(os.path.join(root, 'vellomar.wasm'), 'wb') as f:
        f.write(PROGRAM)
    with open(os.path.join(root, 'vellomar.wasm.gz'), 'wb') as f:
        f.write(gzip.compress(PROGRAM))
    if brotli:
        with open(os.path.join(root, 'vellomar.wasm.br'), 'wb') as f:
            f.write(brotli.compress(PROGRAM))
    os.mkfifo(os.path.join(root, 'pipe.txt'))
    os.symlink(os.path.join(root, 'index.html'), os.path.join(root, 'inside.html'))


class ServerCase(unittest.TestCase):
    timeout = 20.0

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix='vellomar-serve-')
        cls.site = os.path.join(cls.dir, 'site')
        site_fixture(cls.site)
        with open(os.path.join(cls.dir, 'secret.txt'), 'w') as f:
            f.write('not the site\'s')
        os.symlink(os.path.join(cls.dir, 'secret.txt'), os.path.join(cls.site, 'out.txt'))
        os.symlink(cls.dir, os.path.join(cls.site, 'up'))
        cls.server = web_serve.Server(('127.0.0.1', 0), cls.site, cls.timeout)
        cls.errors = []
        # What the server would print as a traceback (a client that left is not one).
        cls.server.handle_error = lambda *a: None if isinstance(sys.exc_info()[1], ConnectionError) \
            else cls.errors.append(sys.exc_info()[1])
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()
        cls.port = cls.server.server_address[1]

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.dir)

    def setUp(self):
        del self.errors[:]

    def tearDown(self):
        self.assertEqual(self.errors, [], 'the server raised while answering')

    def get(self, path, headers=None, conn=None):
        c = conn or http.client.HTTPConnection('127.0.0.1', self.port, timeout=5)
        c.request('GET', path, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        if not conn:
            c.close()
        return r, body

    def raw(self, request):
        """Sends bytes as they are (http.client refuses what a hostile client may send)."""
        with socket.create_connection(('127.0.0.1', self.port), timeout=5) as s:
            s.sendall(request)
            data = b''
            while b'\r\n\r\n' not in data:
                chunk = s.recv(4096)
                if not chunk:
                    break
                data += chunk
        return data


class Files(ServerCase):
    def test_plain_files_over_one_kept_connection(self):
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=5)
        for path, body in (('/', b'<!doctype html>the page'), ('/assets/a%20b.txt', b'spaced'),
                           ('/assets/sub/', b'a folder\'s page'), ('/inside.html', b'<!doctype html>the page')):
            r, got = self.get(path, conn=c)
            self.assertEqual((r.status, got), (200, body), path)
            self.assertEqual(r.version, 11)
            self.assertEqual(r.getheader('X-Content-Type-Options'), 'nosniff')
        c.close()

    def test_nothing_outside_the_site_nor_what_is_not_a_plain_file(self):
        for path in ('/out.txt', '/up/secret.txt', '/pipe.txt', '/empty/', '/assets/', '/empty', '/missing.png'):
            r, body = self.get(path)
            self.assertEqual(r.status, 404, path)
            self.assertNotIn(b'not the site', body)
            self.assertNotIn(b'<a href', body)
            self.assertEqual(r.getheader('X-Content-Type-Options'), 'nosniff')

    def test_a_bad_path_is_a_clear_400(self):
        for request in (b'GET /a\x00b HTTP/1.1\r\nHost: x\r\n\r\n', b'GET /index.html%00.png HTTP/1.1\r\nHost: x\r\n\r\n',
                        b'GET /../secret.txt HTTP/1.1\r\nHost: x\r\n\r\n',
                        b'GET /%2e%2e/secret.txt HTTP/1.1\r\nHost: x\r\n\r\n',
                        b'GET /%ff%fe HTTP/1.1\r\nHost: x\r\n\r\n', b'GET index.html HTTP/1.1\r\nHost: x\r\n\r\n',
                        b'GET /assets\\..\\..\\secret.txt HTTP/1.1\r\nHost: x\r\n\r\n'):
            head = self.raw(request)
            self.assertRegex(head, rb'^HTTP/1\.1 400 ', request)
            self.assertIn(b'X-Content-Type-Options: nosniff', head)

    def test_twins_decode_to_the_file(self):
        cases = [('gzip, deflate, br', 'br' if brotli else 'gzip'), ('gzip', 'gzip'), ('br;q=0, gzip', 'gzip'),
                 ('', None), ('identity', None), ('gzip;q=0', None)]
        for accept, coding in cases:
            r, body = self.get('/vellomar.wasm', {'Accept-Encoding': accept})
            self.assertEqual(r.status, 200)
            self.assertEqual(r.getheader('Content-Encoding'), coding, accept)
            self.assertEqual(r.getheader('Vary'), 'Accept-Encoding')
            self.assertEqual(r.getheader('Content-Type'), 'application/wasm')
            self.assertEqual(int(r.getheader('Content-Length')), len(body))
            plain = {'gzip': gzip.decompress, 'br': brotli and brotli.decompress, None: bytes}[coding](body)
            self.assertEqual(plain, PROGRAM, accept)
        r, _ = self.get('/index.html', {'Accept-Encoding': 'gzip, br'})
        self.assertIsNone(r.getheader('Content-Encoding'))
        self.assertIsNone(r.getheader('Vary'))


class Load(ServerCase):
    timeout = 0.5

    def test_idle_and_half_sent_requests_are_let_go(self):
        before = threading.active_count()
        socks = []
        for i in range(60):
            s = socket.create_connection(('127.0.0.1', self.port), timeout=10)
            if i % 2:
                s.sendall(b'GET /index.html HTTP/1.1\r\nHost: x\r\n')  # never ends its headers
            socks.append(s)
        # Each is closed by the server (an empty read), long before the client's own timeout.
        ended = 0
        for s in socks:
            try:
                ended += s.recv(4096) == b''
            except ConnectionError:
                ended += 1
            s.close()
        self.assertEqual(ended, len(socks))
        for _ in range(50):
            if threading.active_count() <= before:
                break
            time.sleep(0.05)
        self.assertLessEqual(threading.active_count(), before)

    def test_a_burst_of_connections_waits_in_the_queue(self):
        # A server that does not accept for a moment: every connection of a page's burst still gets
        # in at once, none waits for the kernel's second try a second later.
        server = web_serve.Server(('127.0.0.1', 0), self.site)
        try:
            socks = []
            for _ in range(200):
                socks.append(socket.create_connection(server.server_address, timeout=0.5))
            for s in socks:
                s.close()
        finally:
            server.server_close()


class Command(unittest.TestCase):
    def start(self, *args):
        site = tempfile.mkdtemp(prefix='vellomar-serve-')
        self.addCleanup(shutil.rmtree, site)
        with open(os.path.join(site, 'index.html'), 'w') as f:
            f.write('page')
        p = subprocess.Popen([sys.executable, os.path.join(TOOLS, 'web_serve.py'), site, *args],
                             stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: (p.terminate(), p.wait(10)))
        first = p.stdout.readline()
        m = re.match(r'^http://127\.0\.0\.1:(\d+)/$', first)
        self.assertTrue(m, first)
        return int(m.group(1))

    def reachable(self, host, port):
        try:
            with socket.create_connection((host, port), timeout=2):
                return True
        except OSError:
            return False

    def test_this_machine_only_unless_a_host_is_given(self):
        lan = web_serve.lan_addresses()
        port = self.start()
        self.assertTrue(self.reachable('127.0.0.1', port))
        for addr in lan:
            self.assertFalse(self.reachable(addr, port), addr)
        port = self.start('--host', '0.0.0.0')
        self.assertTrue(self.reachable('127.0.0.1', port))
        for addr in lan:
            self.assertTrue(self.reachable(addr, port), addr)


if __name__ == '__main__':
    unittest.main()
