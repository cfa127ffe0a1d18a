#!/usr/bin/env python3
"""Which pages of a running program's own binary are resident, and where.

  python3 bench/launch/binary_pages.py PID [--symbols=N] [--windows]

Reads the program's mappings of its own file from /proc/PID/maps, their pages
from /proc/PID/pagemap and the file's sections and symbols (nm), then prints
for each loaded section its size, the KiB resident and of them the private
copies (pages written to, relocations above all), and how many of its 64 KiB
windows have any page in (the kernel maps the cached pages of up to 64 KiB
around each page a fault asks for, so one call into a window costs the whole
window). --windows draws each section's windows as one character each (' '
none resident, 1-9 tenths, '#' all), --symbols=N lists the N symbols with the
most resident bytes in .text and in .rodata. launch_memory.py --binary prints
this at the settled frame.
"""
import bisect
import collections
import os
import re
import struct
import subprocess
import sys

PAGE = os.sysconf('SC_PAGE_SIZE')
WINDOW = 64 * 1024


def sections(path):
    """The file's allocated sections: (name, address, size, writable, has file bytes)."""
    with open(path, 'rb') as f:
        head = f.read(64)
        if head[:4] != b'\x7fELF' or head[4] != 2 or head[5] != 1:
            sys.exit(f'{path}: not a 64-bit little-endian ELF file')
        shoff, = struct.unpack_from('<Q', head, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from('<HHH', head, 0x3a)
        f.seek(shoff)
        table = f.read(shentsize * shnum)
        rows = [struct.unpack_from('<IIQQQQIIQQ', table, i * shentsize) for i in range(shnum)]
        names_offset, names_size = rows[shstrndx][4], rows[shstrndx][5]
        f.seek(names_offset)
        names = f.read(names_size)
    found = []
    for name, kind, flags, address, _offset, size, *_ in rows:
        if not flags & 0x2 or size == 0:  # SHF_ALLOC
            continue
        label = names[name:names.index(b'\0', name)].decode()
        found.append((label, address, size, bool(flags & 0x1), kind != 8))  # SHF_WRITE, SHT_NOBITS
    return sorted(found, key=lambda s: s[1])


def resident_pages(pid, path):
    """Page addresses of the file's image (as linked) that are in memory: {address: private copy}."""
    real = os.path.realpath(path)
    mappings = []
    with open(f'/proc/{pid}/maps') as f:
        for line in f:
            words = line.split(None, 5)
            if len(words) == 6 and os.path.realpath(words[5].strip()) == real:
                start, end = (int(x, 16) for x in words[0].split('-'))
                mappings.append((start, end))
    if not mappings:
        sys.exit(f'{path} is not mapped by {pid}')
    # A position-independent program's image starts at its lowest mapping (file offset 0).
    base = min(start for start, _ in mappings)
    present = {}
    with open(f'/proc/{pid}/pagemap', 'rb') as f:
        for start, end in mappings:
            f.seek(start // PAGE * 8)
            data = f.read((end - start) // PAGE * 8)
            for i in range(0, len(data), 8):
                entry, = struct.unpack_from('<Q', data, i)
                if entry >> 63:
                    # Bit 61: a page of the file (or shared); else a private copy.
                    present[start + i // 8 * PAGE - base] = not (entry >> 61) & 1
    # The program's writable data after its file's bytes (.bss) is anonymous.
    with open(f'/proc/{pid}/maps') as f:
        lines = f.read().splitlines()
    for i, line in enumerate(lines[1:], 1):
        words = line.split()
        previous = lines[i - 1].split(None, 5)
        if len(words) == 5 and len(previous) == 6 and os.path.realpath(previous[5].strip()) == real:
            start, end = (int(x, 16) for x in words[0].split('-'))
            with open(f'/proc/{pid}/pagemap', 'rb') as f:
                f.seek(start // PAGE * 8)
                data = f.read((end - start) // PAGE * 8)
            for j in range(0, len(data), 8):
                entry, = struct.unpack_from('<Q', data, j)
                if entry >> 63:
                    present[start + j // 8 * PAGE - base] = True
    return present


def symbols(path):
    """Defined symbols with a size, by address: [(address, size, name)]."""
    out = subprocess.run(['nm', '-C', '--defined-only', '-S', path], capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r'^([0-9a-f]+) ([0-9a-f]+) \S (.*)$', line)
        if m and int(m.group(2), 16) > 0:
            found.append((int(m.group(1), 16), int(m.group(2), 16), m.group(3)))
    return sorted(found)


def report(pid, path, top=0, windows=False, dump=None):
    present = resident_pages(pid, path)
    if dump:
        with open(dump, 'w') as f:
            f.writelines(f'{address:x} {int(copied)}\n' for address, copied in sorted(present.items()))
    rows = sections(path)
    total = sum(1 for _ in present) * PAGE // 1024
    private = sum(1 for p in present.values() if p) * PAGE // 1024
    print(f'{os.path.basename(path)}: {total} KiB resident, {private} KiB of it private copies')
    print(f'{"section":24s} {"KiB":>8s} {"in KiB":>8s} {"copied":>7s} {"64K windows":>12s}')
    for name, address, size, _writable, _bits in rows:
        first, last = address // PAGE * PAGE, (address + size + PAGE - 1) // PAGE * PAGE
        pages = [a for a in range(first, last, PAGE) if a in present]
        copied = sum(1 for a in pages if present[a])
        spans = range(address // WINDOW, (address + size - 1) // WINDOW + 1)
        touched = sum(1 for w in spans if any(a in present for a in range(w * WINDOW, (w + 1) * WINDOW, PAGE)))
        print(f'{name:24s} {size // 1024:8d} {len(pages) * PAGE // 1024:8d} {copied * PAGE // 1024:7d}'
              f' {touched:5d}/{len(spans):<6d}')
        if windows and size >= WINDOW:
            line = ''
            for w in spans:
                inside = [a for a in range(max(w * WINDOW, first), min((w + 1) * WINDOW, last), PAGE)]
                share = sum(1 for a in inside if a in present) / max(len(inside), 1)
                line += ' ' if share == 0 else '#' if share == 1 else str(min(9, int(share * 10) or 1))
            for i in range(0, len(line), 100):
                print(f'    |{line[i:i + 100]}|')
    if top:
        table = symbols(path)
        starts = [s[0] for s in table]
        for wanted in ('.text', '.rodata'):
            section = next((s for s in rows if s[0] == wanted), None)
            if not section:
                continue
            _, address, size, _, _ = section
            by_symbol = collections.Counter()
            i = bisect.bisect_left(starts, address)
            while i < len(table) and table[i][0] < address + size:
                start, length, name = table[i]
                inside = sum(min(start + length, a + PAGE) - max(start, a)
                             for a in range(start // PAGE * PAGE, start + length, PAGE) if a in present)
                by_symbol[name] += inside
                i += 1
            print(f'{wanted}: the {top} symbols with the most resident bytes (KiB, of their KiB)')
            sizes = {name: length for _, length, name in table}
            for name, inside in by_symbol.most_common(top):
                print(f'{inside // 1024:8d} {sizes[name] // 1024:8d}  {name[:140]}')


def main():
    args = sys.argv[1:]
    rest = [a for a in args if not a.startswith('--')]
    if len(rest) != 1:
        sys.exit(__doc__)
    top = next((int(a.split('=', 1)[1]) for a in args if a.startswith('--symbols=')), 0)
    pid = int(rest[0])
    report(pid, os.readlink(f'/proc/{pid}/exe'), top, '--windows' in args)


if __name__ == '__main__':
    main()
