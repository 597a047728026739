"""The title and game music, "CowSoundParticels/background2.mp3": a cheerful farmyard tune in
C major at 140 beats a minute, sixteen bars (about 27 s) that loop seamlessly.

A marimba-and-ocarina melody over an "oom-pah" of plucked bass and ukulele chords, with a soft
shaker. Notes that ring past the last bar are folded back onto the start, so the end of the loop
flows into its beginning exactly as the middle flows on.
"""

import math

import _synth as s

BPM = 140
BEAT = s.RATE * 60 // BPM          # 9450 samples: a whole number, so bars line up exactly
BARS = 16
REST = None

# Melody: (MIDI note or REST, beats) per bar; every bar adds up to four beats.
_A1 = [(76, .5), (76, .5), (79, .5), (79, .5), (81, .5), (79, .5), (76, 1)]
_A2 = [(77, .5), (77, .5), (81, .5), (81, .5), (79, 1), (77, 1)]
_PICKUP = [(72, 2), (REST, 1), (67, .5), (71, .5)]
MELODY = [
    _A1, _A2, [(74, .5), (76, .5), (77, .5), (79, .5), (77, .5), (76, .5), (74, 1)], [(72, 1), (76, 1), (72, 2)],
    _A1, [(77, .5), (81, .5), (84, 1), (81, .5), (79, .5), (77, 1)],
    [(79, .5), (77, .5), (76, .5), (74, .5), (71, 1), (74, 1)], _PICKUP,
    [(72, .5), (77, .5), (77, .5), (77, .5), (81, 1), (77, 1)], [(76, .5), (79, .5), (79, .5), (79, .5), (84, 1), (79, 1)],
    [(74, .5), (77, .5), (81, .5), (77, .5), (79, .5), (77, .5), (76, .5), (74, .5)],
    [(79, 1.5), (77, .5), (76, .5), (74, .5), (71, 1)],
    _A1, _A2, [(74, .5), (76, .5), (77, .5), (74, .5), (79, 1), (71, 1)], _PICKUP,
]

# Chord per bar: bass root, bass fifth, chord tones for the off-beat strum.
C, F, G, G7 = (48, 43, (60, 64, 67)), (41, 48, (60, 65, 69)), (43, 50, (59, 62, 67)), (43, 50, (59, 62, 65, 67))
CHORDS = [C, F, G, C, C, F, G, C, F, C, G7, G7, C, F, G, C]
SPARKLE_BARS = range(8, 12)   # the middle section gets a glockenspiel an octave above the melody


def mallet(note, beats):
    f = s.midi_hz(note)
    length = beats * 60.0 / BPM + 0.6
    sig = s.additive(f, length, [(1.0, 1.0, 0.38), (3.93, 0.22, 0.04), (2.0, 0.08, 0.12)])
    return s.apply(sig, s.exp_decay(len(sig), 1e9, attack=0.003))


def ocarina(note, beats):
    f = s.midi_hz(note)
    held = beats * 60.0 / BPM * 0.9
    length = held + 0.08
    vib = lambda t: f * (1.0 + 0.006 * math.sin(s.TAU * 5.2 * t) * min(1.0, t / 0.25))
    sig = s.additive(vib, length, [(1.0, 1.0, None), (2.0, 0.12, None), (3.0, 0.05, None)])
    return s.apply(sig, s.adsr(len(sig), 0.03, 0.08, 0.7, 0.08))


def glock(note, beats):
    f = s.midi_hz(note)
    sig = s.additive(f, 0.9, [(1.0, 1.0, 0.3), (2.76, 0.2, 0.06)])
    return s.apply(sig, s.exp_decay(len(sig), 1e9, attack=0.002))


def bass(note):
    sig = s.additive(s.midi_hz(note), 0.5, [(1.0, 1.0, 0.2), (2.0, 0.6, 0.1), (3.0, 0.3, 0.06), (4.0, 0.1, 0.04)])
    return s.fade(s.apply(sig, s.exp_decay(len(sig), 1e9, attack=0.006)), 0.0, 0.06)


def pluck(note):
    sig = s.additive(s.midi_hz(note), 0.35, [(1.0, 1.0, 0.09), (2.0, 0.45, 0.05), (3.0, 0.25, 0.03)])
    return s.fade(s.apply(sig, s.exp_decay(len(sig), 1e9, attack=0.002)), 0.0, 0.05)


def shaker(r):
    sig = s.biquad(s.noise(0.06, r), "hp", 6500.0)
    return s.apply(sig, s.exp_decay(len(sig), 0.012, attack=0.004))


def main():
    r = s.rng(2)
    total = BARS * 4 * BEAT
    out = [0.0] * total
    cache = {}

    def voice(kind, *key):
        if (kind, key) not in cache:
            cache[(kind, key)] = kind(*key)
        return cache[(kind, key)]

    for bar, (notes, (root, fifth, chord)) in enumerate(zip(MELODY, CHORDS)):
        assert abs(sum(b for _, b in notes) - 4) < 1e-9, f"bar {bar + 1} does not have four beats"
        start = bar * 4 * BEAT
        beat = 0.0
        for note, beats in notes:
            if note is not REST:
                at = start + int(beat * BEAT)
                s.mix_at(out, voice(mallet, note, beats), at, 0.5, wrap=True)
                s.mix_at(out, voice(ocarina, note, beats), at, 0.28, wrap=True)
                if bar in SPARKLE_BARS:
                    s.mix_at(out, voice(glock, note + 12, beats), at, 0.12, wrap=True)
            beat += beats
        s.mix_at(out, voice(bass, root), start, 0.5, wrap=True)
        s.mix_at(out, voice(bass, fifth), start + 2 * BEAT, 0.45, wrap=True)
        for b in (1, 3):
            for k, tone in enumerate(chord):   # a quick strum, low string first
                s.mix_at(out, voice(pluck, tone), start + b * BEAT + k * 130, 0.16, wrap=True)
        for b in range(4):
            s.mix_at(out, shaker(r), start + b * BEAT + BEAT // 2, 0.05, wrap=True)
    s.write(s.out_dir(), "CowSoundParticels/background2.mp3", s.level(out, -20.0, 0.55))


if __name__ == "__main__":
    main()
