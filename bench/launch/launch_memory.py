#!/usr/bin/env python3
"""Where the launch's resident memory is: run by bench_Launch as its probe
(PLENWICK_LAUNCH_PROBE), on the data it seeded.

  PLENWICK_LAUNCH_PROBE="python3 bench/launch/launch_memory.py [--bare] [--warm] [--after=SECONDS] [--heaptrack|--arenas] [--binary] OUT" \\
    xvfb-run -a -s "-screen 0 1920x1080x24" scripts/test-session.sh -- \\
    build/test/bench/bench_Launch --benchmark_filter=busy

Starts the program (or, with --bare, the bare window) the way the benchmark
does, waits for its settled frame, then writes OUT/smaps and prints the
resident memory by mapping and the largest anonymous mappings (glibc's heaps).
With --warm it first launches the program once to its settled frame and
quits it, so the one measured finds the caches of a launch before it (the
graphics driver's compiled shaders above all), as the benchmark's later
launches do. With --heaptrack the program runs under heaptrack and is killed once settled,
so heaptrack's "leaked" allocations are those live at the settled frame:
`heaptrack_print -f OUT/heaptrack.zst --print-leaks 1`, or
`-F stacks.txt --flamegraph-cost-type leaked` for one line a stack.
With --after=SECONDS it reads the memory that long after the settled frame
instead of at it: what the program makes once the launch is over (the
background compiling and drawing it does for the first use of the views)
counts then too.
With --arenas, gdb (with glibc's debugging symbols) attaches once settled and
prints each of glibc's arenas: the threads using it by name, the memory it
took from the system, what of it is free and, from the smaps, resident.
With --census and PLENWICK_CENSUS_LIB set to the census library (build/bench/
bench/libplenwick-object-census.so), the program runs with it preloaded and
writes OUT/census once settled: its live objects by class, its QML contexts by
component, its items by the QML file that declared them (and those of them not
shown), and which of its QML files the engine loaded and which it did not.
With --binary it also prints which pages of the program's own file are resident
by section and 64 KiB window, and the symbols holding most of them
(binary_pages.py), and writes the resident pages to OUT/binary-pages.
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

# Run inside gdb (python): each arena's threads, system memory, free memory and heaps.
ARENA_GDB = r"""
import gdb
inferior = gdb.selected_inferior()

def word(address):
    return int.from_bytes(bytes(inferior.read_memory(address, 8)), 'little')

threads = {}
for thread in inferior.threads():
    thread.switch()
    try:
        arena = int(gdb.parse_and_eval('(unsigned long)thread_arena'))
    except gdb.error:
        arena = 0
    try:
        cache = int(gdb.parse_and_eval('(unsigned long)tcache'))
    except gdb.error:
        cache = 0
    cached = 0
    if cache:
        counts = bytes(inferior.read_memory(cache, 128))
        for i in range(64):
            cached += int.from_bytes(counts[2 * i:2 * i + 2], 'little') * (i * 16 + 32)
    threads[thread.ptid[1]] = (arena, cached)
    print('thread', thread.ptid[1], hex(arena), cached)
main = int(gdb.parse_and_eval('(unsigned long)&main_arena'))
state = gdb.lookup_type('struct malloc_state')
bins_offset = int(gdb.parse_and_eval('(unsigned long)&((struct malloc_state*)0)->bins'))
fast_offset = int(gdb.parse_and_eval('(unsigned long)&((struct malloc_state*)0)->fastbinsY'))
top_offset = int(gdb.parse_and_eval('(unsigned long)&((struct malloc_state*)0)->top'))
arena = main
while True:
    value = gdb.parse_and_eval('*(struct malloc_state*)%d' % arena)
    free = chunks = 0
    for i in range(10):
        chunk = word(arena + fast_offset + 8 * i)
        while chunk and chunks < 2000000:
            free += word(chunk + 8) & ~7
            chunks += 1
            # Fast bins' links are mangled with the address they are stored at.
            chunk = word(chunk + 16) ^ ((chunk + 16) >> 12)
    for i in range(127):
        head = arena + bins_offset + 16 * i - 16
        chunk = word(head + 16)
        while chunk != head and chunks < 2000000:
            free += word(chunk + 8) & ~7
            chunks += 1
            chunk = word(chunk + 16)
    top = word(arena + top_offset)
    top_size = word(top + 8) & ~7
    heaps = []
    if arena != main:
        heap = top & ~(64 * 1024 * 1024 - 1)
        while heap:
            heaps.append(heap)
            heap = word(heap + 8)
    print('arena', hex(arena), int(value['system_mem']), free, top_size, chunks, hex(top), ' '.join(hex(h) for h in heaps))
    arena = int(value['next'])
    if arena == main:
        break
"""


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


def thread_names(pid):
    names = {}
    for task in os.listdir(f'/proc/{pid}/task'):
        try:
            with open(f'/proc/{pid}/task/{task}/comm') as f:
                names[int(task)] = f.read().strip()
        except OSError:
            pass
    return names


def resident_kib(pid, start, length):
    """KiB of [start, start + length) in memory, from the page map (pages not mapped count as absent)."""
    page = os.sysconf('SC_PAGE_SIZE')
    first, last = start // page, (start + length + page - 1) // page
    present = 0
    with open(f'/proc/{pid}/pagemap', 'rb') as f:
        f.seek(first * 8)
        data = f.read((last - first) * 8)
    for i in range(0, len(data), 8):
        if data[i + 7] & 0x80:
            present += 1
    return present * page // 1024


def arenas(pid, smaps_text, out):
    """Prints glibc's arenas of process `pid`: who uses each, what it holds."""
    script = os.path.join(out, 'arenas-gdb.py')
    with open(script, 'w') as f:
        f.write(ARENA_GDB)
    names = thread_names(pid)
    answer = subprocess.run(['gdb', '-q', '-batch', '-p', str(pid), '-ex', f'source {script}'],
                            capture_output=True, text=True)
    resident = {}
    brk = None
    for line in smaps_text.splitlines():
        m = re.match(r'^([0-9a-f]+)-([0-9a-f]+) ', line)
        if m:
            start = int(m.group(1), 16)
            if line.rstrip().endswith('[heap]'):
                brk = start
            continue
        if line.startswith('Rss:'):
            resident[start] = int(line.split()[1])
    users = collections.defaultdict(list)
    cached = collections.Counter()
    rows = []
    for line in answer.stdout.splitlines():
        words = line.split()
        if words[:1] == ['thread']:
            users[int(words[2], 16)].append(names.get(int(words[1]), words[1]))
            cached[int(words[2], 16)] += int(words[3])
        elif words[:1] == ['arena']:
            rows.append(words[1:])
    if not rows:
        sys.exit('gdb read no arenas:\n' + answer.stderr[-2000:])
    print('glibc arenas (KiB: from the system, free in bins, free at the top, in thread caches, resident, '
          'of it at the top; users):')
    for words in rows:
        arena = int(words[0], 16)
        system, free, top, chunks = (int(w) // 1024 if i < 3 else int(w) for i, w in enumerate(words[1:5]))
        top_start = int(words[5], 16)
        heaps = [int(h, 16) for h in words[6:]]
        # The main arena grows the [heap]; the others are in heaps of 64 MiB each, read
        # page by page (the kernel merges neighbouring heaps into one mapping).
        try:
            rss = (sum(resident_kib(pid, h, 64 * 1024 * 1024) for h in heaps) if heaps
                   else resident.get(brk, 0))
            top_rss = resident_kib(pid, top_start, top * 1024)
        except OSError:
            rss = sum(rss for start, rss in resident.items()
                      if any(h <= start < h + 64 * 1024 * 1024 for h in heaps)) if heaps else resident.get(brk, 0)
            top_rss = -1
        who = collections.Counter(re.sub(r'\d+$', '#', n) for n in users.get(arena, []))
        print(f'{system:9d} {free:9d} {top:9d} {cached[arena] // 1024:9d} {rss:9d} {top_rss:9d}'
              f'  {", ".join(f"{n}×{c}" if c > 1 else n for n, c in who.most_common()) or "(no thread now)"}'
              f'  ({chunks} free chunks)')


def main():
    args = sys.argv[1:]
    bare = '--bare' in args
    heaptrack = '--heaptrack' in args
    with_arenas = '--arenas' in args
    census = os.environ.get('PLENWICK_CENSUS_LIB') if '--census' in args else None
    if '--census' in args and not census:
        sys.exit('--census needs PLENWICK_CENSUS_LIB')
    after = next((float(a.split('=', 1)[1]) for a in args if a.startswith('--after=')), 0)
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
    if '--warm' in args:
        with open(os.path.join(out, 'stderr-warming'), 'w') as errors:
            warming = subprocess.Popen(os.environ.get('PLENWICK_WRAPPER', '').split() + [program],
                                       stdout=subprocess.PIPE, stderr=errors, start_new_session=True)
            for line in warming.stdout:
                if line.startswith(b'launch-time settled-frame'):
                    break
            os.killpg(warming.pid, signal.SIGTERM)
            warming.wait()
    with open(os.path.join(out, 'stderr'), 'w') as errors:
        env = dict(os.environ)
        if census:
            env.update(LD_PRELOAD=os.path.abspath(census), PLENWICK_CENSUS_OUT=os.path.join(out, 'census'))
        launched = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors, start_new_session=True, env=env)
        settled = False
        for line in launched.stdout:
            if line.startswith(b'launch-time settled-frame'):
                settled = True
                print(line.decode().strip())
                break
        if not settled:
            sys.exit('the launch did not settle')
        if after > 0:
            time.sleep(after)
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
        if with_arenas:
            arenas(pids[0], smaps, out)
        if '--binary' in args:
            sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
            import binary_pages
            binary_pages.report(pids[0], os.readlink(f'/proc/{pids[0]}/exe'), top=25, windows=True,
                                dump=os.path.join(out, 'binary-pages'))
        if census:
            os.kill(pids[0], signal.SIGUSR1)
            written = os.path.join(out, 'census.0')
            for _ in range(600):
                if os.path.exists(written):
                    break
                time.sleep(0.05)
            else:
                sys.exit('the census was not written')
            os.replace(written, os.path.join(out, 'census'))
            print(f"census {os.path.join(out, 'census')}")
        if heaptrack:
            os.kill(pids[0], signal.SIGKILL)
            time.sleep(3)
        os.killpg(launched.pid, signal.SIGTERM)
        launched.wait()


if __name__ == '__main__':
    main()
