#!/usr/bin/env python3
"""Synthesises the soundtrack and encodes it as soundtrack.mp3 (resource 130).

A 120 beats-a-minute piece of about 89.5 seconds, 44.1 kHz stereo: a kick drum on every beat, a
hat between beats, a bass line and a pad over a four-chord loop. The kick gives the beat detection
something to find. The encoder is plain `lame -V2` with no tag option: variable bit rate, joint
stereo, a Xing header frame first and no ID3 tag.

    python3 make-soundtrack.py            # writes soundtrack.mp3 beside this script
"""
import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 44100
SECONDS = 89.5
BPM = 120
FRAMES = int(RATE * SECONDS)
BEAT = RATE * 60 // BPM  # 22050 frames

# A minor, F major, C major, G major: root of the bass, then the pad's three notes (Hz).
CHORDS = [
    (110.00, (220.00, 261.63, 329.63)),
    (87.31, (174.61, 220.00, 261.63)),
    (130.81, (261.63, 329.63, 392.00)),
    (98.00, (196.00, 246.94, 293.66)),
]
BEATS_PER_CHORD = 8


def kick():
    """A falling sine with a fast decay: strong, short and low."""
    length = RATE // 4
    out = []
    phase = 0.0
    for i in range(length):
        t = i / RATE
        freq = 45.0 + 110.0 * math.exp(-t * 28.0)
        phase += 2.0 * math.pi * freq / RATE
        out.append(math.sin(phase) * math.exp(-t * 9.0))
    return out


def hat(rng):
    """Noise with a very fast decay, high-passed by differencing."""
    length = RATE // 20
    out = []
    last = 0.0
    for i in range(length):
        noise = rng.uniform(-1.0, 1.0)
        out.append((noise - last) * math.exp(-i / RATE * 70.0))
        last = noise
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "soundtrack.mp3")
    rng = random.Random(130)
    left = [0.0] * FRAMES
    right = [0.0] * FRAMES

    kick_wave = kick()
    hat_wave = hat(rng)
    beats = FRAMES // BEAT + 1
    for b in range(beats):
        start = b * BEAT
        for i, v in enumerate(kick_wave):
            if start + i >= FRAMES:
                break
            left[start + i] += 0.62 * v
            right[start + i] += 0.62 * v
        offbeat = start + BEAT // 2
        for i, v in enumerate(hat_wave):
            if offbeat + i >= FRAMES:
                break
            left[offbeat + i] += 0.10 * v
            right[offbeat + i] += 0.16 * v

    # Bass and pad, chord by chord; the pad swells over each chord and breathes left to right.
    chord_frames = BEAT * BEATS_PER_CHORD
    two_pi = 2.0 * math.pi
    for n in range(FRAMES):
        chord = CHORDS[(n // chord_frames) % len(CHORDS)]
        root, notes = chord
        t = n / RATE
        in_beat = (n % BEAT) / BEAT
        bass = math.sin(two_pi * root * t) * 0.22 * (1.0 - 0.6 * in_beat)
        in_chord = (n % chord_frames) / chord_frames
        swell = 0.05 * math.sin(math.pi * in_chord)
        pad = sum(math.sin(two_pi * f * t + k) for k, f in enumerate(notes)) * swell
        pan = 0.5 + 0.3 * math.sin(two_pi * t / 16.0)
        left[n] += bass + pad * (1.0 - pan)
        right[n] += bass + pad * pan

    # Fade in and out over a second so the piece starts and ends in silence.
    fade = RATE
    for n in range(fade):
        g = n / fade
        left[n] *= g
        right[n] *= g
        left[FRAMES - 1 - n] *= g
        right[FRAMES - 1 - n] *= g

    pcm = array.array("h")
    for l, r in zip(left, right):
        pcm.append(max(-32768, min(32767, int(round(l * 32767.0)))))
        pcm.append(max(-32768, min(32767, int(round(r * 32767.0)))))
    if sys.byteorder != "little":
        pcm.byteswap()

    with tempfile.TemporaryDirectory() as work:
        wav_path = os.path.join(work, "soundtrack.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["lame", "--quiet", "-V2", wav_path, target], check=True)
    print(target, os.path.getsize(target), "bytes")


if __name__ == "__main__":
    main()
