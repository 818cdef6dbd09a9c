#!/usr/bin/env python3
"""The disc launcher by real input: its window on an X server of its own.

    launcher_journey.py TOVA DATA_ROOT WORK_FOLDER

The launcher beside the game program runs on the build's disc with a
settings store of the journey's own. With no language chosen it shows the
language page, as it paints it itself (its --headless --dump picture); a
click on "English" shows the main page. With the game installed (the store
names a copy of the data root holding the game), Play opens its choices and
"1024x768" starts the game at that size and ends the launcher. Last, with no
browser on the computer, "Web Site" shows the box "Can't find browser"; its
OK closes it and Exit ends the launcher within a second or two: no GL driver
is ever loaded into the launcher, whose teardown held it alive for seconds.
While that box stands it holds the launcher: clicks on its face, on Exit
beside it and on the launcher where the box has its OK in its own
reckoning do nothing, then or once it is answered.
On a disc whose background pictures are damaged or gone, the launcher says
so in a box of its own and ends with exit 1 after its OK.
The end signal (SIGTERM, as a logout sends it) ends the launcher within
two seconds, on its language page and with its browser box up.
Exit 0 when every step passed, 1 at the first that did not, 77 (skipped) only
when no X server can be started.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey import PATIENCE, Game, Journey, JourneyFailed, Shot, near, read_ppm  # noqa: E402

# Window points of the 640x480 launcher.
ENGLISH = (190, 176)            # the language page's first button
PLAY = (228, 210)               # the main page's first button, installed
PLAY_1024 = (399, 147)          # Play's "1024x768" choice
WEB_SITE = (305, 258)
EXIT = (432, 438)
EXIT_CAPTION = (220, 415, 395, 445)  # the cream field "Exit" stands on
CREAM = (246, 238, 213)
BOX_TITLE = (0, 0, 128)  # the launcher's message box's title bar
# How long Exit may take to end the launcher. It took 2.3 to 4 s after a
# box while a GL driver was torn down; without one it takes well under a
# second even on a busy machine.
EXIT_BOUND = 2.0
# The shared objects of a GL driver or its dispatch.
GL_LIBRARIES = ("libGL", "libGLX", "libEGL", "_dri.so", "libLLVM")

journey = Journey(__doc__)
LAUNCHER = os.path.join(os.path.dirname(journey.program), "launcher")
DISC = os.path.join(os.path.dirname(journey.program), "..", "disc")
seen = {}


class Launcher(Game):
    """The launcher in its window, with a settings store of its own (the
    config folder) and a search path without any browser or box helper."""

    def __init__(self, config, name):
        super().__init__(journey.display, LAUNCHER, journey.work, [], os.path.join(journey.work, name + ".log"))
        empty = os.path.join(journey.work, "no-programs")
        os.makedirs(empty, exist_ok=True)
        self.own = dict(self.env, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=config, PATH=empty)
        self.own.pop("SDL_RENDER_DRIVER", None)  # the launcher chooses its own

    def start(self, bound=30):
        self.xdotool(["mousemove", "0", "0"])
        out = open(self.log, "ab")
        self.proc = subprocess.Popen([self.program, "--disc", DISC], env=self.own, stdout=out, stderr=subprocess.STDOUT)
        journey.games.append(self)
        self.origin, self.size = self.find_window("AutoPlay", bound)

    def find_window(self, name, bound):
        bound *= PATIENCE
        deadline = time.monotonic() + bound
        while time.monotonic() < deadline:
            self.alive()
            for window in reversed(self.xdotool(["search", "--name", name], check=False).split()):
                geometry = self.xdotool(["getwindowgeometry", "--shell", window], check=False)
                values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
                if int(values.get("WIDTH", "0")) > 100:
                    return (int(values["X"]), int(values["Y"])), (int(values["WIDTH"]), int(values["HEIGHT"]))
            time.sleep(0.1)
        raise JourneyFailed("no window \"%s\" showed in %d s" % (name, bound))

    def gl_loaded(self):
        with open("/proc/%d/maps" % self.proc.pid) as maps:
            return sorted({line.split()[-1] for line in maps if any(g in line for g in GL_LIBRARIES)})


def running(pid):
    """Whether the process runs (an ended one nobody reaped yet does not)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def store(name, values):
    """A config folder whose settings store holds `values` under the game's key."""
    config = os.path.join(journey.work, name)
    os.makedirs(os.path.join(config, "tova"))
    lines = ["Tova registry 1", "", "[HKEY_LOCAL_MACHINE\\Software\\Orvel\\Ziv Tova]"]
    for key, value in values:
        lines.append('"%s"=%s' % (key, "dword:%08x" % value if isinstance(value, int) else 'sz:"%s"' % value))
    with open(os.path.join(config, "tova", "registry.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return config


def painted(config, name):
    """The first page as the launcher paints it in memory (--headless --dump)."""
    path = os.path.join(journey.work, name + "-painted.png")
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=os.path.join(journey.work, name + "-run"))
    os.makedirs(env["XDG_RUNTIME_DIR"], exist_ok=True)
    subprocess.run([LAUNCHER, "--disc", DISC, "--headless", "--dump", path], env=env, check=True, timeout=60)
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True, timeout=30)
    return Shot(*read_ppm(ppm.stdout))


def like(picture, share=0.01):
    """A test that holds when fewer than `share` of the window's pixels stray
    from `picture` by more than the window's 16-bit colour rounds off."""
    def test(shot):
        if (shot.width, shot.height) != (picture.width, picture.height):
            return False
        step = 4  # every fourth pixel of every fourth row: 19,200 of them
        stray = sum(1 for y in range(0, shot.height, step) for x in range(0, shot.width, step)
                    if not near(shot.pixel(x, y), picture.pixel(x, y), 8))
        return stray < share * (shot.width // step) * (shot.height // step)
    return test


def language_page():
    config = store("first", [])
    languages = painted(config, "languages")
    launcher = Launcher(config, "first")
    launcher.start()
    seen["first"] = launcher
    launcher.wait_for("the language page as the launcher paints it", like(languages), bound=30, name="languages")


def main_page():
    launcher = seen["first"]
    main = painted(store("english", [("TOVA_LANGUAGE", "USEnglish")]), "main")
    launcher.click(*ENGLISH)
    launcher.move(5, 5)
    launcher.wait_for("the main page in English", like(main), bound=30, name="main-page")
    launcher.click(*EXIT)
    launcher.wait_exit(30)


def play_at_1024():
    game = journey.copy("game")
    os.symlink(journey.program, os.path.join(game, "tova"))
    config = store("installed", [("Installed", 1), ("TOVA_DATA", game), ("TOVA_LANGUAGE", "USEnglish")])
    launcher = Launcher(config, "installed")
    launcher.start()
    launcher.wait_for("the main page with Play", lambda s: near(s.pixel(EXIT_CAPTION[0] + 5, EXIT_CAPTION[1] + 10),
                                                                CREAM), bound=30, name="installed")
    launcher.click_seen(PLAY, "Play's choices", (290, 60, 510, 180), share=0.2, name="play-choices")
    launcher.click(*PLAY_1024)
    launcher.wait_exit(30)
    launcher.proc = None  # what shows now is the game's
    # The game the launcher started: its window at the size chosen.
    origin, size = launcher.find_window("Ziv Tova", 90)
    pid = int(launcher.xdotool(["search", "--name", "Ziv Tova", "getwindowpid"]).split()[-1])
    try:
        if os.path.realpath("/proc/%d/exe" % pid) != os.path.realpath(journey.program):
            raise JourneyFailed("the window is not the game's")
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            switches = f.read().split(b"\0")[1:-1]
        if switches != [b"-r1024x768"]:
            raise JourneyFailed("the game was started with %r, not the 1024x768 switch" % switches)
        if size != (1024, 768):
            raise JourneyFailed("the game's window is %dx%d, not 1024x768" % size)
        launcher.origin, launcher.size = origin, size
        launcher.wait_for("the game drawing at 1024x768",
                          lambda s: s.count((0, 0, 0), (0, 0, 1024, 768), 6) < 700000, bound=90, every=1,
                          name="game-1024")
    finally:
        # The launcher's child, ended as Ctrl+C in a terminal ends it.
        os.kill(pid, signal.SIGTERM)
        deadline = time.monotonic() + 60 * PATIENCE
        while running(pid) and time.monotonic() < deadline:
            time.sleep(0.2)
        if running(pid):
            os.kill(pid, signal.SIGKILL)


def ok_closes_the_browser_box(launcher, ok):
    launcher.click(*ok)
    deadline = time.monotonic() + 30 * PATIENCE
    while launcher.xdotool(["search", "--name", "Can't find browser"], check=False).split():
        if time.monotonic() > deadline:
            raise JourneyFailed("the box stayed after its OK was clicked")
        time.sleep(0.1)


def browser_box_up(name):
    """A launcher on its main page with "Can't find browser" shown over it
    after a click on Web Site: the launcher and the box's OK point."""
    launcher = Launcher(store(name, [("TOVA_LANGUAGE", "USEnglish")]), name)
    launcher.start()
    launcher.wait_for("the main page", lambda s: near(s.pixel(EXIT_CAPTION[0] + 5, EXIT_CAPTION[1] + 10), CREAM),
                      bound=30)
    launcher.click(*WEB_SITE)
    at, size = launcher.find_window("Can't find browser", 30)
    box = (at[0] - launcher.origin[0], at[1] - launcher.origin[1], at[0] - launcher.origin[0] + size[0],
           at[1] - launcher.origin[1] + 20)
    launcher.wait_for("the box's title bar over the main page", lambda s: s.count(BOX_TITLE, box, 8) > size[0] * 10,
                      bound=30, name=name)
    return launcher, (at[0] - launcher.origin[0] + size[0] // 2, at[1] - launcher.origin[1] + size[1] - 22)


def exit_after_box():
    launcher, ok = browser_box_up("box")
    ok_closes_the_browser_box(launcher, ok)
    loaded = launcher.gl_loaded()
    if loaded:
        raise JourneyFailed("the launcher holds a GL driver, whose teardown delays its exit: %s" % ", ".join(loaded))
    launcher.move(*EXIT)
    time.sleep(0.2)
    launcher.xdotool(["mousedown", "1"])
    time.sleep(0.1)
    launcher.xdotool(["mouseup", "1"])
    clicked = time.monotonic()
    try:
        launcher.proc.wait(30 * PATIENCE)
    except subprocess.TimeoutExpired:
        raise JourneyFailed("the launcher did not end after Exit")
    took = time.monotonic() - clicked
    print("  the launcher ended %.2f s after the click on Exit" % took, flush=True)
    if took > EXIT_BOUND:
        raise JourneyFailed("the launcher lived %.2f s after the click on Exit" % took)


def the_box_holds_the_launcher():
    """While the browser box stands, clicks on its face (not its OK) and a
    click on the launcher's Exit beside it do nothing: after OK the
    launcher still shows its main page, and only a new click on Exit ends
    it."""
    launcher = Launcher(store("held", [("TOVA_LANGUAGE", "USEnglish")]), "held")
    launcher.start()
    main = lambda s: near(s.pixel(EXIT_CAPTION[0] + 5, EXIT_CAPTION[1] + 10), CREAM)
    launcher.wait_for("the main page", main, bound=30)
    launcher.click(*WEB_SITE)
    at, size = launcher.find_window("Can't find browser", 30)
    left, top = at[0] - launcher.origin[0], at[1] - launcher.origin[1]
    box = (left, top, left + size[0], top + size[1])
    launcher.wait_for("the box's title bar", lambda s: s.count(BOX_TITLE, (left, top, box[2], top + 20), 8) >
                      size[0] * 10, bound=30, name="held-box")
    if box[0] <= EXIT[0] < box[2] and box[1] <= EXIT[1] < box[3]:
        raise JourneyFailed("the box %s covers Exit: no click beside it can be tried" % (box,))
    ok = (left + size[0] // 2, top + size[1] - 22)
    # Beside the box: Exit, and the launcher's point at which the box has its
    # OK in its own corner's reckoning.
    beside = [EXIT, (size[0] // 2, size[1] - 22)]
    for x, y in beside:
        if box[0] <= x < box[2] and box[1] <= y < box[3]:
            raise JourneyFailed("the box %s covers %d,%d: no click beside it can be tried there" % (box, x, y))
    cx, cy = (box[0] + box[2]) // 2, (box[1] + box[3]) // 2
    face = [(cx, top + 25), (box[0] + 2, cy), (box[2] - 3, cy), (box[0] + 2, box[3] - 3), (box[2] - 3, box[3] - 3)]
    for point in face + beside:
        launcher.click(*point)
        time.sleep(0.3)
    if not launcher.xdotool(["search", "--name", "Can't find browser"], check=False).split():
        raise JourneyFailed("the clicks on the box's face or beside it closed it")
    ok_closes_the_browser_box(launcher, ok)
    time.sleep(2)
    if launcher.proc.poll() is not None:
        raise JourneyFailed("the click on Exit beside the box ended the launcher once the box was answered")
    launcher.move(5, 5)
    launcher.wait_for("the main page again", main, bound=30, name="held-main")
    launcher.click(*EXIT)
    launcher.wait_exit(30)


def ended_by_its_end_signal(launcher, where):
    """SIGTERM, as a logout sends it, ends the launcher within EXIT_BOUND."""
    launcher.proc.send_signal(signal.SIGTERM)
    sent = time.monotonic()
    try:
        code = launcher.proc.wait(30 * PATIENCE)
    except subprocess.TimeoutExpired:
        raise JourneyFailed("the launcher did not end on SIGTERM %s" % where)
    took = time.monotonic() - sent
    print("  the launcher ended %.2f s after SIGTERM %s (exit %d)" % (took, where, code), flush=True)
    if took > EXIT_BOUND:
        raise JourneyFailed("the launcher lived %.2f s after SIGTERM %s" % (took, where))


def end_signal_on_the_language_page():
    config = store("signal-first", [])
    languages = painted(config, "signal-languages")
    launcher = Launcher(config, "signal-first")
    launcher.start()
    launcher.wait_for("the language page", like(languages), bound=30, name="signal-languages")
    ended_by_its_end_signal(launcher, "on its language page")


def end_signal_under_the_browser_box():
    launcher, _ = browser_box_up("signal-box")
    ended_by_its_end_signal(launcher, "with its browser box up")


def unreadable_pictures_told_in_a_box():
    """A disc whose background pictures are damaged or gone: the launcher
    has no window to show and says why in a box of its own; its OK ends the
    launcher with exit 1, no main window ever shown."""
    disc = os.path.join(journey.work, "damaged-disc")
    shutil.copytree(DISC, disc, symlinks=True)
    pictures = os.path.join(disc, "Launcher")
    names = sorted(os.listdir(pictures))
    with open(os.path.join(pictures, names[0]), "r+b") as f:
        f.truncate(40)  # cut inside its header
    for name in names[1:]:
        os.remove(os.path.join(pictures, name))
    launcher = Launcher(store("damaged", [("TOVA_LANGUAGE", "USEnglish")]), "damaged")
    launcher.xdotool(["mousemove", "0", "0"])
    out = open(launcher.log, "ab")
    launcher.proc = subprocess.Popen([LAUNCHER, "--disc", disc], env=launcher.own, stdout=out,
                                     stderr=subprocess.STDOUT)
    journey.games.append(launcher)
    launcher.origin, launcher.size = launcher.find_window("Launcher pictures", 30)
    shot = launcher.wait_for("the box's title bar", lambda s: s.count(BOX_TITLE, (0, 0, s.width, 20), 8) >
                             s.width * 10, bound=30, name="pictures-box")
    if launcher.xdotool(["search", "--name", "AutoPlay"], check=False).split():
        raise JourneyFailed("the launcher showed its window without its pictures (%s)" % shot.path)
    launcher.click(launcher.size[0] // 2, launcher.size[1] - 22)
    code = launcher.wait_exit(30)
    if code != 1:
        raise JourneyFailed("the launcher ended with exit %d after the box, not 1" % code)


sys.exit(journey.run([
    ("the language page", language_page),
    ("English: the main page", main_page),
    ("Play at 1024x768 starts the game at that size", play_at_1024),
    ("Exit after the browser box ends the launcher at once", exit_after_box),
    ("the browser box holds the launcher's clicks while it stands", the_box_holds_the_launcher),
    ("unreadable pictures told in a box of the launcher's", unreadable_pictures_told_in_a_box),
    ("the end signal ends the launcher on its language page", end_signal_on_the_language_page),
    ("the end signal ends the launcher with its box up", end_signal_under_the_browser_box),
]))
