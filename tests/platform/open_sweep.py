#!/usr/bin/env python3
"""Every file the game opens, each in turn put out of reach.

    open_sweep.py TOVA STARTER_ROOT WORK [--sample N] [--others M] [--batch K] [--jobs J] [--bound S]

The game plays one journey (a start, lot 1 played and saved, a new family
made, whose file is exported, the web pages, and a quit) on a copy of the
starter data root, with TOVA_OPEN_LOG asking it to record every file it
opened. Then each file of that record under the data root is replaced, in a
fresh copy, by a named pipe, a folder and a link that leads nowhere, and the
journey is played again. Every run must end within 30 s, tell the file's
name (in a box, or on the standard error; a damaged file's kept copy names
it too), keep every file of the player's (UserData) that was there before,
and leave what stood in the file's place where it was or kept aside.

A run of the release build takes a second or two: 30 s is a hang, not a
slow machine. --bound S gives a sanitizer build's slower runs their own.

Files are replaced a batch at a time (K files, no two of one name); the
files a batch did not tell are played again together, as another file of
the batch may have kept them from being opened, and a batch that told none
is halved, down to a file alone. --sample N takes N files spread over the
record (the sanitizer build's share), --others M only M of them as folders
and M others as dangling links. Prints the number of files opened, the
cases and the runs played.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import threading

RUN_BOUND_S = [30]
KINDS = ("pipe", "folder", "dangling")

JOURNEY = """ticks 5
answer 4
press lot1
ticks 100
run 50
press mode3
ticks 5
press optsave
ticks 20
answer 4
press optneighborhood
ticks 100
press toolbin
ticks 5
press new-family
ticks 5
char Baker
ticks 5
press new-member
ticks 5
char Ann
ticks 5
press done
ticks 5
press done
ticks 20
press cancel
ticks 5
answer 4
press toolweb
ticks 300
answer 4
press toolquit
ticks 50
"""


def make_root(base, root):
    """A root of the run's own: the player's folder copied, the rest linked
    file by file to the sweep's base copy (the game only reads it)."""
    os.makedirs(root)
    for name in os.listdir(base):
        source, target = os.path.join(base, name), os.path.join(root, name)
        if name == "UserData" or not os.path.isdir(source):
            if os.path.isdir(source):
                shutil.copytree(source, target, symlinks=True)
            else:
                shutil.copy2(source, target)
        else:
            subprocess.run(["cp", "-al", source, target], check=True)


def play(tova, root, work, log=None):
    """Plays the journey in `root`: (ended, output)."""
    script = os.path.join(work, "journey.txt")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", TOVA_DEVELOPER="1",
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    env.pop("TOVA_OPEN_LOG", None)
    if log:
        env["TOVA_OPEN_LOG"] = log
    output = os.path.join(work, "output.txt")
    with open(output, "wb") as out:
        game = subprocess.Popen([tova, "--headless", "--script", script], cwd=root, env=env, stdout=out,
                                stderr=subprocess.STDOUT)
        try:
            game.wait(timeout=RUN_BOUND_S[0])
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
            return False, read_text(output) + "\nstill running after %d s\n" % RUN_BOUND_S[0]
    # A crash is no ending: the player is told nothing.
    return game.returncode >= 0, read_text(output) + "\nexit %d\n" % game.returncode


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def opened_files(tova, base, work):
    """The files under the data root the journey opens, from its own log,
    played twice: a file named anew each run (a picture of a member born in
    the journey) cannot be put in the way and is left out."""
    first, gone = recorded_files(tova, base, work, 1)
    second = set(recorded_files(tova, base, work, 2)[0])
    kept = [f for f in first if f in second]
    return kept, gone, len(first) - len(kept)


def recorded_files(tova, base, work, number):
    root = os.path.join(work, "recorded%d" % number)
    make_root(base, root)
    log = os.path.join(work, "open%d.log" % number)
    before = player_files(root)
    ended, out = play(tova, root, work, log)
    # What the journey itself takes away (a family file taken in).
    gone = before - player_files(root)
    if not ended:
        sys.exit("the journey itself did not end:\n" + out)
    real_root = os.path.realpath(root) + "/"
    found = []
    if not os.path.exists(log):
        open(log, "w").close()
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            path = os.path.normpath(line.rstrip("\n").split(" ", 1)[1])
            if not path.startswith(real_root):
                continue
            relative = path[len(real_root):]
            if relative not in found:
                found.append(relative)
    shutil.rmtree(root)
    return found, gone


def player_files(root):
    kept = set()
    for folder, _, names in os.walk(os.path.join(root, "UserData")):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                kept.add(os.path.relpath(path, root))
    return kept


def put_out_of_reach(root, relative, kind):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)
    if kind == "pipe":
        os.mkfifo(path)
    elif kind == "folder":
        os.mkdir(path)
    else:
        os.symlink("nowhere/" + os.path.basename(relative), path)


def still_there(root, relative, kind):
    """The thing put in the file's place, where it was or kept aside."""
    path = os.path.join(root, relative)
    folder, name = os.path.split(path)
    stem, ext = os.path.splitext(name)
    candidates = [path] + [os.path.join(folder, n) for n in os.listdir(folder)
                           if n.startswith(stem + "-damaged") and n.endswith(ext)] if os.path.isdir(folder) else [path]
    for c in candidates:
        if kind == "pipe" and os.path.exists(c) and not os.path.isfile(c) and not os.path.isdir(c):
            return True
        if kind == "folder" and os.path.isdir(c) and not os.path.islink(c):
            return True
        if kind == "dangling" and os.path.islink(c) and not os.path.exists(c):
            return True
    return False


def run_batch(tova, base, work, batch, kind, number, gone):
    """Plays with every file of `batch` replaced: {file: problem or None}."""
    own = os.path.join(work, "run%d" % number)
    os.makedirs(own)
    shutil.copy(os.path.join(work, "journey.txt"), own)
    root = os.path.join(own, "root")
    make_root(base, root)
    before = player_files(root)
    for relative in batch:
        put_out_of_reach(root, relative, kind)
    ended, out = play(tova, root, own)
    result = {}
    after = player_files(root)
    lost = sorted(f for f in before - after - gone if f not in batch)
    for relative in batch:
        name = os.path.basename(relative)
        if not ended:
            result[relative] = "the game did not end (or crashed)"
        elif name not in out and os.path.splitext(name)[0] + "-damaged" not in out:
            result[relative] = "not told"
        elif lost:
            result[relative] = "lost " + ", ".join(lost)
        elif not still_there(root, relative, kind):
            result[relative] = "what stood in its place is gone"
        else:
            result[relative] = None
    if all(v is None for v in result.values()):
        shutil.rmtree(own)
    else:
        result["_output"] = out
    return result


def spread(files, count, offset):
    """`count` files spread evenly over the record, from `offset` (a fraction
    of a step): the same files each run of the same game."""
    if count >= len(files):
        return list(files)
    if count <= 0:
        return []
    step = len(files) / count
    return [files[int((i + offset) * step)] for i in range(count)]


def batches_of(files, size):
    """`files` in batches of `size` at most, in the record's order, no two
    of a batch sharing a file name: a file is judged told by its name."""
    batches = []
    for f in files:
        name = os.path.basename(f).lower()
        home = next((b for b in batches if len(b) < size and all(os.path.basename(o).lower() != name for o in b)),
                    None)
        if home is None:
            home = []
            batches.append(home)
        home.append(f)
    return batches


def sweep_kind(pool, play_batch, files, kind, size):
    """Plays every file of `files` as `kind`, `size` at a time: {file: failure}
    and the runs played. A batch's files it did not tell are played again
    together (another of the batch may have kept them from being opened);
    a batch that told none of them is halved, down to single files."""
    pending = batches_of(files, size)
    failures = {}
    runs = 0
    while pending:
        results = list(pool.map(lambda b: play_batch(b, kind), pending))
        runs += len(pending)
        again = []
        for batch, result in zip(pending, results):
            bad = [f for f in batch if result[f] is not None]
            if not bad:
                continue
            if len(batch) == 1:
                failures[batch[0]] = "%s\n%s" % (result[batch[0]], result.get("_output", "")[-1500:])
            elif len(bad) < len(batch):
                again += batches_of(bad, size)
            else:
                half = len(batch) // 2
                again += [batch[:half], batch[half:]]
        pending = again
    return failures, runs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tova")
    parser.add_argument("starter")
    parser.add_argument("work")
    parser.add_argument("--sample", type=int, default=0, help="N files spread over the record (0: every one)")
    parser.add_argument("--others", type=int, default=-1,
                        help="N of them as a folder and N (others) as a dangling link (default: as many as pipes)")
    parser.add_argument("--batch", type=int, default=12)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--bound", type=int, default=RUN_BOUND_S[0])
    parser.add_argument("--only", default="", help="only the opened files whose path this pattern finds")
    args = parser.parse_args()
    RUN_BOUND_S[0] = args.bound

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    with open(os.path.join(args.work, "journey.txt"), "w") as f:
        f.write(JOURNEY)
    base = os.path.join(args.work, "base")
    shutil.copytree(args.starter, base, symlinks=True)

    files, gone, renamed = opened_files(args.tova, base, args.work)
    print("opened %d files under the data root (%d more named anew each run)" % (len(files), renamed))
    # A game that records nothing would leave nothing to judge.
    if not files:
        sys.exit("the game's open log lists no file under the data root")
    chosen = [f for f in files if re.search(args.only, f)]
    if args.sample:
        chosen = spread(chosen, args.sample, 0)
    others = len(chosen) if args.others < 0 else args.others
    # The folders and the dangling links are different files of the record.
    cases = {"pipe": chosen, "folder": spread(chosen, others, 0.25), "dangling": spread(chosen, others, 0.75)}

    counter = [0]
    lock = threading.Lock()

    def play_batch(batch, kind):
        with lock:
            counter[0] += 1
            number = counter[0]
        return run_batch(args.tova, base, args.work, batch, kind, number, gone)

    failures = []
    runs = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for kind in KINDS:
            failed, played = sweep_kind(pool, play_batch, cases[kind], kind, args.batch)
            runs += played
            failures += ["%s as %s: %s" % (f, kind, why) for f, why in failed.items()]
    print("cases: %d pipes, %d folders, %d dangling links; played %d runs" %
          (len(cases["pipe"]), len(cases["folder"]), len(cases["dangling"]), runs))
    for f in failures:
        print("FAIL " + f)
    if failures:
        print("%d of %d cases failed" % (len(failures), sum(len(c) for c in cases.values())))
        return 1
    shutil.rmtree(args.work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
