#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares what two builds of telvino-cli print, status included, on the
same inputs: random complete selections of every page (results, --details
and --json, with "." and ","), and a set of refused inputs in English and
Turkish. For checking that a change to the program's middle leaves its
behaviour exactly as it was.

    scripts/compare-cli.py OLD_BUILD_DIR NEW_BUILD_DIR [SELECTIONS_PER_PAGE]

Each build directory is a configured and built tree (build/release, say).
The command line runs in-process (scripts/cli-outputs.cpp, compiled against
each tree's own libraries and headers), so 20,000 selections per page take
seconds rather than hours of process starts.
"""
import os
import random
import subprocess
import sys
import tempfile

# The colours each band offers, page by page, as --list prints them.
BANDS = {
    "0": ["digit", "digit", "rmul", "rtol"],
    "1": ["digit", "digit", "digit", "rmul", "rtol"],
    "2": ["digit", "digit", "cmul", "volt"],
    "3": ["digit", "digit", "cmul", "ctol", "volt"],
    "4": ["digit", "digit", "cmul", "ctol", "volt", "digit"],
}
ROLES = {
    "digit": "Siyah Kahverengi Kırmızı Turuncu Sarı Yeşil Mavi Mor Gri Beyaz".split(),
    "rmul": "Siyah Kahverengi Kırmızı Turuncu Sarı Yeşil Mavi Mor Altın Gümüş".split(),
    "rtol": "Kahverengi Kırmızı Yeşil Mavi Mor Gri Altın Gümüş".split(),
    "cmul": "Siyah Kahverengi Kırmızı Turuncu Sarı Yeşil Mavi Altın".split(),
    "ctol": "Siyah Kahverengi Kırmızı Yeşil Beyaz".split(),
    "volt": "Kahverengi Kırmızı Sarı Mavi".split(),
}

REFUSED = [
    ["0", "Sarı", "Mor", "Gri", "x"],
    ["1", "Sarı", "Mor"],
    ["9", "Sarı"],
    ["--encode", "0", "4k71"],
    ["--encode", "0", "4q7"],
    ["--encode", "0", "0.001"],
    ["--encode", "1", "1e11"],
    ["--encode", "0", "4k7", "3"],
    ["--encode", "2", "10n", "300"],
    ["--encode", "4", "6.8p", "10", "100", "x"],
    ["--encode", "3", "47n", "5", "630", "1"],
    ["--encode", "2", "4k7"],
    ["--encode", "0", "-4k7"],
    ["--encode", "0", ""],
    ["--encode", "0", "4.7.1k"],
    ["--encode", "0", "4k7M"],
    ["--encode", "2", "10 ohm"],
    ["--encode", "0", "1234567890123456789"],
    ["--encode", "0", "4k7", "5 V"],
    ["--encode", "4", "6.8p", "10", "100", "12"],
    ["--encode", "4", "6.8p", "10", "100", ""],
    ["--encode", "3", "47n", "-5", "630"],
    ["--list", "7"],
    ["--bogus"],
    ["0", "sari", "mor", "kırmızı ", "Altın"],
    ["0", " ", "mor", "kırmızı", "Altın"],
]


def source_dir(build):
    for line in open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8"):
        if line.startswith("CMAKE_HOME_DIRECTORY:"):
            return line.split("=", 1)[1].strip()
    raise SystemExit(f"{build}: no CMAKE_HOME_DIRECTORY in CMakeCache.txt")


def outputs_program(build, work, name):
    source = source_dir(build)
    program = os.path.join(work, name)
    subprocess.run(["c++", "-std=c++20", "-O2", f"-I{source}/cli", f"-I{source}/core",
                    os.path.join(os.path.dirname(__file__), "cli-outputs.cpp"),
                    os.path.join(build, "cli", "libtelvino_cli.a"),
                    os.path.join(build, "core", "libtelvino_core.a"), "-o", program], check=True)
    return program


def outputs(program, build, cases_file):
    with open(cases_file, "rb") as cases_in:
        done = subprocess.run([program, os.path.join(build, "share", "locale")],
                              stdin=cases_in, capture_output=True, check=True)
    # One record per case, each starting with its status line.
    return done.stdout.split(b"== ")[1:]


def cases(per_page, seed=16):
    chooser = random.Random(seed)
    for page, roles in BANDS.items():
        for i in range(per_page):
            colours = [chooser.choice(ROLES[role]) for role in roles]
            separator = "," if i % 2 else "."
            for mode in ([], ["--details"], ["--json"]):
                yield ["--decimal-separator", separator, *mode, page, *colours], "C.UTF-8"
    for args in REFUSED:
        for lang in ("C.UTF-8", "tr_TR.UTF-8"):
            yield args, lang


def main():
    old, new = sys.argv[1], sys.argv[2]
    per_page = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
    with tempfile.TemporaryDirectory() as work:
        all_cases = list(cases(per_page))
        cases_file = os.path.join(work, "cases.tsv")
        with open(cases_file, "w", encoding="utf-8") as out:
            for args, lang in all_cases:
                out.write("\t".join(["tr" if lang.startswith("tr") else "C", *args]) + "\n")
        before = outputs(outputs_program(old, work, "old"), old, cases_file)
        after = outputs(outputs_program(new, work, "new"), new, cases_file)
    if len(before) != len(all_cases) or len(after) != len(all_cases):
        raise SystemExit("a build did not answer every case")
    differences = [(case, a, b) for case, a, b in zip(all_cases, before, after) if a != b]
    for case, a, b in differences[:10]:
        print("differs:", case, a, b)
    print(f"{len(all_cases)} cases compared, {len(differences)} differ")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
