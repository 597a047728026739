"""Every sound in the built asset folder, decoded the way the game loads it (the audio front end's
own decoding, through sound_probe): it decodes, it is not silent, it does not clip, a one-shot
ends quietly, a looping sound joins its start without a gap or a click, and the loudest pile-ups
the game produces stay below full scale at the mix's volumes, with the music under the effects.

The sounds are found by walking the folder, so a sound added later is covered too. Which sounds
loop is read from the game's code: an effect played with loop true, and the background music.

    sounds_test.py --probe build/.../sound_probe --assets build/assets --classes Classes --work DIR
"""
import argparse
import array
import glob
import math
import os
import re
import subprocess
import sys
import traceback

FULL = 32768.0

# How long a looping sound may rest across its seam. The moo is a call that comes again; every
# other loop is a steady sound that must run straight on.
SEAM_REST_S = {'CowSoundParticels/moo.wav': 0.5}
STEADY_REST_S = 0.01

# Pile-ups the game can start within one frame: (what, [(sound, copies)]). The music plays under
# each. In the germ game one tap plays a gun once per germ left (up to five); the tap that clears
# the last germ of kind 1 plays the laser for all five of kind 2 as well, and each hit adds a
# germ's voice, drawn at random, so two hits in one tap may well be the same voice twice.
PILE_UPS = [
    ('five blaster shots and a voice', [('fire gun.mp3', 5), ('CowSoundParticels/germ_3.mp3', 1)]),
    ('five laser shots, a blaster shot and two voices',
     [('laser sound.mp3', 5), ('fire gun.mp3', 1), ('CowSoundParticels/germ_3.mp3', 2)]),
    ('the title: the moo and a button', [('CowSoundParticels/moo.wav', 1),
                                         ('CowSoundParticels/color_category_chancge-01.mp3', 1)]),
    ('the shower, a tool and an insect', [('CowSoundParticels/shower.mp3', 1), ('CowSoundParticels/click.mp3', 1),
                                          ('CowSoundParticels/germ_3.mp3', 1), ('CowSoundParticels/sparkle.mp3', 1)]),
]
PILE_UP_CEILING_DB = -0.5
MUSIC_UNDER_EFFECTS_DB = (7.0, 13.0)   # about 10 dB


def db(x):
    return 20.0 * math.log10(max(x, 1e-9))


class Sound:
    def __init__(self, path, samples, rate):
        self.path = path
        self.x = samples
        self.rate = rate

    def peak(self):
        return max(abs(v) for v in self.x) / FULL

    def windows(self, seconds):
        """RMS of consecutive windows, as fractions of full scale."""
        n = max(1, int(self.rate * seconds))
        out = []
        for i in range(0, len(self.x) - n + 1, n):
            seg = self.x[i:i + n]
            out.append(math.sqrt(sum(v * v for v in seg) / n) / FULL)
        return out

    def active_rms(self):
        """Loudness while the sound sounds: RMS over the 10 ms windows within 30 dB of its loudest."""
        w = self.windows(0.01)
        top = max(w)
        on = [v for v in w if v > top * 10 ** (-30 / 20)]
        return math.sqrt(sum(v * v for v in on) / len(on))

    def quiet_run_across_seam(self, threshold):
        """Seconds of samples below threshold at the end plus at the start."""
        t = threshold * FULL
        end = next((i for i, v in enumerate(reversed(self.x)) if abs(v) > t), len(self.x))
        start = next((i for i, v in enumerate(self.x) if abs(v) > t), len(self.x))
        return (end + start) / self.rate

    def longest_quiet_inside(self, threshold):
        t = threshold * FULL
        best = run = 0
        first = next((i for i, v in enumerate(self.x) if abs(v) > t), len(self.x))
        last = len(self.x) - next((i for i, v in enumerate(reversed(self.x)) if abs(v) > t), 0)
        for v in self.x[first:last]:
            run = run + 1 if abs(v) <= t else 0
            best = max(best, run)
        return best / self.rate


def looping_sounds(classes):
    """Asset paths the game's code plays looping: effects with loop true, and the music."""
    found = set(music_paths(classes))
    effect = re.compile(r'playEffect\(\s*"([^"]+)"\s*,\s*true\s*\)')
    for name in glob.glob(os.path.join(classes, '*.cpp')):
        with open(name, encoding='utf-8') as f:
            found.update(effect.findall(f.read()))
    return found


def built_sounds(assets):
    out = []
    for root, _, files in os.walk(assets):
        for name in files:
            if name.endswith(('.mp3', '.wav')):
                out.append(os.path.relpath(os.path.join(root, name), assets).replace(os.sep, '/'))
    return sorted(out)


class Context:
    def __init__(self, a):
        self.probe, self.work = a.probe, a.work
        self.assets = a.assets
        self.paths = built_sounds(a.assets)
        self.loops = looping_sounds(a.classes)
        os.makedirs(a.work, exist_ok=True)
        p = subprocess.run([a.probe, a.work] + [os.path.join(a.assets, q) for q in self.paths],
                           capture_output=True, text=True, timeout=300)
        if p.returncode != 0:
            raise SystemExit('sound_probe failed (%d): %s' % (p.returncode, p.stderr))
        lines = p.stdout.splitlines()
        head = lines[0].split()
        self.rate = int(head[1])
        self.effect_gain = int(head[3]) / int(head[7])
        self.music_gain = int(head[5]) / int(head[7])
        self.sounds, self.failed = {}, []
        for line in lines[1:]:
            status, index = line.split()[:2]
            path = self.paths[int(index)]
            if status != 'ok':
                self.failed.append(path)
                continue
            samples = array.array('h')
            with open(os.path.join(a.work, index + '.raw'), 'rb') as f:
                samples.frombytes(f.read())
            if sys.byteorder == 'big':
                samples.byteswap()
            self.sounds[path] = Sound(path, samples, self.rate)
        self.music = music_paths(a.classes)


def music_paths(classes):
    found = set()
    music = re.compile(r'playBackgroundMusic\(\s*"([^"]+)"')
    for name in glob.glob(os.path.join(classes, '*.cpp')):
        with open(name, encoding='utf-8') as f:
            found.update(music.findall(f.read()))
    return sorted(found)


def test_the_folder_has_the_game_sounds(c):
    # A walk that found nothing, or missed the loops the code plays, would check nothing.
    assert len(c.paths) >= 10, c.paths
    assert c.loops and c.loops <= set(c.paths), 'looping sounds not built: %s' % sorted(c.loops - set(c.paths))
    assert c.music, 'no background music found in the code'


def test_every_sound_decodes_and_is_heard(c):
    assert not c.failed, 'do not decode: %s' % c.failed
    quiet = ['%s (peak %.1f dBFS)' % (p, db(s.peak())) for p, s in c.sounds.items()
             if len(s.x) < s.rate * 0.03 or s.peak() < 10 ** (-30 / 20)]
    assert not quiet, 'silent or next to nothing: %s' % quiet


def test_no_sound_clips(c):
    # Decoded peaks at or over -0.5 dBFS are clipped or a hair from it.
    loud = ['%s (%.2f dBFS)' % (p, db(s.peak())) for p, s in c.sounds.items() if s.peak() >= 10 ** (-0.5 / 20)]
    assert not loud, 'too close to full scale: %s' % loud


def ends_quietly(s):
    tail = s.x[-int(s.rate * 0.002):]
    return max(abs(v) for v in tail) / FULL <= 10 ** (-40 / 20)


def seam_faults(p, s):
    """Why looping sound s does not run on smoothly from its end into its start (empty when it does)."""
    bad = []
    threshold = s.active_rms() * 10 ** (-30 / 20)
    allowed = SEAM_REST_S.get(p, STEADY_REST_S)
    rest = s.quiet_run_across_seam(threshold)
    if rest > allowed + s.longest_quiet_inside(threshold):
        bad.append('%s rests %.0f ms at its seam' % (p, rest * 1000))
    # The step from the last sample to the first against the steps inside the sound.
    steps = sorted(abs(b - a) for a, b in zip(s.x, s.x[1:]))
    typical = steps[int(len(steps) * 0.999)]
    jump = abs(s.x[0] - s.x[-1])
    if jump > max(typical, 0.002 * FULL):
        bad.append('%s jumps by %d at its seam (steps inside reach %d)' % (p, jump, typical))
    if p not in SEAM_REST_S:
        # A steady loop keeps its level across the seam.
        w = s.windows(0.05)
        step_db = abs(db(w[0]) - db(w[-1]))
        spread = max(abs(db(a) - db(b)) for a, b in zip(w, w[1:]))
        if step_db > max(3.0, spread):
            bad.append('%s changes level by %.1f dB at its seam' % (p, step_db))
    return bad


def test_one_shots_end_quietly_and_the_rest_loop(c):
    # A sound cut off while it still sounds ends in a click and loses its tail. One that ends at
    # full level is a loop of a scene yet to come, and must join its start like the others.
    bad = []
    for p, s in sorted(c.sounds.items()):
        if p in c.loops or ends_quietly(s):
            continue
        faults = seam_faults(p, s)
        if faults:
            bad.append('%s is cut off at its end, or a loop with a seam: %s' % (p, '; '.join(faults)))
    assert not bad, '\n'.join(bad)


def test_loops_join_without_a_gap_or_a_click(c):
    bad = []
    for p in sorted(c.loops):
        bad += seam_faults(p, c.sounds[p])
    assert not bad, '; '.join(bad)


def test_the_music_loops_as_it_decodes(c):
    # Played as looping music (its own decoder path, not an effect's), each pass is the decoded
    # file again, sample for sample: nothing is added or lost where the passes meet.
    for m in c.music:
        period = len(c.sounds[m].x)
        out = os.path.join(c.work, 'music.raw')
        if os.path.exists(out):
            os.remove(out)
        p = subprocess.run([c.probe, '--music', os.path.join(c.assets, m), str(3 * period), out],
                           capture_output=True, text=True, timeout=120)
        assert p.returncode == 0, p.stderr
        mix = array.array('h')
        with open(out, 'rb') as f:
            mix.frombytes(f.read())
        if sys.byteorder == 'big':
            mix.byteswap()
        left = mix[0::2]
        start = next(i for i, v in enumerate(left) if v != 0)
        assert len(left) >= start + 2 * period, 'the mix is too short'
        worst = max(abs(left[start + i] - left[start + period + i]) for i in range(period))
        assert worst <= 1, '%s: the second pass differs from the first by up to %d' % (m, worst)


def test_a_seam_fault_is_caught():
    # The checks above find the faults they exist for, on a small made-up loop.
    rate = 1000
    tone = [int(8000 * math.sin(2 * math.pi * 5 * i / rate)) for i in range(rate)]
    gap = [0] * 40 + tone[:-40]
    s, g = Sound('tone', array.array('h', tone), rate), Sound('gap', array.array('h', gap), rate)
    t = s.active_rms() * 10 ** (-30 / 20)
    assert s.quiet_run_across_seam(t) < STEADY_REST_S and g.quiet_run_across_seam(t) >= 0.04
    cut = tone[:730]
    steps = sorted(abs(b - a) for a, b in zip(cut, cut[1:]))
    assert abs(cut[0] - cut[-1]) > steps[int(len(steps) * 0.999)]


def mix_peak(c, parts):
    """Peak of sounds started together at the effect volume, with the music's peak on top."""
    length = max(len(c.sounds[p].x) for p, _ in parts)
    mixed = [0.0] * length
    for p, copies in parts:
        g = copies * c.effect_gain / FULL
        for i, v in enumerate(c.sounds[p].x):
            mixed[i] += g * v
    music = max(c.sounds[m].peak() for m in c.music) * c.music_gain
    return max(abs(v) for v in mixed) + music


def test_the_loudest_pile_ups_stay_below_full_scale(c):
    bad = []
    for what, parts in PILE_UPS:
        missing = [p for p, _ in parts if p not in c.sounds]
        assert not missing, '%s: not built: %s' % (what, missing)
        peak = mix_peak(c, parts)
        print('      %s: %.1f dBFS' % (what, db(peak)))
        if db(peak) > PILE_UP_CEILING_DB:
            bad.append('%s peaks at %.1f dBFS' % (what, db(peak)))
    assert not bad, '; '.join(bad)


def test_the_music_sits_about_ten_db_under_the_effects(c):
    effects = sorted(db(s.active_rms() * c.effect_gain) for p, s in c.sounds.items()
                     if p not in c.music and p not in c.loops)
    typical = effects[len(effects) // 2]
    music = max(db(c.sounds[m].active_rms() * c.music_gain) for m in c.music)
    under = typical - music
    print('      typical effect %.1f dBFS RMS, music %.1f dBFS RMS' % (typical, music))
    lo, hi = MUSIC_UNDER_EFFECTS_DB
    assert lo <= under <= hi, 'music %.1f dB under the typical effect' % under


def pitch_hz(seg, rate, lo=60.0, hi=200.0):
    """The pitch of a voiced window, by autocorrelation over a cow's range of periods."""
    best, best_lag = -1.0, 0
    for lag in range(int(rate / hi), int(rate / lo) + 1):
        score = sum(seg[i] * seg[i + lag] for i in range(0, len(seg) - lag, 2))
        if score > best:
            best, best_lag = score, lag
    return rate / best_lag


def median(values):
    v = sorted(values)
    return v[len(v) // 2]


def semitones(a, b):
    return 12 * math.log2(a / b)


def test_the_moo_swoops_up_and_sinks_and_fades_out(c):
    # A moo, not a horn: its voice rises well above where it starts and sinks well below its top
    # by the end, and it fades out over a good part of a second rather than stopping.
    s = c.sounds['CowSoundParticels/moo.wav']
    step = 0.05
    n = int(s.rate * step)
    w = s.windows(step)
    top = max(w)
    voiced = [i for i, r in enumerate(w) if r >= top / 4]  # within 12 dB of its loudest
    track = [pitch_hz(s.x[i * n:(i + 1) * n], s.rate) for i in voiced]
    smooth = [median(track[max(0, k - 2):k + 3]) for k in range(len(track))]
    start, end, high = median(track[:3]), median(track[-3:]), max(smooth)
    assert semitones(high, start) >= 6, 'rises only %.1f semitones (%.0f to %.0f Hz)' % (
        semitones(high, start), start, high)
    assert semitones(high, end) >= 6, 'sinks only %.1f semitones (%.0f to %.0f Hz)' % (
        semitones(high, end), high, end)
    loud = max(i for i, r in enumerate(w) if r >= top / 2)
    quiet = next(i for i in range(loud, len(w)) if w[i] < top * 10 ** (-30 / 20))
    assert (quiet - loud) * step >= 0.45, 'falls from -6 to -30 dB in %.2f s' % ((quiet - loud) * step)


def share_above(x, rate, freq):
    """The share of a signal's energy above freq, through a fourth-order Butterworth high-pass."""
    def highpass(sig, q):
        w0 = 2 * math.pi * freq / rate
        cw, alpha = math.cos(w0), math.sin(w0) / (2 * q)
        b0, b1, b2, a0, a1, a2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha
        x1 = x2 = y1 = y2 = 0.0
        out = []
        for v in sig:
            y = (b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0
            x2, x1, y2, y1 = x1, v, y1, y
            out.append(y)
        return out
    high = highpass(highpass([float(v) for v in x], 0.5412), 1.3066)
    return sum(v * v for v in high) / sum(float(v) * v for v in x)


def test_the_shower_is_soft(c):
    # Falling water, not a hiss: most of its energy lies under 4 kHz.
    s = c.sounds['CowSoundParticels/shower.mp3']
    share = share_above(s.x, s.rate, 4000.0)
    assert share <= 0.25, '%.0f%% of the shower lies above 4 kHz' % (share * 100)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--probe', required=True)
    ap.add_argument('--assets', required=True)
    ap.add_argument('--classes', required=True)
    ap.add_argument('--work', required=True)
    ap.add_argument('-k', default='')
    a = ap.parse_args()
    c = Context(a)
    tests = [(n, f) for n, f in sorted(globals().items()) if n.startswith('test_') and callable(f) and a.k in n]
    failed = 0
    for name, fn in tests:
        try:
            fn(c) if fn.__code__.co_argcount else fn()
            print('ok   ', name)
        except Exception:
            failed += 1
            print('FAIL ', name)
            traceback.print_exc()
    print('%d passed, %d failed' % (len(tests) - failed, failed))
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
