"""Farm and yard sounds: the barn door's creak, the shower (looped while the cow is rinsed), the
tractor-truck driving off and milk pouring into the boiler (looped while the can pours)."""

import math

import _synth as s


def door_open(r):
    """A cartoon creak, "errr-eeek": stick-slip ticks whose rate rises, ringing the door's wood."""
    dur = 0.95
    n = s.n_of(dur)
    rate = lambda t: 60.0 + 70.0 * min(1.0, t / 0.3) + 190.0 * max(0.0, min(1.0, (t - 0.3) / 0.35)) \
        - 90.0 * max(0.0, (t - 0.7) / 0.25)
    ticks = [0.0] * n
    t = 0.0
    while t < dur:
        ticks[min(n - 1, s.n_of(t))] = r.uniform(0.6, 1.0)
        t += (1.0 / rate(t)) * r.uniform(0.92, 1.08)
    wood = [0.0] * n
    for centre, q, gain in [(540.0, 9.0, 1.0), (1180.0, 11.0, 0.7), (2350.0, 7.0, 0.35)]:
        for i, v in enumerate(s.biquad(ticks, "bp", centre, q)):
            wood[i] += gain * v
    wood = s.biquad(wood, "lp", 3500.0)
    wood = s.apply(wood, s.envelope(n, [(0, 0), (0.08, 0.8), (0.5, 1.0), (0.8, 0.8), (dur, 0)]))
    return s.level(wood, -18.0, 0.6)


def shower(r):
    """A soft shower, seamless when looped: water falling on a cow, not a hiss. The noise is
    darkened (its energy mostly under 2 kHz, where falling water sits), with a little air on top,
    and droplets patter over it: short, low "plips" whose pitch drops as they ring out."""
    dur = 2.5
    n = s.n_of(dur)
    white = s.noise(dur, r)
    # Two low-pass stages tilt white noise towards a warm rush; a broad band round 900 Hz is the
    # body of the falling water, and a faint band round 3 kHz the spray.
    rush = s.periodic(lambda x: s.biquad(s.biquad(x, "lp", 1600.0), "lp", 2200.0), white)
    body = s.periodic(lambda x: s.biquad(x, "bp", 900.0, q=0.6), white)
    spray = s.periodic(lambda x: s.biquad(x, "bp", 3000.0, q=0.9), white)
    out = [0.9 * a + 0.6 * b + 0.12 * c for a, b, c in zip(rush, body, spray)]
    for _ in range(int(70 * dur)):
        drop_s = r.uniform(0.025, 0.05)
        f0 = r.uniform(700.0, 2200.0)
        # A drop hitting water: a bubble's ring that slides up a little, over a tiny tick.
        ring = s.sine(lambda t, f0=f0, d=drop_s: f0 * (1.0 + 0.6 * t / d), drop_s)
        drop = s.apply(ring, s.exp_decay(len(ring), r.uniform(0.006, 0.014), attack=0.001))
        s.mix_into(out, drop, r.uniform(0.0, dur), gain=r.uniform(0.04, 0.14), wrap=True)
    # A slow, loop-periodic swell keeps it from sounding like static.
    swell = [1.0 + 0.1 * math.sin(s.TAU * 2.0 * i / n) + 0.05 * math.sin(s.TAU * 5.0 * i / n) for i in range(n)]
    return s.level(s.apply(out, swell), -21.0, 0.6)


def truck(r):
    """A friendly engine: it starts, revs up, chugs along and drives away."""
    dur = 4.5
    n = s.n_of(dur)

    def firing(t):
        if t < 0.45:
            return 13.0
        if t < 1.3:
            return 13.0 + 19.0 * (t - 0.45) / 0.85
        if t < 1.7:
            return 32.0 - 6.0 * (t - 1.3) / 0.4
        return 26.0 - 3.0 * max(0.0, t - 2.8) / 1.7   # falls a little as it leaves

    ph = s.phase_run(firing, n)
    # One "putt" per firing: a sharp pulse at each cycle start, shaped by the exhaust's resonance.
    pulse = [math.exp(-12.0 * p) * min(1.0, 30.0 * p) for p in ph]
    putt = s.biquad(pulse, "lp", 260.0, q=1.5)
    exhaust = s.biquad([v * p for v, p in zip(s.noise(dur, r), pulse)], "bp", 700.0, q=1.0)
    exhaust = s.biquad(exhaust, "lp", 2200.0)
    hum = s.biquad(s.shaped(lambda t: firing(t) * 3.0, dur, "saw"), "lp", 500.0)
    out = [1.0 * a + 0.45 * b + 0.25 * c for a, b, c in zip(putt, exhaust, hum)]
    out = s.biquad(out, "hp", 45.0)
    # Leaving: quieter and duller towards the end.
    away = s.envelope(n, [(0, 0), (0.08, 0.8), (0.45, 0.8), (1.3, 1.0), (2.8, 0.9), (dur, 0)])
    out = s.apply(out, away)
    out = s.biquad(out, "lp", lambda t: 3000.0 if t < 2.8 else 3000.0 - 2200.0 * (t - 2.8) / 1.7)
    return s.level(s.soft_clip(s.normalize(out, 1.0), 1.3), -17.0, 0.7)


def water(r):
    """Milk pouring into a tank: a soft rushing stream full of little rising bubbles; loops."""
    dur = 3.0
    white = s.noise(dur, r)
    stream = s.periodic(lambda x: s.biquad(x, "bp", 650.0, q=0.8), white)
    splash = s.periodic(lambda x: s.biquad(x, "hp", 3500.0), white)
    out = [0.45 * a + 0.04 * b for a, b in zip(stream, splash)]
    for _ in range(int(45 * dur)):
        length = r.uniform(0.02, 0.05)
        f0 = r.uniform(280.0, 850.0)
        rise = r.uniform(0.3, 0.8)
        bubble = s.sine(lambda t, f0=f0, rise=rise, length=length: f0 * (1.0 + rise * t / length), length)
        bubble = s.apply(bubble, s.exp_decay(len(bubble), length / 3.0, attack=0.002))
        s.mix_into(out, bubble, r.uniform(0.0, dur), gain=r.uniform(0.2, 0.6), wrap=True)
    out = s.periodic(lambda x: s.biquad(x, "lp", 5000.0), out)
    return s.level(out, -20.0, 0.6)


def main():
    d = s.out_dir()
    s.write(d, "CowSoundParticels/door_open.mp3", s.fade(door_open(s.rng(21)), 0.005, 0.05))
    s.write(d, "CowSoundParticels/shower.mp3", shower(s.rng(22)))
    s.write(d, "CowSoundParticels/truck.mp3", s.fade(truck(s.rng(23)), 0.01, 0.1))
    s.write(d, "water.mp3", water(s.rng(24)))


if __name__ == "__main__":
    main()
