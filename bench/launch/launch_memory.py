#!/usr/bin/env python3
"""Where the launch's resident memory is: run by bench_Launch as its probe
(PLENWICK_LAUNCH_PROBE), on the data it seeded.

  PLENWICK_LAUNCH_PROBE="python3 bench/launch/launch_memory.py [--bare] [--heaptrack] OUT" \\
    xvfb-run -a -s "-screen 0 1920x1080x24" scripts/test-session.sh -- \\
    build/test/bench/bench_Launch --benchmark_filter=busy

Starts the program (or, with --bare, the bare window) the way the benchmark
does, waits for its settled frame, then writes OUT/smaps and prints the
resident memory by mapping and the largest anonymous mappings (glibc's heaps).
With --heaptrack the program runs under heaptrack and is killed once settled,
so heaptrack's "leaked" allocations are those live at the settled frame:
`heaptrack_print -f OUT/heaptrack.zst --print-leaks 1`, or
`-F stacks.txt --flamegraph-cost-type leaked` for one line a stack.
"""
import collections
import os
import re
import shutil
import signal
import subprocess
import sys
import time


def process_tree(root):
    children = collections.defaultdict(list)
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                parent = int(f.read().rsplit(')', 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        children[parent].append(int(entry))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children[pid])
    return found


def summary(smaps_text, top=25):
    by_name = collections.Counter()
    anonymous = []
    head = None
    for line in smaps_text.splitlines():
        m = re.match(r'^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ \S+\s*(.*)$', line)
        if m:
            name = m.group(3).strip() or '[anon]'
            head = [m.group(1), (int(m.group(2), 16) - int(m.group(1), 16)) // 1024, re.sub(r'\.so[.0-9]*$', '.so', name)]
            continue
        if line.startswith('Rss:') and head:
            rss = int(line.split()[1])
            by_name[head[2]] += rss
            if head[2] in ('[anon]', '[heap]') and rss >= 1024:
                anonymous.append((rss, head[1], head[0], head[2]))
    print(f'resident KiB by mapping (total {sum(by_name.values())}):')
    for name, rss in by_name.most_common(top):
        print(f'{rss:9d}  {name}')
    print('anonymous mappings of 1 MiB or more (resident, size KiB):')
    for rss, size, start, name in sorted(anonymous, reverse=True):
        print(f'{rss:9d} {size:9d}  {start} {name}')


def main():
    args = sys.argv[1:]
    bare = '--bare' in args
    heaptrack = '--heaptrack' in args
    rest = [a for a in args if not a.startswith('--')]
    if len(rest) != 1 or 'PLENWICK_PROGRAM' not in os.environ:
        sys.exit(__doc__)
    out = rest[0]
    os.makedirs(out, exist_ok=True)
    program = os.environ['PLENWICK_BARE' if bare else 'PLENWICK_PROGRAM']
    command = os.environ.get('PLENWICK_WRAPPER', '').split()
    if heaptrack:
        # The wrappers exec without a search of PATH.
        command += [shutil.which('heaptrack') or 'heaptrack', '-o', os.path.join(out, 'heaptrack')]
    command.append(program)
    with open(os.path.join(out, 'stderr'), 'w') as errors:
        launched = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors, start_new_session=True)
        settled = False
        for line in launched.stdout:
            if line.startswith(b'launch-time settled-frame'):
                settled = True
                print(line.decode().strip())
                break
        if not settled:
            sys.exit('the launch did not settle')
        # The wrappers exec the program: it is the one in the tree running its file.
        pids = [p for p in process_tree(launched.pid)
                if os.path.basename(os.readlink(f'/proc/{p}/exe')) == os.path.basename(program)]
        if not pids:
            sys.exit('program not found')
        with open(f'/proc/{pids[0]}/smaps') as f:
            smaps = f.read()
        with open(os.path.join(out, 'smaps'), 'w') as f:
            f.write(smaps)
        summary(smaps)
        if heaptrack:
            os.kill(pids[0], signal.SIGKILL)
            time.sleep(3)
        os.killpg(launched.pid, signal.SIGTERM)
        launched.wait()


if __name__ == '__main__':
    main()
