#!/usr/bin/env python3
"""Writes the link order of the functions a launch runs: run by bench_Launch as
its probe (PLENWICK_LAUNCH_PROBE), on the data it seeded; scripts/launch-order.sh
runs it and puts its answer in src/App/launch-order.txt.

  PLENWICK_LAUNCH_PROBE="python3 bench/launch/launch_order.py OUT ORDER" \\
    xvfb-run -a -s "-screen 0 1920x1080x24" scripts/test-session.sh -- \\
    build/bench/bench/bench_Launch --benchmark_filter='busy/'

Starts the program under callgrind twice (a first launch, then a later one),
each until its settled frame and its answers, and writes to ORDER the (mangled) names of every
function of the program's own file that ran, in the order they have in the
file now, so the linker puts them side by side and the launch maps fewer of
the file's pages. With PLENWICK_CENSUS_LIB (the census library,
build/bench/bench/libplenwick-object-census.so) a third launch lists the QML
files loaded at the settled frame, and their byte code follows in the order.
The order is a hint: names the linker does not find it passes over.
"""
import os
import re
import signal
import subprocess
import sys
import threading
import time


def functions_run(program, out, run):
    """Mangled names of the program's own functions that ran in one launch under callgrind."""
    profile = os.path.join(out, f'callgrind-{run}.out')
    command = os.environ.get('PLENWICK_WRAPPER', '').split() + [
        'valgrind', '--tool=callgrind', '--demangle=no', '--compress-strings=no', '--compress-pos=no',
        '--dump-line=no', '--callgrind-out-file=' + profile, program]
    env = dict(os.environ)
    # One rasteriser thread: the drawing is not the program's code, and threads run one at a time there.
    env['LP_NUM_THREADS'] = '0'
    with open(os.path.join(out, f'stderr-{run}'), 'w') as errors:
        launched = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors, start_new_session=True, env=env)
        # So slowed, the launch settles before its answers come (it waits for
        # them only so long): the program runs on until they are in and drawn.
        wanted = {b'settled-frame', b'round-answered', b'assistant-answered'}
        watchdog = threading.Timer(1200, lambda: os.killpg(launched.pid, signal.SIGKILL))
        watchdog.start()
        for line in launched.stdout:
            words = line.split()
            if words[:1] == [b'launch-time'] and len(words) > 1:
                wanted.discard(words[1])
                if not wanted:
                    break
        if not wanted:
            time.sleep(30)
        watchdog.cancel()
        os.killpg(launched.pid, signal.SIGTERM)
        launched.wait()
    if wanted:
        sys.exit(f'the {run} launch did not settle with its answers under callgrind (see OUT/stderr-{run})')
    print(run, 'launch settled and answered under callgrind')
    ran = set()
    current = None
    with open(profile, errors='replace') as f:
        for line in f:
            if line.startswith('ob='):
                current = os.path.realpath(line[3:].strip()) == program
            elif line.startswith('fn=') and current:
                # A recursive call's own entry is named with its depth ("'2").
                ran.add(re.sub(r"'\d+$", '', line[3:].strip()))
    return ran


def qml_files_loaded(program, out, census):
    """The QML files whose types the engine holds at a launch's settled frame (the census library's list)."""
    env = dict(os.environ, LD_PRELOAD=os.path.abspath(census), PLENWICK_CENSUS_OUT=os.path.join(out, 'census'))
    command = os.environ.get('PLENWICK_WRAPPER', '').split() + [program]
    with open(os.path.join(out, 'stderr-census'), 'w') as errors:
        launched = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors, start_new_session=True, env=env)
        settled = False
        for line in launched.stdout:
            if line.startswith(b'launch-time settled-frame'):
                settled = True
                break
        written = os.path.join(out, 'census.0')
        if settled:
            # The wrappers exec the program, so the process started is the program.
            os.kill(launched.pid, signal.SIGUSR1)
            for _ in range(600):
                if os.path.exists(written):
                    break
                time.sleep(0.05)
        os.killpg(launched.pid, signal.SIGTERM)
        launched.wait()
    if not os.path.exists(written):
        sys.exit('the census was not written (see OUT/stderr-census)')
    files, listing = [], False
    with open(written) as f:
        for line in f:
            if line.startswith('## '):
                listing = line.startswith('## qml files loaded')
            elif listing and line.strip():
                files.append(line.strip())
    return files


def byte_code_symbol(url):
    """The symbol of a QML file's byte code among the program's data (as the QML compiler names it)."""
    path = re.sub(r'^qrc:', '', url)
    space = re.sub(r'[^A-Za-z0-9]', '_', path)
    return f'_ZN21QmlCacheGeneratedCode{len(space)}{space}7qmlDataE'


def main():
    rest = sys.argv[1:]
    if len(rest) != 2 or 'PLENWICK_PROGRAM' not in os.environ:
        sys.exit(__doc__)
    out, order = rest
    os.makedirs(out, exist_ok=True)
    program = os.path.realpath(os.environ['PLENWICK_PROGRAM'])
    ran = set()
    # A first launch, then a later one: the later reads what the first saved
    # (the assistant's day, notices, the sync state), as most launches do.
    for run in ('first', 'later'):
        ran |= functions_run(program, out, run)
    # In the file's present order: what the compiler put side by side stays so.
    addresses = {}
    listing = subprocess.run(['nm', '--defined-only', program], capture_output=True, text=True).stdout
    for line in listing.splitlines():
        m = re.match(r'^([0-9a-f]+) [tTwW] (\S+)$', line)
        if m and m.group(2) in ran:
            addresses.setdefault(m.group(2), int(m.group(1), 16))
    names = sorted(addresses, key=lambda n: (addresses[n], n))
    # The byte code of the QML files the launch loads, side by side among the data.
    census = os.environ.get('PLENWICK_CENSUS_LIB')
    if census:
        defined = set(re.findall(r' [rR] (\S+)', listing))
        loaded = [byte_code_symbol(url) for url in qml_files_loaded(program, out, census)]
        data = sorted(set(n for n in loaded if n in defined))
        print(f'the byte code of {len(data)} of the {len(loaded)} QML files loaded')
        names += data
    with open(order, 'w') as f:
        f.write('# What a busy launch runs and loads, in link order (scripts/launch-order.sh writes this).\n')
        for name in names:
            f.write(name + '\n')
    print(f'{len(names)} names written to {order} ({len(ran)} functions seen in the program)')


if __name__ == '__main__':
    main()
