"""Asset paths that hold something other than a plain file of a sane size: a named pipe, a link to an
endless device, a huge file, a sound whose header lies. Each is refused (or played as far as it
goes) and logged with its path, quickly, and the title plays on."""
import os
import struct
import subprocess
import threading
import time

from runner import asset_copy, main

LOOK = 'wait 1\ndump\n'
# What the title reads first: its atlas page, its music and its looping moo.
MUSIC = 'CowSoundParticels/background2.mp3'
MOO = 'CowSoundParticels/moo.wav'
# Generous for a refusal, far too short to read an endless device into memory for long.
QUICK = 60
# Set once pipes are refused before they are opened (see below).
refused_unopened = []


def title_page(assets):
    with open(os.path.join(assets, 'atlas', 'manifest.tsv'), encoding='utf-8') as fh:
        for line in fh:
            cells = line.rstrip('\n').split('\t')
            if len(cells) == 7 and cells[0] == 'MainScene':
                return cells[2]
    raise AssertionError('the title has no atlas page in the manifest')


class PipeWatch:
    """Notices a reader opening the pipe (a writer can open it only then) and lets it go with an
    end of file at once, so a run that would wait forever on the pipe goes on and is caught."""

    def __init__(self, path):
        self.path, self.opened, self.done = path, False, False
        self.thread = threading.Thread(target=self.watch)

    def watch(self):
        while not self.done:
            try:
                fd = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:  # no reader: the game did not open it
                time.sleep(0.02)
                continue
            self.opened = True
            os.close(fd)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.done = True
        self.thread.join()


def play_with(game, name, make):
    """The title on a copy of the assets where `make(root)` broke something."""
    root = asset_copy(game.assets, os.path.join(game.work, name))
    make(root)
    return game.play(LOOK, extra=['--assets', root], size='240x160', timeout=QUICK)


def replace(root, rel):
    target = os.path.join(root, rel)
    os.unlink(target)
    return target


def logged_with(r, rel, *words):
    return [l for l in r.logs() if rel in l and all(w in l for w in words)]


def test_a_pipe_at_an_asset_path_is_refused_without_waiting(game):
    for rel in (title_page(game.assets), MUSIC, MOO):
        root = asset_copy(game.assets, os.path.join(game.work, 'pipe'))
        target = replace(root, rel)
        os.mkfifo(target)
        with PipeWatch(target) as w:
            r = game.play(LOOK, extra=['--assets', root], size='240x160', timeout=QUICK)
        assert not w.opened, '%s: the game opened the pipe and waited on it' % rel
        assert r.code == 0, (rel, r.code, r.stderr[-2000:])
        assert logged_with(r, rel, 'not a plain file'), (rel, r.logs())
        assert r.trees(), rel
    refused_unopened.append(True)


def lying_wav(path, claim):
    """The moo with its header claiming `claim` more bytes of sound than the file holds."""
    with open(path, 'rb') as fh:
        data = bytearray(fh.read())
    at = data.find(b'data', 12)
    assert data[:4] == b'RIFF' and at > 0, 'the moo is no RIFF file'
    size = struct.unpack_from('<I', data, at + 4)[0]
    struct.pack_into('<I', data, at + 4, size + claim)
    return bytes(data)


def test_sounds_go_through_the_asset_checks(game):
    # An endless device read as a sound grows until the machine kills the game: these run only
    # once a pipe (above) is refused before it is opened, which is what refuses a device too.
    assert refused_unopened, 'not tried: a pipe at an asset path is still opened'
    def link(rel, device):
        return lambda root: os.symlink(device, replace(root, rel))

    def sparse(rel, size):
        def make(root):
            with open(replace(root, rel), 'wb') as fh:
                fh.truncate(size)
        return make

    def content(rel, data):
        def make(root):
            with open(replace(root, rel), 'wb') as fh:
                fh.write(data)
        return make

    with open(os.path.join(game.assets, MOO), 'rb') as fh:
        moo = fh.read()
    cases = [('zero', MOO, link(MOO, '/dev/zero'), ('not a plain file',)),
             ('urandom', MUSIC, link(MUSIC, '/dev/urandom'), ('not a plain file',)),
             ('huge effect', MOO, sparse(MOO, (64 << 20) + 1), ('too large',)),
             ('huge music', MUSIC, sparse(MUSIC, (64 << 20) + 1), ('too large',)),
             ('lying header', MOO, content(MOO, lying_wav(os.path.join(game.assets, MOO), 100000)), ('header',)),
             ('header past 4 GB', MOO, content(MOO, lying_wav(os.path.join(game.assets, MOO), 0xffffffff - len(moo))),
              ('header',))]
    for what, rel, make, words in cases:
        try:
            r = play_with(game, 'sound', make)
        except subprocess.TimeoutExpired:
            raise AssertionError('%s: the run did not end within %d s' % (what, QUICK))
        assert r.code == 0, (what, r.code, r.stderr[-2000:])
        assert logged_with(r, rel, *words), (what, r.logs())
        assert r.trees(), what
    # The moo as built has an honest header: nothing said about it.
    r = game.play(LOOK, size='240x160')
    assert not [l for l in r.logs() if MOO in l], r.logs()


main(globals())
