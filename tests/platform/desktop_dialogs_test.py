"""The desktop game in a real window on a real X server (run under Xvfb, SDL's x11 driver) after
each of its dialogues is answered: the exit dialogue's No, the parent gate's Cancel, and each of them
closed by its window's close button. The game must go on drawing (its picture changes) and taking
clicks (Play leads to the loading screen). Input goes through the X server as a user's does."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time

GAME = (960, 640)
DIALOGUE = (560, 340)
# Canvas points (origin lower left) of the title's buttons.
PLAY = (827.6, 276.8)
STORE = (879.2, 192.1)
# Dialogue window pixels (origin top left): the exit dialogue's No, the gate's Cancel.
NO = (185, 225)
CANCEL = (280, 296)


class Game:
    def __init__(self, args):
        self.tool, self.work = args.xdrive, args.work
        self.trace = os.path.join(self.work, 'trace.jsonl')
        self.log = open(os.path.join(self.work, 'game.log'), 'w')
        env = dict(os.environ, SDL_VIDEODRIVER='x11', SDL_AUDIODRIVER='dummy')
        self.proc = subprocess.Popen([args.bin, '--assets', args.assets, '--writable', self.work,
                                      '--trace', self.trace, '--size', '%dx%d' % GAME],
                                     stdout=self.log, stderr=subprocess.STDOUT, env=env)
        self.window, self.x, self.y = None, 0, 0

    def shows_the_title(self):
        self.window, self.x, self.y = self.find(GAME, 20)
        self.wait_for(lambda e: e['ev'] == 'entered' and e['name'] == 'MainScene', 'the title')

    def xdrive(self, *argv):
        out = subprocess.run([self.tool, *map(str, argv)], capture_output=True, text=True, timeout=60)
        return out.returncode, out.stdout.strip(), out.stderr.strip()

    def find(self, size, seconds=10):
        code, out, err = self.xdrive('find', size[0], size[1], seconds)
        assert code == 0, 'no window of %dx%d showed: %s' % (size[0], size[1], err)
        w, x, y = out.split()
        return w, int(x), int(y)

    def events(self):
        if not os.path.exists(self.trace):
            return []
        with open(self.trace, encoding='utf-8') as fh:
            return [json.loads(line) for line in fh if line.endswith('\n')]

    def logged(self, text):
        return sum(e['ev'] == 'log' and e['text'] == text for e in self.events())

    def wait_until(self, done, what, seconds=15):
        end = time.time() + seconds
        while time.time() < end:
            assert self.proc.poll() is None, 'the game ended (exit %s) waiting for %s' % (self.proc.returncode, what)
            if done():
                return
            time.sleep(0.1)
        raise AssertionError('no %s in the trace within %d s' % (what, seconds))

    def wait_for(self, match, what, seconds=15):
        self.wait_until(lambda: any(match(e) for e in self.events()), what, seconds)

    def click_canvas(self, point):
        self.xdrive('click', self.x + round(point[0]), self.y + GAME[1] - round(point[1]))

    def picture(self, name):
        code, out, err = self.xdrive('hash', self.window, os.path.join(self.work, name + '.ppm'))
        assert code == 0, err
        return out

    def draws_on(self, what):
        """Two pictures of the game's window a second apart differ: the title's fan turns, its
        buttons pulse."""
        first = self.picture(what + '-a')
        time.sleep(1)
        assert self.picture(what + '-b') != first, 'the window stopped drawing after ' + what

    def answer(self, how):
        """Waits for a dialogue and answers it: a click at a point of it, or its window closed."""
        w, x, y = self.find(DIALOGUE)
        time.sleep(0.3)  # as a person would: it is drawn, then read
        if how == 'close':
            self.xdrive('close', w)
        else:
            self.xdrive('click', x + how[0], y + how[1])
        code, _, _ = self.xdrive('gone', w, 10)
        assert code == 0, 'the dialogue stayed open'

    def end(self):
        self.proc.terminate()
        try:
            self.proc.wait(20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def main():
    ap = argparse.ArgumentParser()
    for a in ('--bin', '--assets', '--xdrive', '--work'):
        ap.add_argument(a, required=True)
    args = ap.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    game = Game(args)
    try:
        game.shows_the_title()
        game.draws_on('the title')
        backs = 0
        for what, ask, how in [('the exit dialogue\'s No', 'back', NO),
                               ('the gate\'s Cancel', 'store', CANCEL),
                               ('the exit dialogue closed', 'back', 'close'),
                               ('the gate closed', 'store', 'close')]:
            if ask == 'back':
                game.xdrive('key', 'Escape', game.x + GAME[0] // 2, game.y + GAME[1] // 2)
            else:
                game.click_canvas(STORE)
            game.answer(how)
            if ask == 'back':  # the scene logs the key once the dialogue has answered
                backs += 1
                game.wait_until(lambda: game.logged('You pressed back button') >= backs, 'Back handled')
            game.draws_on(what)
            print('ok: the window draws on after', what)
        game.click_canvas(PLAY)
        game.wait_for(lambda e: e['ev'] == 'scene' and e['name'] == 'LoadScene', 'loading screen after Play')
        game.draws_on('Play')
        print('ok: a click on Play reaches the loading screen')
    except AssertionError as e:
        print('FAIL:', e)
        game.end()
        print(open(os.path.join(args.work, 'game.log')).read())
        return 1
    game.end()
    return 0


if __name__ == '__main__':
    sys.exit(main())
