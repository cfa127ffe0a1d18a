#!/usr/bin/env python3
"""Unqualified access in the QML under the given folders.

.qmllint.ini leaves qmllint's unqualified-access check off for the whole tree;
this runs it on for the folders whose views already read every name through
an id or a required property, so they stay that way.

Qt 6.4's qmllint cannot see an id of the enclosing file from inside an inline
Component (a delegate, a Loader's sourceComponent): it reports `row.width`
there although the engine finds `row`. A report whose name is an id declared
in the same file is therefore passed over; every other one fails.

Usage: qmllint-unqualified.py --qmllint QMLLINT --root SRC [--import DIR]...
         [--resource QRC]... --under FOLDER... -- FILE...
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ID_DECLARATION = re.compile(r"\bid\s*:\s*([A-Za-z_]\w*)")
NAME = re.compile(r"[A-Za-z_$][\w$]*")


def listed(values):
    # CMake hands lists over as one ';'-separated argument.
    return [part for value in values for part in value.split(";") if part]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qmllint", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--import", dest="imports", action="append", default=[])
    parser.add_argument("--resource", dest="resources", action="append", default=[])
    parser.add_argument("--under", action="append", default=[])
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()

    folders = [os.path.join(os.path.abspath(args.root), folder) + os.sep for folder in listed(args.under)]
    files = sorted({f for f in listed(args.files) if any(f.startswith(folder) for folder in folders)})
    if not files:
        print("no QML files under " + ", ".join(folders))
        return 1

    command = [args.qmllint, "--unqualified", "warning"]
    for directory in listed(args.imports):
        command += ["-I", directory]
    for resource in listed(args.resources):
        command += ["--resource", resource]

    with tempfile.TemporaryDirectory() as scratch:
        report = os.path.join(scratch, "report.json")
        run = subprocess.run(command + ["--json", report] + files, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if not os.path.exists(report):
            print(run.stdout)
            print("qmllint wrote no report (exit %d)" % run.returncode)
            return 1
        with open(report, encoding="utf-8") as stream:
            results = json.load(stream)["files"]

    faults = []
    for result in results:
        path = result["filename"]
        with open(path, encoding="utf-8") as stream:
            text = stream.read()
        ids = set(ID_DECLARATION.findall(text))
        lines = text.split("\n")
        for warning in result["warnings"]:
            if warning["message"] != "Unqualified access":
                continue
            line = lines[warning["line"] - 1] if 0 < warning["line"] <= len(lines) else ""
            match = NAME.match(line, max(warning["column"] - 1, 0))
            name = match.group(0) if match else "?"
            if name in ids:
                continue
            faults.append("%s:%d:%d: unqualified access to %s" % (os.path.relpath(path, args.root), warning["line"], warning["column"], name))

    for fault in faults:
        print(fault)
    print("%d QML files, %d unqualified accesses" % (len(files), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
