"""Asset paths that hold something other than a plain file of a sane size: a named pipe, a link to an
endless device, a huge file, a sound whose header lies. Each is refused (or played as far as it
goes) and logged with its path, quickly, and the title plays on."""
import os
import threading
import time

from runner import asset_copy, main

LOOK = 'wait 1\ndump\n'
# What the title reads first: its atlas page, its music and its looping moo.
MUSIC = 'CowSoundParticels/background2.mp3'
MOO = 'CowSoundParticels/moo.wav'
# Generous for a refusal, far too short to read an endless device into memory for long.
QUICK = 60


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


def replace(root, rel):
    target = os.path.join(root, rel)
    os.unlink(target)
    return target


def logged_with(r, rel, *words):
    return [l for l in r.logs() if rel in l and all(w in l for w in words)]


def test_a_pipe_at_an_asset_path_is_refused_without_waiting(game):
    for rel in (title_page(game.assets),):
        root = asset_copy(game.assets, os.path.join(game.work, 'pipe'))
        target = replace(root, rel)
        os.mkfifo(target)
        with PipeWatch(target) as w:
            r = game.play(LOOK, extra=['--assets', root], size='240x160', timeout=QUICK)
        assert not w.opened, '%s: the game opened the pipe and waited on it' % rel
        assert r.code == 0, (rel, r.code, r.stderr[-2000:])
        assert logged_with(r, rel, 'not a plain file'), (rel, r.logs())
        assert r.trees(), rel


main(globals())
