#!/usr/bin/env python3
"""compare.py BIN_DIR [--quick] [--only import,save,documents]

Import and save beside their peers, and the cost of documents that grow with the wrong product.
Every contestant runs as a whole process in turn (A B C A B C ...), so each round's ratios compare
runs made under the same load; medians are printed with their spread (min-max). Peak memory is
the process's peak resident set (wait4); the import also prints it above each contestant's peak on
a tiny document, which leaves out what the program and its libraries hold before reading. Ratios are ours / theirs in time unless named otherwise,
each next to its goal.
"""

import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import documents

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.environ.get('DAE_CORPUS', os.path.join(os.path.dirname(ROOT), 'shared', 'corpus'))
WORK = os.path.join(ROOT, 'build', 'bench-work')


class Run:
    def __init__(self, seconds, peak_bytes, ok, output):
        self.seconds, self.peak, self.ok, self.output = seconds, peak_bytes, ok, output


def run(command, timeout=None):
    """Wall time, peak resident bytes and success of one run; seconds None when it ran past
    `timeout` and was stopped. The peak comes from GNU time, a small process of its own: a child
    of this interpreter would count the interpreter's pages as its own."""
    with tempfile.TemporaryFile() as output, tempfile.NamedTemporaryFile('r') as peak:
        start = time.perf_counter()
        process = subprocess.Popen(['/usr/bin/time', '-f', '%M', '-o', peak.name] + command, stdout=output,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            return Run(None, 0, False, b'')
        seconds = time.perf_counter() - start
        lines = peak.read().split()
        output.seek(0)
        text = output.read()
    kib = int(lines[-1]) if lines and lines[-1].isdigit() else 0
    return Run(seconds, kib * 1024, process.returncode == 0, text)


def paired(contestants, pairs):
    """{name: [Run]} from `pairs` rounds of every contestant in turn; a failed run stops its contestant."""
    results = {name: [] for name, _ in contestants}
    failed = set()
    for _ in range(pairs):
        for name, command in contestants:
            if name in failed:
                continue
            result = run(command)
            if not result.ok:
                failed.add(name)
                results[name] = None
                continue
            results[name].append(result)
    return results


def median(values):
    return statistics.median(values) if values else None


def spread(values, scale=1.0, digits=3):
    if not values:
        return 'fail'
    form = '%%.%df' % digits
    return (form + ' (' + form + '-' + form + ')') % (median(values) * scale, min(values) * scale, max(values) * scale)


def ratios(a, b, key=lambda r: r.seconds):
    """Per-round ratios a/b of two contestants' runs."""
    if not a or not b:
        return []
    return [key(x) / key(y) for x, y in zip(a, b) if key(y)]


def goal_line(label, values, goal, at_most=True):
    if not values:
        return '    %-34s %-22s goal %s %s' % (label, 'fail', '<=' if at_most else '>=', goal)
    m = median(values)
    met = m <= goal if at_most else m >= goal
    return '    %-34s %-22s goal %s %-5s %s' % (label, spread(values, digits=2), '<=' if at_most else '>=', goal,
                                               'met' if met else 'not met')


def corpus_largest(count):
    found = []
    for folder, _, files in os.walk(CORPUS):
        for name in files:
            if name.endswith('.dae'):
                path = os.path.join(folder, name)
                found.append((os.path.getsize(path), path))
    return [path for _, path in sorted(found)[-count:]]


def generated(bin_dir, sizes):
    os.makedirs(WORK, exist_ok=True)
    paths = []
    for megabytes in sizes:
        path = os.path.join(WORK, 'grid-%d.dae' % megabytes)
        if not os.path.exists(path):
            subprocess.run([os.path.join(bin_dir, 'import'), '--generate', path + '.part', str(megabytes)], check=True)
            os.replace(path + '.part', path)
        paths.append(path)
    return paths


def mb(path):
    return os.path.getsize(path) / 1e6


def row(document, size, name, runs, seconds=None, baseline=None):
    if runs is None:
        print('%-30s %7.1f  %-22s %s' % (document, size, name, 'fail'))
        return
    times = seconds or [r.seconds for r in runs]
    peak = max(r.peak for r in runs) / 1e6
    above = '' if baseline is None else '%6.2f' % ((peak - baseline / 1e6) / size)
    print('%-30s %7.1f  %-22s %-26s %8.1f %8.1f %6.2f %s' % (document, size, name, spread(times), size / median(times),
                                                            peak, peak / size, above))


HEADER = '%-30s %7s  %-22s %-26s %8s %8s %6s' % ('document', 'MB', 'contestant', 'median s (min-max)', 'MB/s',
                                                 'peak MB', 'x doc')
IMPORT_HEADER = HEADER + ' %s' % 'x doc above tiny'

TINY = ('<?xml version="1.0" encoding="utf-8"?>\n'
        '<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1"><scene/></COLLADA>\n')


def tiny_document():
    os.makedirs(WORK, exist_ok=True)
    path = os.path.join(WORK, 'tiny.dae')
    with open(path, 'w') as out:
        out.write(TINY)
    return path


def import_contestants(bin_dir, path):
    return [('ours in process', [os.path.join(bin_dir, 'import'), path]),
            ('ours daescene', [os.path.join(bin_dir, 'daescene'), path, '--summary']),
            ('assimp info -r', ['assimp', 'info', path, '-r']),
            ('xmllint --noout', ['xmllint', '--noout', '--huge', path])]


def baselines(bin_dir, pairs):
    """Each contestant's median peak on a tiny document: what it holds before any document's
    data. A contestant that refuses the document still shows its peak."""
    path = tiny_document()
    peaks = {name: [] for name, _ in import_contestants(bin_dir, path)}
    for _ in range(pairs):
        for name, command in import_contestants(bin_dir, path):
            peaks[name].append(run(command).peak)
    return {name: median(values) for name, values in peaks.items()}


def import_section(bin_dir, files, pairs):
    print('== import (%d pairs)' % pairs)
    base = baselines(bin_dir, pairs)
    print('peak on a tiny document, MB: ' + ', '.join('%s %.1f' % (name, peak / 1e6) for name, peak in base.items()))
    print(IMPORT_HEADER)
    for path in files:
        size, name = mb(path), os.path.basename(path)
        results = paired(import_contestants(bin_dir, path), pairs)
        inside = results['ours in process']
        parse = [float(r.output.split()[0]) for r in inside] if inside else None
        row(name, size, 'ours in process', inside, parse, base['ours in process'])
        for contestant in ('ours daescene', 'assimp info -r', 'xmllint --noout'):
            row(name, size, contestant, results[contestant], baseline=base[contestant])
        ours, peer, floor = results['ours daescene'], results['assimp info -r'], results['xmllint --noout']
        print(goal_line('daescene / assimp -r (time)', ratios(ours, peer), 0.5))
        print(goal_line('daescene / xmllint (time)', ratios(ours, floor), 2))
        print(goal_line('daescene peak / document', [r.peak / 1e6 / size for r in ours or []], 2))
        print(goal_line('daescene peak above tiny / doc',
                        [(r.peak - base['ours daescene']) / 1e6 / size for r in ours or []], 2))


def save_section(bin_dir, files, pairs):
    print('== save (%d pairs): ours writes the records it imported, assimp exports what it imported' % pairs)
    print(HEADER)
    os.makedirs(WORK, exist_ok=True)
    ours_out, peer_out, inside_out = (os.path.join(WORK, n) for n in ('saved-ours.dae', 'saved-assimp.dae',
                                                                      'saved-inside.dae'))
    for path in files:
        size, name = mb(path), os.path.basename(path)
        results = paired([('ours save in process', [os.path.join(bin_dir, 'save'), path, inside_out]),
                          ('ours daescene --write', [os.path.join(bin_dir, 'daescene'), path, '--write', ours_out]),
                          ('assimp export', ['assimp', 'export', path, peer_out])], pairs)
        inside = results['ours save in process']
        if inside:
            # The save alone: its time, and its own peak as a multiple of the document it wrote.
            fields = [r.output.split() for r in inside]
            seconds = [float(f[0]) for f in fields]
            written = int(fields[0][2]) / 1e6
            own = [int(f[1]) / 1e6 / written for f in fields]
            print('%-30s %7.1f  %-22s %-26s %8.1f %8s %6s' % (name, size, 'ours save alone', spread(seconds),
                                                             written / median(seconds), '', ''))
        for contestant in ('ours daescene --write', 'assimp export'):
            row(name, size, contestant, results[contestant])
        ours, peer = results['ours daescene --write'], results['assimp export']
        print(goal_line('assimp / daescene (throughput)', ratios(peer, ours), 3, at_most=False))
        small = ' (fixed buffers weigh on a small document)' if inside and written < 1 else ''
        print(goal_line('save alone: own peak / written', own if inside else [], 1.5) + small)
        print(goal_line('daescene --write peak / document', [r.peak / 1e6 / size for r in ours or []], 1e9)
              .replace('goal <= 1000000000.0 met', '(import included)'))
        for leftover in (ours_out, peer_out, inside_out):
            if os.path.exists(leftover):
                os.remove(leftover)


def documents_section(bin_dir, timeout):
    print('== documents whose cost grows with the wrong product (one run each, at most %d s)' % timeout)
    print('%-24s %7s  %-10s %12s %9s %7s' % ('document', 'MB', 'step', 'seconds', 'peak MB', 'x doc'))
    host = os.path.join(bin_dir, 'dae-host')
    for label, path in documents.write_all(os.path.join(WORK, 'documents')):
        size = mb(path)
        for step, extra in (('open', []), ('preview', ['--preview'])):
            r = run([host, '--open', path] + extra, timeout=timeout)
            if r.seconds is None:
                print('%-24s %7.2f  %-10s %12s %9s %7s' % (label, size, step, '> %d' % timeout, '-', '-'))
                continue
            seconds = '%.2f' % r.seconds + ('' if r.ok else ' fail')
            print('%-24s %7.2f  %-10s %12s %9.1f %7.1f' % (label, size, step, seconds, r.peak / 1e6, r.peak / 1e6 / size))
    print('    goal: any 2 MB document opens and previews within a few seconds, its peak a small multiple of it')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('bin_dir')
    parser.add_argument('--quick', action='store_true', help='3 pairs, no documents above 10 MB')
    parser.add_argument('--only', default='import,save,documents')
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin_dir)
    pairs = 3 if args.quick else 5
    files = corpus_largest(3) + generated(bin_dir, [10] if args.quick else [10, 100, 200])
    sections = args.only.split(',')
    if 'import' in sections:
        import_section(bin_dir, files, pairs)
    if 'save' in sections:
        save_section(bin_dir, files, pairs)
    if 'documents' in sections:
        documents_section(bin_dir, 20 if args.quick else 60)
    return 0


if __name__ == '__main__':
    sys.exit(main())
