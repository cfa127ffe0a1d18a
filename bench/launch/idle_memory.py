#!/usr/bin/env python3
"""Resident memory while the program idles: run by bench_Launch as its probe
(PLENWICK_LAUNCH_PROBE), on the data it seeded.

  PLENWICK_LAUNCH_PROBE="python3 bench/launch/idle_memory.py [MINUTES]" \\
    xvfb-run -a -s "-screen 0 1920x1080x24" scripts/test-session.sh -- \\
    build/bench/bench/bench_Launch --benchmark_filter=busy

Starts the program the way the benchmark does, waits for its settled frame,
then reads its resident memory once a minute for MINUTES (30 unless given)
and prints each reading and the growth since the first minute (goal: 1 MiB
at most after 30 minutes), and the same of its anonymous memory alone.
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from launch_memory import process_tree  # noqa: E402


def resident_kib(pid, field='VmRSS'):
    with open(f'/proc/{pid}/status') as f:
        for line in f:
            if line.startswith(field + ':'):
                return int(line.split()[1])
    return 0


def main():
    minutes = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    if 'PLENWICK_PROGRAM' not in os.environ:
        sys.exit(__doc__)
    program = os.environ['PLENWICK_PROGRAM']
    command = os.environ.get('PLENWICK_WRAPPER', '').split() + [program]
    launched = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
    for line in launched.stdout:
        if line.startswith(b'launch-time settled-frame'):
            break
    else:
        sys.exit('the launch did not settle')
    pids = [p for p in process_tree(launched.pid)
            if os.path.basename(os.readlink(f'/proc/{p}/exe')) == os.path.basename(program)]
    if not pids:
        sys.exit('program not found')
    pid = pids[0]
    first = first_anon = None
    try:
        for minute in range(1, minutes + 1):
            time.sleep(60)  # the program's own minute tick is on the wall clock
            rss = resident_kib(pid)
            # The binary's and the libraries' pages come and go with the
            # machine's memory pressure; what the program itself holds is anonymous.
            anon = resident_kib(pid, 'RssAnon')
            first = first or rss
            first_anon = first_anon or anon
            print(f'minute {minute:3d}: resident {rss / 1024:8.1f} MiB, {(rss - first) / 1024:+6.1f} MiB since minute 1; '
                  f'anonymous {anon / 1024:8.1f} MiB, {(anon - first_anon) / 1024:+6.1f} MiB', flush=True)
    finally:
        os.killpg(launched.pid, signal.SIGTERM)
        launched.wait()


if __name__ == '__main__':
    main()
