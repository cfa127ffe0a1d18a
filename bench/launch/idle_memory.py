#!/usr/bin/env python3
"""Resident memory while the program idles: run by bench_Launch as its probe
(PLENWICK_LAUNCH_PROBE), on the data it seeded.

  PLENWICK_LAUNCH_PROBE="python3 bench/launch/idle_memory.py [--closed] [MINUTES]" \\
    xvfb-run -a -s "-screen 0 1920x1080x24" scripts/test-session.sh -- \\
    build/bench/bench/bench_Launch --benchmark_filter=busy

Starts the program the way the benchmark does, waits for its settled frame,
then reads its resident memory once a minute for MINUTES (30 unless given)
and prints each reading and the growth since the first minute (goal: 1 MiB
at most after 30 minutes), the same of its anonymous memory alone, and the
CPU time it spent in each minute. With --closed the side column is closed
(Escape, through xdotool) once the launch has settled.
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


def cpu_seconds(pid):
    with open(f'/proc/{pid}/stat') as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def close_column(pid):
    windows = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(pid)],
                             capture_output=True, text=True).stdout.split()
    if not windows:
        sys.exit('no window to close the side column in')
    subprocess.run(['xdotool', 'windowfocus', '--sync', windows[-1], 'key', 'Escape'], check=True)


def main():
    args = sys.argv[1:]
    closed = '--closed' in args
    args = [a for a in args if a != '--closed']
    minutes = int(args[0]) if args else 30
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
    if closed:
        close_column(pid)
    first = first_anon = None
    cpu = cpu_seconds(pid)
    try:
        for minute in range(1, minutes + 1):
            time.sleep(60)  # the program's own minute tick is on the wall clock
            rss = resident_kib(pid)
            # The binary's and the libraries' pages come and go with the
            # machine's memory pressure; what the program itself holds is anonymous.
            anon = resident_kib(pid, 'RssAnon')
            first = first or rss
            first_anon = first_anon or anon
            spent, cpu = cpu_seconds(pid) - cpu, cpu_seconds(pid)
            print(f'minute {minute:3d}: resident {rss / 1024:8.1f} MiB, {(rss - first) / 1024:+6.1f} MiB since minute 1; '
                  f'anonymous {anon / 1024:8.1f} MiB, {(anon - first_anon) / 1024:+6.1f} MiB; '
                  f'CPU {spent:.2f} s', flush=True)
    finally:
        os.killpg(launched.pid, signal.SIGTERM)
        launched.wait()


if __name__ == '__main__':
    main()
