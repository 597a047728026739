#!/usr/bin/env python3
"""The site's compressed twins: each decodes to its file, one whose file changed is made again, and
none is kept that would not save a tenth."""

import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import web_site  # noqa: E402


def unbrotli(path):
    return subprocess.run(['brotli', '-d', '-c', path], check=True, capture_output=True).stdout


class Twins(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='vellomar-site-')
        self.addCleanup(shutil.rmtree, self.dir)
        self.brotli = web_site.brotli_command()

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, 'wb') as f:
            f.write(data)
        return path

    def decoded(self, path):
        out = {'.gz': gzip.decompress(open(path + '.gz', 'rb').read())}
        if self.brotli:
            out['.br'] = unbrotli(path + '.br')
        return out

    def test_twins_decode_to_the_file_and_follow_its_changes(self):
        text = b'mesh 1 2 3\n' * 4000
        path = self.write('meshes.txt', text)
        web_site.precompress(self.dir, ['meshes.txt'])
        for ext, data in self.decoded(path).items():
            self.assertEqual(data, text, ext)
        # The file changes within the same second, to the same size: its twins follow.
        changed = b'mesh 4 5 6\n' * 4000
        st = os.stat(path)
        self.write('meshes.txt', changed)
        os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns + 1))
        web_site.precompress(self.dir, ['meshes.txt'])
        for ext, data in self.decoded(path).items():
            self.assertEqual(data, changed, ext)

    def test_no_twin_that_saves_little_nor_for_what_is_compressed_already(self):
        noise = os.urandom(20000)
        self.write('noise.wasm', noise)
        self.write('picture.png', b'\0' * 20000)
        web_site.precompress(self.dir, ['noise.wasm', 'picture.png'])
        self.assertEqual(sorted(os.listdir(self.dir)), ['noise.wasm', 'picture.png'])


if __name__ == '__main__':
    unittest.main()
