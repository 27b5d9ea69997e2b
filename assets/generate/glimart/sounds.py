# Synthesis of the two sound effects, in plain Python floats so every run gives the same samples.
import math

SKUPIO_RATE = 14925
SKUPIO_SAMPLES = 16764
SKUPIO_LEAD = 15  # silent samples before the strike
SKUPIO_TAIL = 33  # silent samples after the ring

SHOT_RATE = 22050
SHOT_SAMPLES = 6832

# Bell partials: (frequency Hz, amplitude, decay time constant s). Inharmonic, like a struck bar;
# no close pairs, whose beating would make the ring swell again instead of dying away smoothly.
BELL_PARTIALS = [
    (846.0, 1.00, 0.34),
    (1208.0, 0.80, 0.30),
    (2310.0, 0.42, 0.17),
    (3390.0, 0.12, 0.09),
    (425.0, 0.10, 0.30),
]


def _to_u8(v):
    return max(0, min(255, int(math.floor(128.0 + v + 0.5))))


def skupio():
    """Level complete: a struck bell, full scale at once, ringing down to a few percent."""
    n = SKUPIO_SAMPLES - SKUPIO_LEAD - SKUPIO_TAIL
    ring = []
    for i in range(n):
        t = i / SKUPIO_RATE
        v = 0.0
        for f, a, tau in BELL_PARTIALS:
            v += a * math.exp(-t / tau) * math.cos(2 * math.pi * f * t)
        ring.append(v)
    # Scale so the strongest few peaks of either sign just touch the ends of the 8-bit range.
    pos = sorted((v for v in ring if v > 0), reverse=True)
    neg = sorted((-v for v in ring if v < 0), reverse=True)
    gain = 128.0 / min(pos[2], neg[2])
    body = [_to_u8(v * gain) for v in ring]
    # The silence after the ring starts on the next sample: keep the last ringing sample off 128.
    if body[-1] == 128:
        body[-1] = 127
    if body[0] == 128:
        body[0] = 129
    return [128] * SKUPIO_LEAD + body + [128] * SKUPIO_TAIL


class _Lcg:
    """A fixed 32-bit generator so the noise never depends on a library's random stream."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def uniform(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def _biquad(samples, b0, b1, b2, a1, a2):
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def _lowpass(samples, f, rate, q=0.7071):
    w = 2 * math.pi * f / rate
    alpha = math.sin(w) / (2 * q)
    cw = math.cos(w)
    a0 = 1 + alpha
    return _biquad(samples, (1 - cw) / 2 / a0, (1 - cw) / a0, (1 - cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0)


def _highpass(samples, f, rate, q=0.7071):
    w = 2 * math.pi * f / rate
    alpha = math.sin(w) / (2 * q)
    cw = math.cos(w)
    a0 = 1 + alpha
    return _biquad(samples, (1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0)


def shot8(seed=8):
    """Crash: a soft, muffled noise burst, band-limited to roughly 0.1-1.3 kHz, fading to silence."""
    rng = _Lcg(seed)
    n = SHOT_SAMPLES
    noise = [rng.uniform() * 2 - 1 for _ in range(n)]
    band = _highpass(_highpass(noise, 120.0, SHOT_RATE), 120.0, SHOT_RATE)
    band = _lowpass(_lowpass(_lowpass(band, 1000.0, SHOT_RATE), 1000.0, SHOT_RATE), 1150.0, SHOT_RATE)
    out = []
    attack = int(0.004 * SHOT_RATE)
    for i, v in enumerate(band):
        t = i / SHOT_RATE
        env = math.exp(-t / 0.075)
        if i < attack:
            env *= i / attack
        # The last tenth eases the residue down to exact silence.
        fade_start = int(n * 0.86)
        if i >= fade_start:
            u = (i - fade_start) / (n - 1 - fade_start)
            env *= 0.5 * (1 + math.cos(math.pi * u))
        out.append(v * env)
    # Soft: the loudest swing stays about a fifth of full scale, inside 106..154 after rounding.
    gain = min(25.0 / max(out), 21.5 / -min(out))
    return [_to_u8(v * gain) for v in out]
