"""The cow's moo: "CowSoundParticels/moo.wav".

A low voiced "mmm-OOO-ooh": a buzzy harmonic source whose pitch swoops up by more than half an
octave and then sinks the whole second half of the call, below where it began, shaped by mouth
resonances that open from a closed hum into an "oo" and close again. It ends the way a real moo
does: the voice grows quieter over most of a second as it sinks, roughens and thins into a breathy
sigh, and the barn answers with a short echo.
The title plays it looping, so the file is one moo and its tail and nothing more; the tail runs
on past the file's end into its start, so the loop sounds like one cow mooing again, not a cut.
"""

import math

import _synth as s

MOO_S = 1.85
SIGH_S = 0.45     # the breath that trails the voice
FILE_S = 2.1      # the loop: the moo, its sigh, a breath of quiet before the next


def contour(points):
    """Smooth (cosine-eased) curve through (time, value) points."""
    def at(t):
        if t <= points[0][0]:
            return points[0][1]
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0)
                u = 0.5 - 0.5 * math.cos(math.pi * u)
                return v0 + (v1 - v0) * u
        return points[-1][1]
    return at


PITCH = contour([(0.0, 84), (0.4, 156), (0.62, 152), (1.2, 112), (MOO_S, 72)])
F1 = contour([(0.0, 260), (0.3, 560), (0.9, 600), (1.4, 420), (MOO_S, 270)])
F2 = contour([(0.0, 800), (0.3, 1000), (0.9, 950), (MOO_S, 700)])
F2_LEVEL = contour([(0.0, 0.25), (0.35, 0.8), (1.0, 0.7), (MOO_S, 0.25)])
LOUDNESS = contour([(0.0, 0.0), (0.12, 0.55), (0.45, 1.0), (0.95, 0.85), (1.4, 0.4), (1.7, 0.12), (MOO_S, 0.0)])
# The voice roughens as it sinks at the end: more jitter in its pitch.
ROUGH = contour([(0.0, 0.04), (1.2, 0.04), (MOO_S, 0.14)])
FORMANTS_BW = (120.0, 170.0, 260.0)
F3 = 2400.0


def spectral_gain(f, t):
    """How strongly the mouth passes a harmonic at frequency f at time t."""
    f1, f2 = F1(t), F2(t)
    g = 1.0 / (1.0 + ((f - f1) / (FORMANTS_BW[0] / 2)) ** 2)
    g += F2_LEVEL(t) / (1.0 + ((f - f2) / (FORMANTS_BW[1] / 2)) ** 2)
    g += 0.12 / (1.0 + ((f - F3) / (FORMANTS_BW[2] / 2)) ** 2)
    return g + 0.015


def voice(r):
    n = s.n_of(MOO_S)
    block = 32
    harmonics = 40
    out = [0.0] * n
    gains = [0.0] * harmonics
    sin = math.sin
    ph = 0.0
    vib_ph = 0.0
    wobble = 1.0
    for start in range(0, n, block):
        t = start / s.RATE
        # Slow vibrato and a little irregularity make it sound alive rather than like an organ.
        vib = 1.0 + 0.012 * math.sin(vib_ph) * min(1.0, t / 0.3)
        rough = ROUGH(t)
        wobble = 0.9 * wobble + 0.1 * (1.0 + r.uniform(-rough, rough))
        f0 = PITCH(t) * vib * wobble
        loud = LOUDNESS(t)
        targets = []
        for k in range(1, harmonics + 1):
            f = k * f0
            targets.append(0.0 if f > 4200 else loud * spectral_gain(f, t) / k ** 0.7)
        m = min(block, n - start)
        step = f0 / s.RATE
        for k in range(harmonics):
            g, dg = gains[k], (targets[k] - gains[k]) / m
            kk = s.TAU * (k + 1)
            p = ph
            for i in range(start, start + m):
                out[i] += g * sin(kk * p)
                g += dg
                p += step
            gains[k] = targets[k]
        ph = (ph + step * m) % 1.0
        vib_ph += s.TAU * 4.6 * m / s.RATE
    return out


def breath(r):
    n = s.n_of(MOO_S)
    air = s.biquad(s.noise(MOO_S, r), "bp", lambda t: F1(t) * 1.4, q=1.2)
    air = s.biquad(air, "lp", 2500.0)
    return [a * 0.06 * LOUDNESS(i / s.RATE) for i, a in enumerate(air)]


def sigh(r):
    """Air through a mouth that is closing: band-passed noise that falls in pitch and fades."""
    n = s.n_of(SIGH_S)
    air = s.biquad(s.noise(SIGH_S, r), "bp", lambda t: 420.0 - 200.0 * t / SIGH_S, q=1.4)
    air = s.biquad(air, "lp", 1800.0)
    env = s.envelope(n, [(0.0, 1.0), (0.08, 0.8), (SIGH_S, 0.0)])
    return [a * e * e for a, e in zip(air, env)]


def barn(sig):
    """A small wooden room: a few quiet, duller echoes, gone within half a second."""
    out = list(sig) + [0.0] * s.n_of(0.5)
    for delay, gain in [(0.043, 0.22), (0.071, 0.16), (0.113, 0.11), (0.167, 0.07), (0.241, 0.04)]:
        s.mix_into(out, sig, delay, gain)
    wet = s.one_pole_lp(out, 1500.0)
    return [0.7 * d + 0.3 * w for d, w in zip(out, wet)]


def main():
    r = s.rng(1)
    moo = [v + b for v, b in zip(voice(r), breath(r))]
    moo += s.silence(SIGH_S)
    s.mix_into(moo, sigh(r), MOO_S - 0.12, gain=0.2)
    moo = s.biquad(barn(moo), "hp", 60.0)
    moo = s.normalize(moo, 0.75)
    out = s.silence(FILE_S)
    s.mix_into(out, moo, wrap=True)
    s.write(s.out_dir(), "CowSoundParticels/moo.wav", out)


if __name__ == "__main__":
    main()
