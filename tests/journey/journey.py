"""A player's hands and eyes on the game in a real X window.

The game runs under an X server of the journey's own (Xvfb); every gesture
goes through the X server with xdotool, as a player's keys and mouse do
(keys pressed and released, clicks held about 100 ms, drags in steps), and
every check reads the pixels of a screen capture (xwd, read through
ImageMagick). Points are the game window's own (0, 0 its top left corner).

A journey is a list of steps; each step does something and waits until the
screen shows what it should, within a bound of seconds: a step that never
sees it fails with the capture saved, so a journey fails instead of hanging.
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import time

SKIP = 77  # the exit code CTest counts as skipped


class JourneyFailed(Exception):
    pass


def say(text):
    print(text, flush=True)


class Shot:
    """One screen capture of the game window: pixels by window point."""

    def __init__(self, width, height, rgb, path=None):
        self.width, self.height, self.rgb, self.path = width, height, rgb, path

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def region(self, box):
        left, top, right, bottom = box
        rows = []
        for y in range(top, bottom):
            at = (y * self.width + left) * 3
            rows.append(self.rgb[at:at + (right - left) * 3])
        return b"".join(rows)

    def differing(self, other, box):
        """How many pixels of the box differ from the other capture's."""
        left, top, right, bottom = box
        n = 0
        for y in range(top, bottom):
            at = (y * self.width + left) * 3
            mine, theirs = self.rgb[at:at + (right - left) * 3], other.rgb[at:at + (right - left) * 3]
            if mine != theirs:  # rows alike are passed over whole
                n += sum(1 for i in range(0, len(mine), 3) if mine[i:i + 3] != theirs[i:i + 3])
        return n

    def count(self, colour, box, tolerance=8):
        left, top, right, bottom = box
        n = 0
        for y in range(top, bottom):
            for x in range(left, right):
                if near(self.pixel(x, y), colour, tolerance):
                    n += 1
        return n

    def runs(self, colours, y, left=0, right=None, tolerance=8):
        """The stretches of row y in one of the colours, as (start, end) pairs."""
        colours = [colours] if isinstance(colours[0], int) else colours
        right = self.width if right is None else right
        found, start = [], None
        for x in range(left, right):
            if any(near(self.pixel(x, y), c, tolerance) for c in colours):
                if start is None:
                    start = x
            elif start is not None:
                found.append((start, x))
                start = None
        if start is not None:
            found.append((start, right))
        return found


def near(a, b, tolerance=8):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def read_ppm(data):
    """A binary PPM's width, height and pixels. A header cut short, a size
    that is not a number or a picture that is not 8-bit colour fails the
    journey saying so."""
    # P6 WIDTH HEIGHT MAXVAL, with comment lines among them, then one blank
    # and the bytes.
    fields, at = [], 0
    while len(fields) < 4:
        while at < len(data) and data[at:at + 1].isspace():
            at += 1
        if at >= len(data):
            raise JourneyFailed("capture: the picture's header is cut short after %d of its 4 fields" % len(fields))
        if data[at:at + 1] == b"#":
            at = data.find(b"\n", at)
            if at < 0:
                raise JourneyFailed("capture: the picture's header is cut short in a comment")
            continue
        end = at
        while end < len(data) and not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if at >= len(data):
        raise JourneyFailed("capture: the picture's header is cut short: no pixels follow it")
    at += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise JourneyFailed("capture: not an 8-bit PPM")
    if not (fields[1].isdigit() and fields[2].isdigit()) or int(fields[1]) == 0 or int(fields[2]) == 0:
        raise JourneyFailed("capture: the picture's size %r x %r is not a size" % (fields[1], fields[2]))
    width, height = int(fields[1]), int(fields[2])
    rgb = data[at:at + width * height * 3]
    if len(rgb) != width * height * 3:
        raise JourneyFailed("capture: the picture is cut short")
    return width, height, rgb


def xwd_rgb(data, crop):
    """The RGB bytes of the `crop` (x, y, width, height) of an xwd image of
    a TrueColor screen of 24 or 32-bit pixels (blue, green and red bytes
    first, as Xvfb writes them), or None when the image is of another kind
    (which the caller converts otherwise)."""
    if len(data) < 100:
        return None
    (header, version, form, _, width, height, _, order, _, _, _, bpp, line, visual, red, green,
     blue, _, _, colours) = struct.unpack(">20I", data[:80])
    if (version != 7 or form != 2 or bpp not in (24, 32) or order != 0 or visual not in (4, 5)
            or (red, green, blue) != (0xFF0000, 0xFF00, 0xFF)):
        return None
    x, y, w, h = crop
    step = bpp // 8
    if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > width or y + h > height or line < width * step:
        return None
    start = header + colours * 12
    if len(data) < start + line * height:
        return None
    out = bytearray(w * h * 3)
    size = w * 3
    for row in range(h):
        at = start + (y + row) * line + x * step
        pixels = data[at:at + w * step]
        o = row * size
        out[o:o + size:3] = pixels[2::step]
        out[o + 1:o + size:3] = pixels[1::step]
        out[o + 2:o + size:3] = pixels[0::step]
    return bytes(out)


# How many times an X client is run when the X server refuses its request.
X_TRIES = 4


def run_x_client(argv, tries=X_TRIES):
    """Runs an X client (a capture) and gives its finished run. The server
    may refuse a request now and then (a window changing under a capture:
    "X Error of failed request"), which the next try does not meet: such a
    run is tried again, up to `tries` times in all, then the journey fails
    saying so. Any other failure fails it at once."""
    for attempt in range(1, tries + 1):
        done = subprocess.run(argv, capture_output=True, timeout=30)
        if done.returncode == 0:
            return done
        error = done.stderr.decode(errors="replace").strip()
        if "X Error" not in error:
            raise JourneyFailed("%s: %s" % (argv[0], error))
    raise JourneyFailed("%s: the X server refused it %d times in a row: %s" % (argv[0], tries, error))


class Display:
    """An X server of the journey's own, with no window manager."""

    def __init__(self, width=1024, height=768):
        self.proc = None
        self.name = None
        self.size = (width, height)
        if not shutil.which("Xvfb"):
            return
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            # No key repeat: a press is a press and a release however late a
            # busy machine lets xdotool send the release (the server would
            # repeat a key "held" past its delay, typing it again). No reset:
            # the server otherwise starts afresh whenever its last client
            # leaves, and refuses whoever connects meanwhile, so a game still
            # loading when an xdotool look ended found no display at all.
            ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-r", "-noreset", "-screen", "0",
             f"{width}x{height}x24"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not number.endswith(b"\n"):
            import select
            ready, _, _ = select.select([read], [], [], 0.5)
            if ready:
                chunk = os.read(read, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read)
        if number.strip():
            self.name = ":" + number.decode().strip()
        else:
            self.close()

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.proc = None


def processor_seconds(pid):
    """The processor time (user and system) process `pid` has used so far."""
    with open("/proc/%d/stat" % pid) as f:
        # The fields after the program's name, which may hold spaces.
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# Every wait's bound is stretched by this much. A bound only catches a hang:
# on a machine loaded several times over (the tests run side by side) a game
# took more than 90 s to show its window, and a journey must not fail for that.
PATIENCE = 3
# Two presses this close in time and place make a double click (SDL's own
# measures, 500 ms and 32 pixels, with a margin).
DOUBLE_CLICK_TIME = 0.6
DOUBLE_CLICK_REACH = 40


class Game:
    """The game program in a window on the display, and the player's hands."""

    captures = 0  # numbers the kept captures of every game of a journey in order

    def __init__(self, display, program, root, switches, log):
        self.display, self.program, self.root, self.switches = display, program, root, switches
        # TOVA_DEVELOPER=1: the console takes every command, as the tests'
        # games' do; a journey that plays the player's console takes it out.
        self.env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software",
                        TOVA_FRAME_WATCHDOG_MS="10000", ASAN_OPTIONS="detect_leaks=0", TOVA_DEVELOPER="1")
        # The game picks the X server's window itself.
        for name in ("SDL_VIDEODRIVER", "TOVA_HEADLESS"):
            self.env.pop(name, None)
        self.log = log
        self.proc = None
        self.origin = (0, 0)
        self.size = (800, 600)

    # --- the program ------------------------------------------------------

    def start(self, bound=90):
        # Every game starts with the pointer in the screen's middle, where a
        # fresh server puts it: the server outlives the games of a journey,
        # and a pointer left at an edge by the last one would scroll the next
        # one's view from its first frame.
        self.xdotool(["mousemove", str(self.display.size[0] // 2), str(self.display.size[1] // 2)])
        out = open(self.log, "ab")
        self.proc = subprocess.Popen([self.program, "-w"] + self.switches, cwd=self.root, env=self.env,
                                     stdout=out, stderr=subprocess.STDOUT)
        bound *= PATIENCE
        deadline = time.monotonic() + bound
        while time.monotonic() < deadline:
            self.alive()
            window = self.xdotool(["search", "--name", "Ziv Tova"], check=False).split()
            if window:
                geometry = self.xdotool(["getwindowgeometry", "--shell", window[-1]], check=False)
                values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
                if "X" in values and int(values.get("WIDTH", "0")) > 100:
                    self.origin = (int(values["X"]), int(values["Y"]))
                    self.size = (int(values["WIDTH"]), int(values["HEIGHT"]))
                    progress()
                    return
            time.sleep(0.25)
        raise JourneyFailed("the game's window did not show in %d s" % bound)

    def alive(self):
        if self.proc is not None and self.proc.poll() is not None:
            raise JourneyFailed("the game ended (exit %d); its output is in %s" % (self.proc.returncode, self.log))

    def wait_exit(self, bound):
        try:
            code = self.proc.wait(bound * PATIENCE)
            progress()
            return code
        except subprocess.TimeoutExpired:
            raise JourneyFailed("the game did not end within %d s" % (bound * PATIENCE))

    def answer_until_exit(self, button, bound=60):
        """Clicks button `button(box)` of each box that shows until the game
        ends by itself; its exit code."""
        bound *= PATIENCE
        deadline = time.monotonic() + bound
        while self.proc.poll() is None:
            if time.monotonic() > deadline:
                raise JourneyFailed("the game did not end within %d s" % bound)
            try:
                shot = self.capture()
                box = find_box(shot)
                if box:
                    self.answer(box, button(box), shot, bound=bound // PATIENCE)
            except JourneyFailed:
                if self.proc.poll() is None:
                    raise
            time.sleep(0.25)
        return self.proc.returncode

    def answer(self, box, button, shot, bound=20):
        """Clicks button `button` of the box the capture `shot` shows and
        waits until the box's title bar changes (the box gone or another in
        its place) or the game ends: a slow game is never clicked twice for
        one answer, the second click landing on what lies under the box."""
        self.click(*box.button_centre(button))
        bound *= PATIENCE
        deadline = time.monotonic() + bound
        while self.proc.poll() is None:
            if self.capture().differing(shot, box.title) > 0:
                progress()
                return
            if time.monotonic() > deadline:
                raise JourneyFailed("the box stayed after its button was clicked for %d s" % bound)
            time.sleep(0.1)

    def click_seen(self, point, what, region, share=0.002, bound=20, name=None):
        """A click at `point`, then captures until at least `share` of the
        region's pixels differ from the capture before it: the next gesture
        goes to what the click showed, however slowly the game took it."""
        before = self.capture()
        self.click(*point)
        return self.wait_for(what, changed(before, region, share), bound=bound, name=name)

    def seen_in_moments(self, what, gesture, test, bound=60, name=None):
        """Does `gesture` with the game held still, then lets the game run a
        few milliseconds at a time, each capture taken while it is held,
        until test(shot) holds: what shows only briefly after the gesture
        (a word at the pointer) is caught however long a capture takes on a
        busy machine. Fails when the game has used `bound` seconds of
        processor time in its moments first: a starved game plays little
        in a moment, and the wall clock would count the captures too."""
        pid = self.proc.pid
        os.kill(pid, signal.SIGSTOP)
        try:
            gesture()
            start = processor_seconds(pid)
            while True:
                os.kill(pid, signal.SIGCONT)
                time.sleep(0.005)
                os.kill(pid, signal.SIGSTOP)
                shot = self.capture()
                if test(shot):
                    progress()
                    if name:
                        self.keep(shot, name)
                    return shot
                if processor_seconds(pid) - start > bound:
                    self.keep(shot, "failed-" + (name or "wait"))
                    raise JourneyFailed("%s: not seen within %g s of the game's processor time in its running moments "
                                        "(last capture %s)" % (what, bound, shot.path))
        finally:
            os.kill(pid, signal.SIGCONT)

    def click_held(self, x, y, still, button=1):
        """A click made with the game stopped, after a capture taken while
        it was stopped shows still(shot): what the game shows on a clock of
        its own (credits that end by themselves) meets the click as it was
        seen, however long the capture took. Whether the click was made."""
        pid = self.proc.pid
        os.kill(pid, signal.SIGSTOP)
        try:
            if not still(self.capture()):
                return False
            self.click(x, y, button=button)
            return True
        finally:
            os.kill(pid, signal.SIGCONT)

    # --- the game's clock, driven by the journey -----------------------------

    def key_held(self, name):
        """A key pressed and released while the game is stopped by a signal:
        however long xdotool takes on a busy machine, the game plays no
        frame meanwhile and takes the key at its next look at its input."""
        pid = self.proc.pid
        os.kill(pid, signal.SIGSTOP)
        try:
            self.key(name)
        finally:
            os.kill(pid, signal.SIGCONT)

    def pause(self, name=None):
        """The game paused by its pause key (p), pressed while the game is
        stopped so that it pauses at the next frame it plays, whatever the
        machine's load; the capture of the paused game."""
        shot = self.capture()
        if paused(shot):
            if name:
                self.keep(shot, name)
            return shot
        self.key_held("p")
        return self.wait_for("the game paused", paused, bound=20, name=name)

    def opens_paused(self, what, test, bound=90, name=None):
        """Waits for the lot (test(shot)) in the game's moments: the game is
        stopped around each capture and plays only between them, and the
        capture that shows the lot leaves it stopped while its pause key is
        pressed, so the lot pauses at the frame after the one seen, however
        long the captures take on a busy machine: the lot's clock runs at
        most one moment before the journey holds it. The capture that showed
        it kept as `name`; the paused game's capture. A lot that opens
        paused (saved so) is left paused."""
        pid = self.proc.pid
        bound *= PATIENCE
        deadline = time.monotonic() + bound
        while True:
            os.kill(pid, signal.SIGSTOP)
            try:
                shot = self.capture()
                if test(shot):
                    progress()
                    if name:
                        self.keep(shot, name)
                    # A lot saved paused opens paused: its key would run it.
                    if not paused(shot):
                        self.key("p")
                    break
            finally:
                os.kill(pid, signal.SIGCONT)
            if time.monotonic() > deadline:
                self.keep(shot, "failed-" + (name or "wait"))
                raise JourneyFailed("%s: not seen within %d s of the game's moments (last capture %s)" %
                                    (what, bound, shot.path))
            time.sleep(MOMENT)
        return self.wait_for("the game paused", paused, bound=20)

    def advance(self, what, test, bound=120, name=None, moment=None, then=None):
        """Lets the paused game play on in moments until test(shot) holds on
        a capture of the paused game; that capture (or what the test gave).
        Each moment is the pause key pressed with the game stopped, `moment`
        seconds of play and the key pressed again with it stopped: the
        game's time passes in the moments only, never while the journey
        looks, however long a capture takes on a busy machine. The test may
        make gestures (a face clicked to bring a person to the view's
        middle): the game is paused while it runs. A moment after which
        the lot looked the same (no frame played in it on a busy machine)
        is twice as long the next time, up to a second. The game stays
        paused; fails when it has used `bound` seconds of processor time
        (stretched by PATIENCE) in its moments first: a starved game plays
        little in a moment, and the wall clock would count the looks too.

        With `then`, each look is taken with the game still stopped after
        its pause key, before it plays another frame, and then() makes its
        gestures on the capture that passed the test before the game goes
        on: what the game shows on a clock of its own (an inset that closes
        after its seconds, paused or not) meets them as it was seen, however
        long the look took."""
        moment = moment or MOMENT
        pid = self.proc.pid
        last = self.pause()
        bound *= PATIENCE
        played = 0.0
        length = moment
        while True:
            # With `then` only a held look counts: the paused one gives no
            # moment to make the gestures in.
            result = test(last) if not then else None
            if result:
                progress()
                shot = last if result is True else result
                if name:
                    self.keep(shot, name)
                return shot
            if played > bound:
                self.keep(last, "failed-" + (name or "advance"))
                raise JourneyFailed("%s: not seen within %g s of the game's processor time in its moments "
                                    "(last capture %s)" % (what, bound, last.path))
            self.key_held("p")
            before = processor_seconds(pid)
            time.sleep(length)
            if then:
                os.kill(pid, signal.SIGSTOP)
                played += processor_seconds(pid) - before
                try:
                    self.key("p")
                    held = self.capture()
                    result = test(held)
                    if result:
                        then()
                finally:
                    os.kill(pid, signal.SIGCONT)
                if result:
                    progress()
                    shot = held if result is True else result
                    if name:
                        self.keep(shot, name)
                    self.wait_for("the game paused after the gestures", paused, bound=20)
                    return shot
            else:
                played += processor_seconds(pid) - before
                self.key_held("p")
            shot = self.wait_for("the game paused after its moment", paused, bound=20)
            length = moment if shot.differing(last, LOT_VIEW) > 0 else min(1.0, length * 2)
            last = shot

    def past_the_new_family(self, asked=None, name=None):
        """Answers No to the new family's question the starter neighbourhood
        asks first (the family keeps waiting) and waits for the neighbourhood;
        the captures kept as `asked` and `name`."""
        box = self.wait_for("the new family's question", find_box, bound=90, name=asked)
        self.click(*box.button_centre(1))
        return self.wait_for("the neighbourhood", neighbourhood_shown, bound=30, name=name)

    def quit_unsaved(self):
        """q and Yes to quitting; No to saving, should it be asked."""
        self.key("q")
        self.wait_for("the quit question", find_box, bound=20)
        return self.answer_until_exit(lambda box: 0 if len(box.buttons) == 2 else 1)

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            # A killed game may take a busy machine many seconds to tear
            # down; it is gone for good, so the wait is only a hang's bound.
            self.proc.wait(120)

    # --- the player's hands ------------------------------------------------

    def xdotool(self, words, check=True):
        done = subprocess.run(["xdotool"] + words, env=self.env, capture_output=True, text=True, timeout=20)
        if check and done.returncode != 0:
            raise JourneyFailed("xdotool %s: %s" % (" ".join(words), done.stderr.strip()))
        return done.stdout

    def screen(self, x, y):
        return str(self.origin[0] + x), str(self.origin[1] + y)

    def move(self, x, y):
        self.alive()
        self.xdotool(["mousemove", *self.screen(x, y)])

    def click(self, x, y, button=1, hold=0.1):
        """A click at a window point, the button held as a person holds it.
        A click where the last one was, sooner than a double click's time,
        waits that time out first: two separate clicks (a box's OK, then the
        OK of the box that took its place) are not one double click, whose
        second press the game drops."""
        last = getattr(self, "_last_click", None)
        if last and last[0] == button and abs(last[1] - x) <= DOUBLE_CLICK_REACH and \
                abs(last[2] - y) <= DOUBLE_CLICK_REACH:
            wait = last[3] + DOUBLE_CLICK_TIME - time.monotonic()
            if wait > 0:
                time.sleep(wait)
        self.move(x, y)
        time.sleep(0.05)
        self.xdotool(["mousedown", str(button)])
        time.sleep(hold)
        self.xdotool(["mouseup", str(button)])
        self._last_click = (button, x, y, time.monotonic())

    def drag(self, x0, y0, x1, y1, steps=10, modifier=None, pause=0.05):
        """A left drag in steps, with a key (shift, ctrl) held around it."""
        self.move(x0, y0)
        if modifier:
            self.xdotool(["keydown", modifier])
        time.sleep(pause)
        self.xdotool(["mousedown", "1"])
        for i in range(1, steps + 1):
            time.sleep(pause)
            self.move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.1)
        self.xdotool(["mouseup", "1"])
        if modifier:
            time.sleep(pause)
            self.xdotool(["keyup", modifier])

    def key(self, name):
        """A key pressed and released (X key names: F3, period, Return, ctrl+shift+c)."""
        self.alive()
        self.xdotool(["key", "--delay", "60", name])

    def type(self, text):
        self.alive()
        self.xdotool(["type", "--delay", "60", text])

    def console(self, line, name=None):
        """The console opened by its keys, `line` typed and Enter; waits for
        the console to close. The open console's capture kept as `name`."""
        self.key("ctrl+shift+c")
        self.wait_for("the console line", console_shown, bound=20, name=name)
        self.type(line)
        self.key("Return")
        self.wait_for("the console line closed", console_closed, bound=20)

    # --- the player's eyes -------------------------------------------------

    def capture(self, name=None):
        """The game window's pixels now; kept as a PNG when named."""
        self.alive()
        xwd = run_x_client(["xwd", "-root", "-silent", "-display", self.display.name])
        w, h = self.size
        x, y = self.origin
        # Read here where the screen is of the kind Xvfb makes: a journey
        # captures hundreds of times, and each converter run took as long
        # as the capture itself.
        rgb = xwd_rgb(xwd.stdout, (x, y, w, h))
        if rgb is not None:
            width, height = w, h
        else:
            crop = "%dx%d+%d+%d" % (w, h, x, y)
            ppm = subprocess.run(["convert", "xwd:-", "-crop", crop, "+repage", "-depth", "8", "ppm:-"],
                                 input=xwd.stdout, capture_output=True, timeout=30)
            if ppm.returncode != 0:
                raise JourneyFailed("convert: " + ppm.stderr.decode(errors="replace").strip())
            width, height, rgb = read_ppm(ppm.stdout)
        shot = Shot(width, height, rgb)
        if name:
            self.keep(shot, name)
        return shot

    def wait_for(self, what, test, bound=30, name=None, every=0.25):
        """Captures until test(shot) holds; the last capture is kept and the
        journey fails when `bound` seconds pass first."""
        bound *= PATIENCE
        deadline = time.monotonic() + bound
        while True:
            shot = self.capture()
            result = test(shot)
            if result:
                progress()
                if name:
                    self.keep(shot, name)
                return shot if result is True else result
            if time.monotonic() > deadline:
                self.keep(shot, "failed-" + (name or "wait"))
                raise JourneyFailed("%s: not seen within %d s (last capture %s)" % (what, bound, shot.path))
            time.sleep(every)

    def wait_still(self, what, box, bound=30, name=None, most=200):
        """Captures until two in a row differ in fewer than `most` pixels of
        the box, the selected person's spinning arrow at most: the view has
        settled after a scroll or a click that moves it."""
        last = [self.capture()]

        def still(shot):
            same = shot.differing(last[0], box) < most
            last[0] = shot
            return same

        return self.wait_for(what, still, bound=bound, name=name)

    def keep(self, shot, name):
        Game.captures += 1
        shot.path = os.path.join(os.path.dirname(self.log), "%02d-%s.png" % (Game.captures, name))
        header = b"P6 %d %d 255\n" % (shot.width, shot.height)
        subprocess.run(["convert", "ppm:-", shot.path], input=header + shot.rgb, timeout=30)


def run_journey(steps, keep_folder):
    """Runs the steps in order; prints each one, its seconds and the verdict."""
    done = 0
    try:
        for name, step in steps:
            say("step: " + name)
            progress()
            began = time.monotonic()
            step()
            say("  (%.1f s)" % (time.monotonic() - began))
            done += 1
    except JourneyFailed as failure:
        say("FAIL at step '%s': %s" % (name, failure))
        say("captures and the game's output are in " + keep_folder)
        return 1
    say("journey: %d steps passed" % done)
    return 0


# How long a journey may go without progress (a step begun, or a wait that
# saw what it waited for) before its watchdog fails it. Only a hang reaches
# it: a busy machine makes a journey slow, never still. It stands above the
# longest bound of any one wait (300 s, times PATIENCE), so a wait that never
# sees its picture fails first, with its own words and capture.
STALL_S = 1200

# The running watchdog's window in seconds; 0 while no journey is watched.
_stall_s = 0


def progress():
    """The journey moved on: its watchdog starts counting afresh."""
    if _stall_s:
        signal.alarm(_stall_s)


def run_watched(steps, keep_folder, games, display, seconds=STALL_S):
    """Runs the journey's steps under a watchdog that fails it once `seconds`
    pass without progress, whatever it waits on; then ends the games and the
    display."""
    global _stall_s

    def stalled(*_):
        raise JourneyFailed("no progress for %d s: no step began and no wait saw what it waited for" % seconds)

    signal.signal(signal.SIGALRM, stalled)
    _stall_s = seconds
    progress()
    try:
        return run_journey(steps, keep_folder)
    finally:
        signal.alarm(0)
        _stall_s = 0
        for g in games:
            g.stop()
        display.close()


def without_waiting_family(root):
    """Takes the family waiting in the import folder out of a copied data
    root: it asks to join a second after the neighbourhood shows, at any
    moment of a journey, and its box would take the clicks and the first
    looks meant for what the journey plays."""
    os.remove(os.path.join(root, "UserData", "Import", "Jones.FAM"))


def copy_cut_short(starter, root, name, size):
    """A copy of the starter data root with the file `name` (a path under the
    root) cut to its first `size` bytes; those bytes."""
    shutil.copytree(starter, root, symlinks=True)
    path = os.path.join(root, name)
    with open(path, "rb") as f:
        cut = f.read(size)
    with open(path, "wb") as f:
        f.write(cut)
    return cut


class Journey:
    """What every journey starts from: its command line
    `TOVA DATA_ROOT WORK_FOLDER [PART]`, the work folder emptied, an X server
    of its own, copies of the starter data root to play on (the starter is
    never written) and the games it starts, all ended by `run`."""

    def __init__(self, doc, parts=None):
        """Reads the command line; ends the program with 2 on wrong arguments
        (the usage in `doc`) and with SKIP when no X server can be started."""
        wanted = 5 if parts else 4
        if len(sys.argv) != wanted or (parts and sys.argv[4] not in parts):
            print(doc, file=sys.stderr)
            sys.exit(2)
        self.program, self.starter, self.work = (os.path.abspath(a) for a in sys.argv[1:4])
        self.part = sys.argv[4] if parts else None
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.log = os.path.join(self.work, "game.log")
        self.games = []
        self.display = Display()
        if self.display.name is None:
            say("SKIPPED: the X server (Xvfb) could not be started, so nothing could be played")
            sys.exit(SKIP)

    def copy(self, name="root", cut=None):
        """A copy of the starter data root in the work folder; with
        `cut=(file, size)` that file (a path under the root) cut to its first
        `size` bytes. The copy's path."""
        root = os.path.join(self.work, name)
        if cut:
            copy_cut_short(self.starter, root, *cut)
        else:
            shutil.copytree(self.starter, root, symlinks=True)
        return root

    def game(self, root, switches=("-skip_intro",), start=True):
        """The game on data root `root`, started in a window (its window shown)
        unless `start` is False."""
        g = Game(self.display, self.program, root, list(switches), self.log)
        self.games.append(g)
        if start:
            g.start()
        return g

    def run(self, steps):
        """Runs the steps under the watchdog; the journey's exit code."""
        return run_watched(steps, self.work, self.games, self.display)


# --- what the game's screens look like ---------------------------------------

BOX_TITLE = (0, 0, 82)        # a message box's title bar
BOX_FACE = (189, 189, 189)    # its face
BUTTON = (57, 141, 90)        # its buttons
BUTTON_LIT = (82, 173, 115)   # a button under the pointer

# Window points of the 800x600 game.
ROAD, ROAD_AT = (90, 88, 90), (420, 150)       # the neighbourhood's road
POND_AT = (640, 140)                           # and its pond
PANEL, PANEL_AT = (24, 44, 74), (100, 590)     # a lot's view control
CONSOLE = (400, 2, 800, 16)                    # the console line's right half
CONSOLE_FILL = (0, 0, 0)
LOT_VIEW = (0, 0, 800, 420)                    # a lot's view above the panel
PAUSED_TEXT, PAUSED_BOX = (255, 0, 0), (250, 15, 550, 80)  # the word over a paused lot
# The game's play between two looks while the journey drives its clock
# (Game.advance), in seconds: a few of the game's ticks.
MOMENT = 0.5


def water(colour):
    """The pond's water: its ripples pass over POND_AT, so no one colour holds; blue well over red and green does."""
    r, g, b = colour
    return b >= 120 and b - r >= 70 and b - g >= 35


def neighbourhood_shown(shot):
    return near(shot.pixel(*ROAD_AT), ROAD) and water(shot.pixel(*POND_AT)) and find_box(shot) is None


def lot_shown(shot):
    """A lot's view with no box over it."""
    return near(shot.pixel(*PANEL_AT), PANEL) and find_box(shot) is None


def paused(shot):
    return shot.count(PAUSED_TEXT, PAUSED_BOX, 60) > 500


def console_shown(shot):
    return shot.count(CONSOLE_FILL, CONSOLE, 6) > 5000


def console_closed(shot):
    return shot.count(CONSOLE_FILL, CONSOLE, 6) < 500


def changed(before, box, share):
    """A test that holds once at least `share` of the box's pixels differ
    from the capture `before`."""
    left, top, right, bottom = box
    least = int((right - left) * (bottom - top) * share)
    return lambda shot: shot.differing(before, box) >= least


TIP_FACE = (255, 254, 230)    # a tool tip's face


def tip_width(shot, x, y):
    """The width of the tool tip's face whose corner is near (x, y), or 0
    when no tip stands there: the face's columns over its first rows, above
    the text."""
    columns = [c for c in range(x - 4, min(shot.width, x + 200))
               if any(near(shot.pixel(c, r), TIP_FACE, 6) for r in range(y - 2, y + 4))]
    if not columns or columns[0] > x + 4:
        return 0
    width = 1
    while width < len(columns) and columns[width] == columns[0] + width:
        width += 1
    return width


class Box:
    """A message box as a capture shows it: its title bar's rows and the
    buttons along its bottom, left to right."""

    def __init__(self, title, buttons):
        self.title, self.buttons = title, buttons

    def button_centre(self, index):
        left, top, right, bottom = self.buttons[index]
        return (left + right) // 2, (top + bottom) // 2


def find_box(shot):
    """The box on top at the screen's middle column, or None."""
    x = shot.width // 2
    rows = [y for y in range(shot.height) if near(shot.pixel(x, y), BOX_TITLE, 4)]
    if len(rows) < 8:
        return None
    top, title_bottom = rows[0], rows[-1]
    title = [r for r in shot.runs(BOX_TITLE, top, tolerance=4) if r[0] <= x < r[1]]
    if not title:
        return None
    # The box's face goes down beside the title's left end to the box's
    # bottom; the screen's own buttons under it are not the box's.
    edge, bottom = title[0][0] - 4, title_bottom + 1
    while bottom < shot.height and near(shot.pixel(edge, bottom), BOX_FACE, 8):
        bottom += 1
    # The buttons: the lowest rows of the box with runs of button green.
    buttons = []
    for y in range(bottom - 1, title_bottom, -1):
        runs = [r for r in shot.runs((BUTTON, BUTTON_LIT), y, left=title[0][0], right=title[0][1], tolerance=6)
                if r[1] - r[0] >= 40]
        if runs:
            for left, right in runs:
                upper = y
                colour = shot.pixel(left + 3, y)
                while upper > title_bottom and near(shot.pixel(left + 3, upper - 1), colour, 6):
                    upper -= 1
                buttons.append((left, upper, right, y + 1))
            break
    if not buttons:
        return None
    return Box((title[0][0], top, title[0][1], title_bottom + 1), buttons)
