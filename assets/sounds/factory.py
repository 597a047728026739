"""Factory and germ-game sounds: the cream separator's hum (looped while it runs) and the two
toy guns, a cartoon "pew" laser and a pop-and-fizz blaster.

The germ game plays a gun once for every germ still on screen, all in the same frame, so a shot is
mostly heard three to five times over, sample on sample. The guns are made about 8 dB quieter than
the other effects: stacked, they come out about as loud as the rest, and the pile-up keeps its
headroom."""

import math

import _synth as s


def machine(r):
    """A busy but gentle machine: motor hum, a whirring rotor and a soft chug twice a second.
    Every part repeats a whole number of times in the loop, so it joins without a seam."""
    dur = 2.0
    n = s.n_of(dur)
    hum = s.additive(100.0, dur, [(1.0, 1.0, None), (2.0, 0.5, None), (3.0, 0.3, None), (4.0, 0.12, None)])
    rotor = s.periodic(lambda x: s.biquad(x, "bp", 800.0, q=3.0), s.noise(dur, r))
    rotor = [v * (0.6 + 0.4 * math.sin(s.TAU * 8.0 * i / s.RATE)) for i, v in enumerate(rotor)]
    out = [0.5 * h + 0.9 * w for h, w in zip(hum, rotor)]
    # The chugs fall between the loop's ends, so its seam lies in the steady hum.
    for k in range(4):
        at = 0.125 + 0.5 * k
        thump = s.apply(s.sine(lambda t: 110.0 - 40.0 * t / 0.12, 0.12), s.exp_decay(s.n_of(0.12), 0.03))
        tick = s.apply(s.biquad(s.noise(0.04, r), "bp", 2600.0, q=4.0), s.exp_decay(s.n_of(0.04), 0.006))
        s.mix_into(out, thump, at, gain=0.6, wrap=True)
        s.mix_into(out, tick, at + 0.25, gain=0.5, wrap=True)
    return s.level(out, -20.0, 0.6)


def laser(r):
    """A cartoon "pew": a bright tone swooping down, with a little wobble."""
    dur = 0.32
    n = s.n_of(dur)
    pitch = lambda t: (1700.0 * math.exp(-t / 0.07) + 320.0) * (1.0 + 0.03 * math.sin(s.TAU * 45.0 * t))
    tone = [0.6 * a + 0.5 * b for a, b in zip(s.shaped(pitch, dur, "softsquare"), s.sine(pitch, dur))]
    tone = s.biquad(tone, "lp", 4500.0)
    tone = s.apply(tone, s.envelope(n, [(0, 0), (0.004, 1.0), (0.12, 0.6), (dur, 0)]))
    return s.level(tone, -25.0, 0.6)


def fire_gun(r):
    """A toy blaster: a round "thoop" pop, then a sparkly fizz."""
    dur = 0.5
    n = s.n_of(dur)
    pop_n = s.n_of(0.08)
    pop = s.sine(lambda t: 240.0 + 700.0 * min(1.0, t / 0.04), 0.08)
    pop = s.apply(pop, s.envelope(pop_n, [(0, 0), (0.003, 1.0), (0.04, 0.8), (0.08, 0)]))
    puff = s.biquad(s.noise(0.08, r), "bp", 1400.0, q=1.5)
    puff = s.apply(puff, s.exp_decay(pop_n, 0.012))
    fizz = s.biquad(s.noise(dur, r), "hp", 4500.0)
    fizz = [v * (0.5 + 0.5 * math.sin(s.TAU * 31.0 * i / s.RATE) ** 2) for i, v in enumerate(fizz)]
    fizz = s.apply(fizz, s.envelope(n, [(0, 0), (0.04, 0), (0.07, 1.0), (0.2, 0.4), (dur, 0)]))
    out = s.silence(dur)
    s.mix_into(out, pop)
    s.mix_into(out, puff, gain=0.5)
    s.mix_into(out, fizz, gain=0.25)
    return s.level(s.fade(out, 0.0, 0.05), -26.0, 0.6)


def main():
    d = s.out_dir()
    s.write(d, "machine.mp3", machine(s.rng(31)))
    s.write(d, "laser sound.mp3", laser(s.rng(32)))
    s.write(d, "fire gun.mp3", fire_gun(s.rng(33)))


if __name__ == "__main__":
    main()
