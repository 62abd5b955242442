#!/usr/bin/env python3
"""Compares two recordings of the game's music (raw signed 16-bit little-endian stereo, 44100 Hz).

Trims the leading silence of each, finds where the game started the piece again (the day's music loops),
aligns each run of the piece by cross-correlation, and prints sox's figures for both side by side, the
difference signal relative to the music, the correlation, the alignment along each run (timing drift),
and writes the aligned recordings as WAV files with their spectrograms. Standard library only; sox and
ImageMagick's convert make the figures and the pictures.
"""
import argparse
import array
import math
import operator
import os
import subprocess
import sys
import wave

RATE = 44100
BLOCK = 44  # frames per fine envelope block: about a millisecond
COARSE = 441  # frames per coarse envelope block: ten milliseconds
DEVICE_FRAMES = 1024  # the game's device buffer
# A frame counts as sound once either channel passes this (-60 dBFS): well above the ±1 step of
# FluidSynth's dither, well below any note's attack.
ONSET_LEVEL = 33
# A later stretch is the piece started again when its first second matches the opening this well,
# sample by sample. A fresh start renders the same samples again (a correlation of 1); music that
# merely repeats its opening theme carries the reverb and the notes still sounding from before it.
RESTART_MATCH = 0.99


def read_raw(path):
    data = array.array('h')
    with open(path, 'rb') as f:
        data.frombytes(f.read())
    if sys.byteorder != 'little':
        data.byteswap()
    if len(data) % 2:
        data = data[:-1]
    return data


def onset(x):
    for i in range(0, len(x), 2):
        if abs(x[i]) > ONSET_LEVEL or abs(x[i + 1]) > ONSET_LEVEL:
            return i // 2
    return None


def lead_in(first):
    """Frames from the start of the piece to its onset at raw frame first. The synthesiser starts a
    piece at the start of a device buffer, and the raw file starts with the first buffer; a piece
    whose first note came later than one buffer would be taken as starting one buffer late, which
    only adds frames to the comparison."""
    return first % DEVICE_FRAMES


def run_end(x, start, cut):
    """(end, silence): a run that the game cut at frame cut ends where the silence before the cut
    begins (the device went on while the piece was being loaded again), and how long that was."""
    end = cut
    while end > start and x[2 * end - 2] == 0 and x[2 * end - 1] == 0:
        end -= 1
    return end, cut - end


def mono(x, start, frames):
    """L+R of frames [start, start+frames), clipped to the recording."""
    lo = max(0, start) * 2
    hi = min(len(x), (start + frames) * 2)
    seg = x[lo:hi]
    return list(map(operator.add, seg[0::2], seg[1::2]))


def envelope(m, block=BLOCK):
    """Block magnitudes of a mono signal."""
    return [sum(map(abs, m[i:i + block])) for i in range(0, len(m) - block + 1, block)]


def lag_scores(ref, other, lags):
    """(correlation, lag) for each lag at which other[i + lag] can be set against ref[i]: Pearson's
    correlation coefficient."""
    n = len(ref)
    sx = sum(ref)
    vx = sum(map(operator.mul, ref, ref)) - sx * sx / n
    scores = []
    if vx <= 0:
        return scores
    for lag in lags:
        if lag < 0 or lag + n > len(other):
            continue
        seg = other[lag:lag + n]
        sy = sum(seg)
        vy = sum(map(operator.mul, seg, seg)) - sy * sy / n
        if vy > 0:
            scores.append(((sum(map(operator.mul, ref, seg)) - sx * sy / n) / math.sqrt(vx * vy), lag))
    return scores


def best_lag(ref, other, lags):
    """(lag, correlation) of the best match; (None, -inf) when no lag fits."""
    scores = lag_scores(ref, other, lags)
    if not scores:
        return None, -math.inf
    score, lag = max(scores)
    return lag, score


def align(a, a_at, b, b_guess, length_s, search_ms):
    """(frame, correlation): the frame in b, within ±search_ms of b_guess, that matches frame a_at of
    a, and how well its first second matches sample by sample. (None, -inf) where a is silent there
    or b has too little."""
    frames = int(length_s * RATE)
    ref = mono(a, a_at, frames)
    if len(ref) < frames or max(map(abs, ref)) <= ONSET_LEVEL:
        return None, -math.inf
    fine = ref[:min(frames, RATE)]

    def sample_by_sample(centre):
        lo = max(0, centre - 2 * BLOCK)
        region = mono(b, lo, centre + 2 * BLOCK + len(fine) - lo)
        lag, score = best_lag(fine, region, range(0, len(region) - len(fine) + 1))
        return (None, -math.inf) if lag is None else (lo + lag, score)

    # The usual case first: the same timing.
    at, score = sample_by_sample(b_guess)
    if score >= RESTART_MATCH:
        return at, score
    # Else on millisecond envelopes, the grid laid on the guess. An envelope matches a fading sound
    # about equally well at many lags, so the best few are each tried sample by sample.
    blocks = min(int(search_ms * RATE / 1000) // BLOCK, b_guess // BLOCK)
    lo = b_guess - blocks * BLOCK
    region = mono(b, lo, 2 * blocks * BLOCK + frames)
    env_ref, env_region = envelope(ref), envelope(region)
    tried = []
    for _, lag in sorted(lag_scores(env_ref, env_region, range(0, len(env_region) - len(env_ref) + 1)),
                         reverse=True):
        if len(tried) == 3:
            break
        if all(abs(lag - t) > 4 for t in tried):
            tried.append(lag)
            cand, cand_score = sample_by_sample(lo + lag * BLOCK)
            if cand_score > score:
                at, score = cand, cand_score
    return at, score


def piece_starts(x, first, end):
    """Frames where the piece starts in x before frame end: its onset, then every later stretch
    whose first second is the opening again."""
    starts = [first]
    env = envelope(mono(x, 0, end), COARSE)
    template = env[first // COARSE:first // COARSE + 200]  # the first two seconds
    if len(template) < 200:
        return starts
    i = first // COARSE + 500  # a piece is longer than five seconds
    while i + len(template) <= len(env):
        # On the coarse grid a sharp attack matches only roughly; the sample-by-sample match decides.
        _, score = best_lag(template, env, [i])
        if score < 0.6:
            i += 1
            continue
        # The best place in the next half second, then the exact frame.
        j, _ = best_lag(template, env, range(i, min(i + 50, len(env) - len(template) + 1)))
        at, match = align(x, first, x, j * COARSE + first % COARSE, 1.0, 30)
        if at is not None and match >= RESTART_MATCH and at < end:
            starts.append(at)
            i = at // COARSE + 500
        else:
            i += 50
    return starts


def stats(x):
    """RMS and peak per channel and together, of an interleaved stereo signal (sample units)."""
    def rms(s):
        return math.sqrt(sum(map(operator.mul, s, s)) / len(s)) if len(s) else 0.0
    left, right = x[0::2], x[1::2]
    return {'rms': rms(x), 'rms_l': rms(left), 'rms_r': rms(right),
            'peak': max(map(abs, x)) if len(x) else 0}


def db(ratio):
    return -math.inf if ratio <= 0 else 20 * math.log10(ratio)


def fmt_db(v):
    return '-inf' if v == -math.inf else f'{v:.1f}'


def write_wav(path, x):
    clipped = array.array('h', (max(-32768, min(32767, v)) for v in x)) if not isinstance(x, array.array) else x
    if sys.byteorder != 'little':
        clipped = array.array('h', clipped)
        clipped.byteswap()
    with wave.open(path, 'wb') as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(clipped.tobytes())


def sox_stat(path):
    r = subprocess.run(['sox', path, '-n', 'stat'], capture_output=True, text=True, check=True)
    figures = {}
    for line in r.stderr.splitlines():
        if ':' in line:
            key, value = line.split(':', 1)
            figures[' '.join(key.split())] = value.strip()
    return figures


def spectrogram(wav, png, title):
    # One fixed scale (0 dBFS at the top, 100 dB range) so that the pictures compare colour for colour.
    subprocess.run(['sox', wav, '-n', 'remix', '-', 'spectrogram', '-x', '1200', '-y', '513', '-z', '100',
                    '-Z', '0', '-t', title, '-o', png], check=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument('--before', required=True)
    p.add_argument('--after', required=True)
    p.add_argument('--seconds', type=float, default=60)
    p.add_argument('--piece', default='MUSA.MID')
    p.add_argument('--out', required=True)
    opt = p.parse_args()

    a, b = read_raw(opt.before), read_raw(opt.after)
    oa, ob = onset(a), onset(b)
    if oa is None or ob is None:
        sys.exit('no music in ' + (opt.before if oa is None else opt.after))
    want = int(opt.seconds * RATE)

    # The first seconds of the music, matched within half a second of the onsets' guess.
    first = min(5.0, opt.seconds / 2)
    ob0, _ = align(a, oa, b, ob, first, 500)
    if ob0 is None:
        sys.exit('the first seconds of the two recordings could not be aligned')
    starts_a = piece_starts(a, oa, min(len(a) // 2, oa + want))
    starts_b = piece_starts(b, ob0, min(len(b) // 2, ob0 + want))
    starts_b[0] = ob0

    # Each run of the piece is compared with the same run in the other recording, from its own start:
    # when the game starts the piece again depends on its clock, not on how the music is played. A
    # run ends where the synthesiser was started again: the piece's lead-in before the next onset.
    lead_a, lead_b = lead_in(oa), lead_in(ob)
    runs = []  # (start in a, start in b, frames)
    total = 0
    gaps = []  # (before, after): frames of silence between a run and the next
    for k in range(min(len(starts_a), len(starts_b))):
        a0, b0 = starts_a[k], starts_b[k]
        a_end, a_gap = run_end(a, a0, starts_a[k + 1] - lead_a) if k + 1 < len(starts_a) else (len(a) // 2, 0)
        b_end, b_gap = run_end(b, b0, starts_b[k + 1] - lead_b) if k + 1 < len(starts_b) else (len(b) // 2, 0)
        gaps.append((a_gap, b_gap))
        n = min(a_end - a0, b_end - b0, want - total)
        if n <= 0:
            break
        runs.append((a0, b0, n))
        total += n
    xa, xb = array.array('h'), array.array('h')
    for a0, b0, n in runs:
        xa.extend(a[a0 * 2:(a0 + n) * 2])
        xb.extend(b[b0 * 2:(b0 + n) * 2])
    frames = total

    # Along each run: where each later stretch of the first recording matches in the second,
    # relative to the run's start. A steady zero is no drift.
    drift = []
    for a0, b0, n in runs:
        t = 5.0
        while (t + 2.0) * RATE <= n:
            at, match = align(a, a0 + int(t * RATE), b, b0 + int(t * RATE), 2.0, 100)
            lag = None if at is None else (at - b0 - int(t * RATE)) * 1000.0 / RATE
            drift.append(((a0 - oa) / RATE + t, lag, match))
            t += 5.0

    sa, sb = stats(xa), stats(xb)
    diff = list(map(operator.sub, xb, xa))
    sd = stats(diff)
    dot = sum(map(operator.mul, xa, xb))
    ma, mb = sum(xa) / len(xa), sum(xb) / len(xb)
    var_a = sa['rms'] ** 2 - ma * ma
    var_b = sb['rms'] ** 2 - mb * mb
    corr = (dot / len(xa) - ma * mb) / math.sqrt(var_a * var_b) if var_a > 0 and var_b > 0 else float('nan')
    # With the level matched (after ≈ g × before), what is left of the difference.
    gain = dot / (sa['rms'] ** 2 * len(xa)) if sa['rms'] > 0 else 0.0
    residual = 0.0 if sd['peak'] == 0 else math.sqrt(sum((y - gain * x) ** 2 for x, y in zip(xa, xb)) / len(xa))

    os.makedirs(opt.out, exist_ok=True)
    wavs = {}
    for name, x in (('before', xa), ('after', xb), ('difference', diff)):
        wavs[name] = os.path.join(opt.out, name + '.wav')
        write_wav(wavs[name], x)
    stat = {name: sox_stat(path) for name, path in wavs.items()}
    for figures in stat.values():
        # sox gives a nonsense frequency (and no volume adjustment) for a signal that is all zero.
        if figures.get('Rough frequency', '0').startswith('-'):
            figures['Rough frequency'] = 'n/a'
        figures.setdefault('Volume adjustment', 'n/a')
    pngs = {}
    for name in ('before', 'after', 'difference'):
        pngs[name] = os.path.join(opt.out, name + '.png')
        spectrogram(wavs[name], pngs[name], f'{name}: {opt.piece}, {frames / RATE:.1f} s')
    side = os.path.join(opt.out, 'side_by_side.png')
    subprocess.run(['convert', pngs['before'], pngs['after'], '+append', side], check=True)

    print(f'{opt.piece}: {frames / RATE:.2f} s compared; the music starts at {oa / RATE:.3f} s (before) and '
          f'{ob / RATE:.3f} s (after) in the raw files')
    for k, (a0, b0, n) in enumerate(runs):
        late = ((b0 - ob0) - (a0 - oa)) * 1000.0 / RATE
        again = '' if k == 0 else (
            f'; after started it again {abs(late):.1f} ms {"later" if late >= 0 else "earlier"}, '
            f'after {gaps[k - 1][0] * 1000.0 / RATE:.1f} ms (before) and {gaps[k - 1][1] * 1000.0 / RATE:.1f} ms '
            f'(after) of silence')
        print(f'  run {k + 1} of the piece: from {(a0 - oa) / RATE:.3f} s (before) and {(b0 - ob0) / RATE:.3f} s '
              f'(after), {n / RATE:.2f} s compared{again}')
    if len(runs) > 1:
        print('  (the game starts the piece again on its half-second day clock, which stops for the night and '
              'runs again from the moment the morning message is answered: when is not the music\'s doing)')
    if len(starts_a) != len(starts_b):
        print(f'  the piece started {len(starts_a)} times in before and {len(starts_b)} times in after')
    print()
    rows = ['RMS amplitude', 'Maximum amplitude', 'Minimum amplitude', 'Mean norm', 'Mean amplitude',
            'Rough frequency', 'Volume adjustment']
    print(f'{"sox stat":<22}{"before":>16}{"after":>16}{"difference":>16}')
    for row in rows:
        print(f'{row:<22}' + ''.join(f'{stat[n].get(row, "?"):>16}' for n in ('before', 'after', 'difference')))
    full = 32768.0
    print(f'{"RMS dBFS (L, R)":<22}' + ''.join(
        f'{fmt_db(db(s["rms_l"] / full)) + ", " + fmt_db(db(s["rms_r"] / full)):>16}' for s in (sa, sb, sd)))
    print()
    level = db(sb['rms'] / sa['rms'])
    diff_rms = db(sd['rms'] / sa['rms'])
    diff_peak = db(sd['peak'] / sa['peak'])
    resid = db(residual / sb['rms'])
    differing = sum(1 for v in diff if v)
    print(f'level after - before (RMS):                 {fmt_db(level)} dB')
    print(f'difference RMS relative to before RMS:      {fmt_db(diff_rms)} dB')
    print(f'difference peak relative to before peak:    {fmt_db(diff_peak)} dB '
          f'(largest difference {sd["peak"]} of 32768; {differing} of {len(diff)} samples differ)')
    print(f'difference left once the level is matched:  {fmt_db(resid)} dB (after ~ {gain:.4f} x before)')
    print(f'correlation coefficient:                    {corr:.6f}')
    print('alignment along the runs (ms, after relative to before): ' +
          (', '.join(f'{t:.0f} s: ' + ('quiet' if d is None else f'{d:+.2f}' + ('' if m >= 0.9 else f' (match {m:.2f})'))
                     for t, d, m in drift) or 'none'))
    print('spectrograms: ' + ', '.join(pngs[n] for n in ('before', 'after', 'difference')) + '; side by side: ' + side)
    print()
    # Only lags found with a close match count: a stretch that matches nowhere well has no timing.
    seen = [d for _, d, m in drift if d is not None and m >= 0.9]
    max_drift = max((abs(d) for d in seen), default=0.0)
    if sd['peak'] == 0:
        verdict = f'identical sample for sample over {frames / RATE:.1f} s'
    elif sd['peak'] <= 2:
        # FluidSynth dithers its 16-bit output by up to one step either way; two renderings that differ
        # only there differ by at most two steps, 84 dB below full scale.
        verdict = (f'the same music: the recordings differ by at most {sd["peak"]} steps of 32768 '
                   f'(the size of the 16-bit dither) over {frames / RATE:.1f} s')
    else:
        verdict = (f'the recordings differ: level {fmt_db(level)} dB, difference {fmt_db(diff_rms)} dB RMS and '
                   f'{fmt_db(diff_peak)} dB peak relative to the music, correlation {corr:.4f}, '
                   f'{fmt_db(resid)} dB left with the level matched')
    print(f'verdict ({opt.piece}): {verdict}; {len(runs)} run(s) of the piece; the alignment moves by at most '
          f'{max_drift:.2f} ms within a run')


if __name__ == '__main__':
    main()
