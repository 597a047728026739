"""Small synthesis kit shared by the sound scripts: oscillators, envelopes, filters, mixing and
a mono 16-bit WAV writer. Signals are plain lists of floats in [-1, 1] at RATE samples a second.

Every random choice goes through a random.Random made with a fixed seed, so a rebuild writes
byte-identical files.
"""

import array
import math
import os
import random
import sys
import wave

# The audio front end mixes at this rate too, so no sound is resampled when it is loaded.
RATE = 22050

# The loudest a file may be. MP3 decoding overshoots the source's peaks by up to about a decibel,
# so a file that goes to full scale would clip when decoded. How loud sounds play against each
# other is the front end's mix (its effect and music volumes), not something a file needs to do.
PEAK_CEILING = 10.0 ** (-2.0 / 20.0)
TAU = 2.0 * math.pi


def n_of(seconds):
    """Samples in a duration."""
    return int(round(seconds * RATE))


def rng(seed):
    return random.Random(seed)


# --------------------------------------------------------------------------- oscillators

def phase_run(freq, n):
    """Phases (in cycles, 0..1) of an oscillator whose frequency is a constant or a function
    of time in seconds, sampled every sample."""
    out = [0.0] * n
    ph = 0.0
    if callable(freq):
        inv = 1.0 / RATE
        for i in range(n):
            out[i] = ph
            ph += freq(i * inv) * inv
            ph -= math.floor(ph)
    else:
        step = freq / RATE
        for i in range(n):
            out[i] = ph
            ph += step
            ph -= math.floor(ph)
    return out


def sine(freq, seconds):
    sin = math.sin
    return [sin(TAU * p) for p in phase_run(freq, n_of(seconds))]


def shaped(freq, seconds, shape):
    """Bright but soft waveforms from phases: 'tri', 'softsquare' (tanh of a sine), 'saw' (few
    harmonics, so it does not alias at these rates)."""
    sin = math.sin
    ph = phase_run(freq, n_of(seconds))
    if shape == "tri":
        return [1.0 - 4.0 * abs(p - 0.5) for p in ph]
    if shape == "softsquare":
        t = math.tanh
        return [t(3.0 * sin(TAU * p)) / 0.995 for p in ph]
    if shape == "saw":
        return [(sin(TAU * p) + sin(2 * TAU * p) / 2 + sin(3 * TAU * p) / 3 + sin(4 * TAU * p) / 4
                 + sin(5 * TAU * p) / 5) * 0.55 for p in ph]
    raise ValueError(shape)


def additive(freq, seconds, partials):
    """Sum of sine partials (ratio to the fundamental, amplitude, decay time constant in seconds
    or None for no decay). freq is a constant or a function of time."""
    n = n_of(seconds)
    ph = phase_run(freq, n)
    sin, exp = math.sin, math.exp
    out = [0.0] * n
    for ratio, amp, decay in partials:
        if not callable(freq) and freq * ratio > 0.45 * RATE:
            continue   # above what the sample rate can carry: it would fold back as a false tone
        k = TAU * ratio
        if decay is None:
            for i in range(n):
                out[i] += amp * sin(k * ph[i])
        else:
            d = exp(-1.0 / (decay * RATE))
            g = amp
            for i in range(n):
                out[i] += g * sin(k * ph[i])
                g *= d
    return out


def noise(seconds, r):
    u = r.uniform
    return [u(-1.0, 1.0) for _ in range(n_of(seconds))]


# --------------------------------------------------------------------------- envelopes

def envelope(n, points):
    """Piecewise-linear envelope through (time in seconds, level) points."""
    out = [0.0] * n
    pts = sorted(points)
    j = 0
    for i in range(n):
        t = i / RATE
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        if j + 1 >= len(pts):
            out[i] = pts[-1][1]
        else:
            (t0, v0), (t1, v1) = pts[j], pts[j + 1]
            out[i] = v0 + (v1 - v0) * (t - t0) / (t1 - t0) if t >= t0 else v0
    return out


def adsr(n, attack, decay, sustain, release):
    """Attack-decay-sustain over n samples, with the release inside the last `release` seconds."""
    total = n / RATE
    rel_start = max(attack + decay, total - release)
    return envelope(n, [(0.0, 0.0), (attack, 1.0), (attack + decay, sustain),
                        (rel_start, sustain), (total, 0.0)])


def exp_decay(n, tau, attack=0.002):
    """Quick linear attack then exponential decay with time constant tau seconds."""
    exp = math.exp
    a = max(1, n_of(attack))
    return [(i / a if i < a else 1.0) * exp(-i / (tau * RATE)) for i in range(n)]


def apply(sig, env):
    return [s * e for s, e in zip(sig, env)]


# --------------------------------------------------------------------------- filters

def _biquad_coeffs(kind, freq, q):
    w0 = TAU * min(freq, RATE * 0.45) / RATE
    c, s = math.cos(w0), math.sin(w0)
    alpha = s / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - c) / 2, 1 - c, (1 - c) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + c) / 2, -(1 + c), (1 + c) / 2
    elif kind == "bp":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0 = 1 + alpha
    return b0 / a0, b1 / a0, b2 / a0, (-2 * c) / a0, (1 - alpha) / a0


def biquad(sig, kind, freq, q=0.707, state=None):
    """Low-pass ('lp'), high-pass ('hp') or band-pass ('bp', 0 dB peak) filter. freq is a constant
    or a function of time in seconds (coefficients then follow it every 16 samples)."""
    out = [0.0] * len(sig)
    x1 = x2 = y1 = y2 = 0.0
    if state:
        x1, x2, y1, y2 = state
    moving = callable(freq)
    b0, b1, b2, a1, a2 = _biquad_coeffs(kind, freq(0.0) if moving else freq, q)
    for i, x in enumerate(sig):
        if moving and i % 16 == 0:
            b0, b1, b2, a1, a2 = _biquad_coeffs(kind, freq(i / RATE), q)
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def periodic(filter_fn, sig):
    """Runs a filter over a loop as if it repeated forever: the filter first settles on one pass,
    so the output joins its own start without a click."""
    twice = filter_fn(sig + sig)
    return twice[len(sig):]


def one_pole_lp(sig, freq):
    a = math.exp(-TAU * freq / RATE)
    y = 0.0
    out = [0.0] * len(sig)
    for i, x in enumerate(sig):
        y = (1 - a) * x + a * y
        out[i] = y
    return out


# --------------------------------------------------------------------------- mixing

def silence(seconds):
    return [0.0] * n_of(seconds)


def mix_into(buf, sig, at_seconds=0.0, gain=1.0, wrap=False):
    """Adds sig into buf starting at a time; with wrap, what runs past the end continues at the
    start (for loops)."""
    return mix_at(buf, sig, n_of(at_seconds), gain, wrap)


def mix_at(buf, sig, start, gain=1.0, wrap=False):
    """mix_into with the start given in samples."""
    n, m = len(buf), len(sig)
    pos = 0
    while pos < m:
        j = (start + pos) % n if wrap else start + pos
        if j >= n:
            break
        k = min(m - pos, n - j)
        buf[j:j + k] = [b + gain * x for b, x in zip(buf[j:j + k], sig[pos:pos + k])]
        pos += k
    return buf


def normalize(sig, peak):
    top = max(abs(s) for s in sig) or 1.0
    g = peak / top
    return [s * g for s in sig]


def level(sig, rms_db, peak_max):
    """Scales to a loudness (RMS in dB below full scale) without letting peaks pass peak_max, so
    sounds that play side by side feel about equally loud."""
    rms = math.sqrt(sum(x * x for x in sig) / len(sig)) or 1.0
    top = max(abs(x) for x in sig) or 1.0
    g = min(10.0 ** (rms_db / 20.0) / rms, peak_max / top)
    return [x * g for x in sig]


def fade(sig, fade_in, fade_out):
    n = len(sig)
    a, b = n_of(fade_in), n_of(fade_out)
    out = list(sig)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def soft_clip(sig, drive=1.0):
    t = math.tanh
    return [t(drive * s) for s in sig]


# --------------------------------------------------------------------------- output

def write(wavdir, asset, sig):
    """Writes sig as <wavdir>/<asset>.wav, 16-bit mono; asset is the game's path ending in .mp3
    or .wav, which tells the build whether to encode it."""
    path = os.path.join(wavdir, asset + ".wav")
    top = max((abs(x) for x in sig), default=0.0)
    if top > PEAK_CEILING:
        print(f"{asset}: peak {top:.2f} brought down to {PEAK_CEILING:.2f}", file=sys.stderr)
        sig = [x * (PEAK_CEILING / top) for x in sig]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = array.array("h", (int(round(max(-1.0, min(1.0, s)) * 32767)) for s in sig))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def out_dir():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {os.path.basename(sys.argv[0])} <wav dir>")
    return sys.argv[1]


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)
