#!/usr/bin/env python3
"""The processor seconds (user and system, of each test entry and of every
program it waited for: the games a test starts included) that each CTest
entry of a build folder takes, run as CTest runs it (its command, folder and
environment) with the test command's settings, a few at a time. Processor
time rather than wall time: the machine may be busy with other work.

  test-cpu.py BUILD_FOLDER [-j N] [-R REGEX] [-E REGEX] [-o FILE.tsv]

Prints one line an entry as it ends, then the sums by label, costliest first;
-o keeps the table (entry, label, processor s, user s, system s, wall s, exit).
"""
import argparse
import json
import re
import os
import subprocess
import sys
import threading
import time


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build")
    ap.add_argument("-j", type=int, default=2, help="entries at once (default 2)")
    ap.add_argument("-R", help="only entries whose name matches")
    ap.add_argument("-E", help="leave out entries whose name matches")
    ap.add_argument("-o", help="the table, tab-separated")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    listing = json.loads(subprocess.check_output(["ctest", "--test-dir", build, "--show-only=json-v1"]))
    # As scripts/test.sh runs them; the sanitizer options only in a sanitizer build.
    base = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if "glibc.malloc.hugetlb=" not in base.get("GLIBC_TUNABLES", ""):
        base["GLIBC_TUNABLES"] = ":".join(filter(None, [base.get("GLIBC_TUNABLES"), "glibc.malloc.hugetlb=1"]))
    cache = open(os.path.join(build, "CMakeCache.txt")).read()
    if "TOVA_SANITIZE:BOOL=ON" in cache:
        base.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
        base.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    entries = []
    for test in listing["tests"]:
        name = test["name"]
        if args.R and not re.search(args.R, name) or args.E and re.search(args.E, name):
            continue
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        # The starter data root's stamp and check (only meaningful around a whole run).
        if "guard" in props.get("LABELS", []):
            continue
        env = dict(base)
        for pair in props.get("ENVIRONMENT", []):
            key, value = pair.split("=", 1)
            env[key] = value
        entries.append((name, test["command"], env, props.get("WORKING_DIRECTORY", build),
                        (props.get("LABELS") or [""])[0]))
    lock = threading.Lock()
    rows = []

    def worker():
        while True:
            with lock:
                if not entries:
                    return
                name, command, env, folder, label = entries.pop(0)
            start = time.time()
            child = subprocess.Popen(command, env=env, cwd=folder, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(child.pid, 0)
            code = os.waitstatus_to_exitcode(status)
            row = (name, label, usage.ru_utime + usage.ru_stime, usage.ru_utime, usage.ru_stime,
                   time.time() - start, code)
            with lock:
                rows.append(row)
                print(f"{row[2]:8.1f} cpu-s {row[5]:7.1f} s  {name}{'' if code == 0 else f'  (exit {code})'}",
                      flush=True)

    threads = [threading.Thread(target=worker) for _ in range(args.j)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    rows.sort(key=lambda r: -r[2])
    if args.o:
        with open(args.o, "w") as out:
            for r in rows:
                out.write(f"{r[0]}\t{r[1]}\t{r[2]:.1f}\t{r[3]:.1f}\t{r[4]:.1f}\t{r[5]:.1f}\t{r[6]}\n")
    sums = {}
    for r in rows:
        sums.setdefault(r[1] or "(none)", [0, 0.0])
        sums[r[1] or "(none)"][0] += 1
        sums[r[1] or "(none)"][1] += r[2]
    print("== processor seconds by label")
    for label, (count, cpu) in sorted(sums.items(), key=lambda s: -s[1][1]):
        print(f"  {label:16s} {count:3d} entries {cpu:9.1f} cpu-s")
    print(f"  {'total':16s} {len(rows):3d} entries {sum(r[2] for r in rows):9.1f} cpu-s")
    return 0 if all(r[6] in (0, 77) for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
