"""Interface sounds: the pick-up click, the button tap, the success sparkle, the happy blip and
the camera shutter. All short and soft: a child hears them dozens of times a game."""

import math

import _synth as s


def click(r):
    """A small wooden "tock"."""
    n = s.n_of(0.09)
    body = s.additive(1750.0, 0.09, [(1.0, 1.0, 0.012), (1.66, 0.5, 0.006)])
    tick = s.biquad(s.noise(0.09, r), "hp", 3000.0)
    tick = s.apply(tick, s.exp_decay(n, 0.002, attack=0.0005))
    sig = [b + 0.35 * t for b, t in zip(body, tick)]
    return s.normalize(s.fade(sig, 0.0005, 0.01), 0.55)


def general_tap(r):
    """A soft bubble pop whose pitch springs upwards."""
    dur = 0.16
    n = s.n_of(dur)
    pop = s.sine(lambda t: 330.0 + 850.0 * (1.0 - math.exp(-t / 0.018)), dur)
    pop = s.apply(pop, s.exp_decay(n, 0.04, attack=0.003))
    thump = s.apply(s.sine(170.0, dur), s.exp_decay(n, 0.02, attack=0.002))
    sig = [p + 0.4 * t for p, t in zip(pop, thump)]
    return s.normalize(s.fade(sig, 0.0, 0.02), 0.55)


def bell(freq, dur, decay):
    """A small glassy bell: a fundamental with two inharmonic partials and a slow beat."""
    return s.additive(freq, dur, [(1.0, 1.0, decay), (1.004, 0.5, decay),
                                  (2.76, 0.25, decay / 3), (5.4, 0.08, decay / 6)])


def sparkle(r):
    """A rising run of twinkling chimes with a few tiny glints scattered over it."""
    dur = 1.3
    out = s.silence(dur)
    notes = [88, 91, 96, 100, 103, 108]   # E6 G6 C7 E7 G7 C8: a bright major arpeggio
    for i, note in enumerate(notes):
        length = dur - 0.06 * i
        tone = bell(s.midi_hz(note), length, 0.32 if i < len(notes) - 1 else 0.5)
        tone = s.apply(tone, s.exp_decay(len(tone), 1e9, attack=0.003))
        s.mix_into(out, tone, 0.06 * i, gain=1.0 - 0.07 * i)
    for _ in range(24):
        at = r.uniform(0.05, 0.9)
        glint = s.sine(r.uniform(5000.0, 9000.0), 0.08)
        glint = s.apply(glint, s.exp_decay(len(glint), 0.012, attack=0.002))
        s.mix_into(out, glint, at, gain=r.uniform(0.04, 0.12) * (1.0 - at))
    return s.normalize(s.fade(out, 0.0, 0.15), 0.6)


def happy_blip(r):
    """Three quick notes up a major chord, like a toy saying "yes!"."""
    dur = 0.5
    out = s.silence(dur)
    for i, note in enumerate([81, 85, 88]):   # A5 C#6 E6
        length = 0.12 if i < 2 else 0.32
        n = s.n_of(length)
        tone = s.shaped(s.midi_hz(note), length, "softsquare")
        tone = s.biquad(tone, "lp", 3500.0)
        ring = s.sine(s.midi_hz(note), length)
        sig = [0.5 * a + 0.6 * b for a, b in zip(tone, ring)]
        sig = s.apply(sig, s.exp_decay(n, 0.05 if i < 2 else 0.1, attack=0.003))
        s.mix_into(out, s.fade(sig, 0.0, 0.01), 0.07 * i)
    return s.normalize(out, 0.5)


def camera(r):
    """A shutter's "click-clack" and a short film-advance whirr."""
    dur = 0.45
    out = s.silence(dur)
    for at, centre, gain in [(0.0, 2600.0, 0.8), (0.085, 1700.0, 1.0)]:
        n = s.n_of(0.05)
        snap = s.biquad(s.noise(0.05, r), "bp", centre, q=2.0)
        snap = s.apply(snap, s.exp_decay(n, 0.006, attack=0.0005))
        ping = s.apply(s.sine(centre * 1.6, 0.05), s.exp_decay(n, 0.004, attack=0.0005))
        s.mix_into(out, [a + 0.3 * b for a, b in zip(snap, ping)], at, gain)
    whirr_n = s.n_of(0.22)
    buzz = s.shaped(95.0, 0.22, "saw")
    hiss = s.biquad(s.noise(0.22, r), "bp", 2200.0, q=1.5)
    whirr = [0.5 * b + 0.5 * h for b, h in zip(buzz, hiss)]
    whirr = s.biquad(whirr, "hp", 400.0)
    whirr = s.apply(whirr, s.adsr(whirr_n, 0.02, 0.05, 0.7, 0.08))
    s.mix_into(out, whirr, 0.16, gain=0.25)
    return s.level(s.fade(out, 0.0, 0.03), -22.0, 0.7)


def main():
    d = s.out_dir()
    s.write(d, "CowSoundParticels/click.mp3", click(s.rng(11)))
    s.write(d, "CowSoundParticels/general_tap.mp3", general_tap(s.rng(12)))
    s.write(d, "CowSoundParticels/sparkle.mp3", sparkle(s.rng(13)))
    s.write(d, "CowSoundParticels/color_category_chancge-01.mp3", happy_blip(s.rng(14)))
    s.write(d, "CowSoundParticels/camera.wav", camera(s.rng(15)))


if __name__ == "__main__":
    main()
