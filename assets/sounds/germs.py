"""Five funny germ voices, "CowSoundParticels/germ_1.mp3" to "germ_5.mp3": a boing, a squelch, a
raspberry, a slide whistle and a tiny giggle. Silly, never scary."""

import math

import _synth as s


def boing(r):
    dur = 0.7
    n = s.n_of(dur)
    wobble = lambda t: 210.0 * (1.0 + 0.18 * t) * (1.0 + 0.45 * math.sin(s.TAU * 13.0 * t) * math.exp(-4.5 * t))
    tone = s.shaped(wobble, dur, "tri")
    tone = [0.7 * a + 0.5 * b for a, b in zip(tone, s.sine(wobble, dur))]
    return s.apply(tone, s.exp_decay(n, 0.22, attack=0.004))


def squelch(r):
    dur = 0.42
    n = s.n_of(dur)
    mud = s.biquad(s.noise(dur, r), "bp", lambda t: 1500.0 * math.exp(-5.0 * t) + 220.0, q=7.0)
    mud = s.apply(mud, s.envelope(n, [(0, 0), (0.02, 1), (0.2, 0.7), (dur, 0)]))
    blorp = s.sine(lambda t: 190.0 - 110.0 * t / dur, dur)
    blorp = s.apply(blorp, s.envelope(n, [(0, 0), (0.05, 0), (0.1, 0.8), (0.3, 0.4), (dur, 0)]))
    return [2.5 * m + 0.5 * b for m, b in zip(mud, blorp)]


def raspberry(r):
    dur = 0.55
    n = s.n_of(dur)
    buzz = s.shaped(lambda t: 120.0 - 30.0 * t, dur, "saw")
    flap = [0.5 + 0.5 * math.tanh(4.0 * math.sin(s.TAU * 21.0 * i / s.RATE)) for i in range(n)]
    sig = s.biquad([b * f for b, f in zip(buzz, flap)], "bp", 750.0, q=1.2)
    sig = [a + 0.15 * b for a, b in zip(sig, buzz)]
    return s.apply(sig, s.adsr(n, 0.02, 0.1, 0.8, 0.12))


def slide_whistle(r):
    dur = 0.55

    def pitch(t):
        base = 420.0 + 600.0 * (t / 0.28) if t < 0.28 else 1020.0 - 380.0 * (t - 0.28) / 0.27
        return base * (1.0 + 0.025 * math.sin(s.TAU * 7.0 * t))

    n = s.n_of(dur)
    tone = [0.8 * a + 0.3 * b for a, b in zip(s.sine(pitch, dur), s.shaped(pitch, dur, "tri"))]
    air = s.biquad(s.noise(dur, r), "bp", 1800.0, q=1.0)
    sig = [t + 0.06 * a for t, a in zip(tone, air)]
    return s.apply(sig, s.adsr(n, 0.03, 0.05, 0.85, 0.12))


def giggle(r):
    dur = 0.5
    out = s.silence(dur)
    for i in range(3):
        length = 0.1
        n = s.n_of(length)
        f0 = 560.0 - 40.0 * i
        buzz = s.shaped(lambda t, f0=f0: f0 * (1.0 + 0.3 * t), length, "saw")
        vowel = [a + 0.6 * b for a, b in zip(s.biquad(buzz, "bp", 400.0, q=3.0),
                                            s.biquad(buzz, "bp", 2300.0, q=5.0))]
        breath = s.biquad(s.noise(length, r), "bp", 2500.0, q=2.0)
        syl = [v + 0.06 * b for v, b in zip(vowel, breath)]
        syl = s.apply(syl, s.envelope(n, [(0, 0), (0.015, 1), (0.06, 0.7), (length, 0)]))
        s.mix_into(out, syl, 0.14 * i, gain=1.0 - 0.12 * i)
    return out


def main():
    d = s.out_dir()
    for i, voice in enumerate([boing, squelch, raspberry, slide_whistle, giggle], start=1):
        sig = s.biquad(voice(s.rng(100 + i)), "hp", 80.0)
        s.write(d, f"CowSoundParticels/germ_{i}.mp3", s.level(s.fade(sig, 0.002, 0.03), -17.0, 0.7))


if __name__ == "__main__":
    main()
