#!/usr/bin/python3
"""Plays the real game as a player would: a private X server, real pointer and key events, and checks of
what is on the screen and on disk.

    play.py GAME_DIR ART_DIR OUT_DIR [--wm openbox]

GAME_DIR is the folder the build leaves the program in (copied fresh for the run), ART_DIR the built-in
pictures as PNG (the checks look for them on the screen), OUT_DIR where the screenshots of a failing step
are kept. Needs Xvfb, xdotool, ImageMagick's import and convert, and openbox for --wm openbox.

Nothing here sleeps for a fixed time to let the game catch up: every step polls for the window or the
pixels it waits for, with a generous limit, so a loaded machine only makes the run slower.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

YELLOW = (255, 255, 0)
GREEN = (0, 128, 0)

# Where the items lie, in the forest panel's own coordinates and in the client area of the main window.
FOREST_IN_CLIENT = (16, 16)
CABIN_AT = (190, 197)
PILE_AT = (160, 264)
TRUCK_BUTTON = (664 + 8 + 52, 280 + 8 + 16)  # "Kutsu rekka"
SHOP_BUTTON = (664 + 8 + 52, 280 + 48 + 16)  # "Kauppa"
FOOD_GAUGE = (8 + 192, 504 + 18, 177, 20)  # RuokaGauge: x, y, w, h in the client area
FIREWOOD_GAUGE = (8 + 8, 504 + 18, 177, 20)
# What a kept game must show again, in the client area: money, days left, logs, shells.
KEPT_CAPTIONS = ((664 + 8, 8 + 232, 105, 25), (488 + 8, 504 + 17, 90, 17), (488 + 112, 504 + 17, 60, 17),
                 (8 + 392, 504 + 17, 73, 17))
# In the forest, what moves by itself: the five animal places and the smoke (x, y, w, h in the panel).
FOREST_MOVING = ((576, 16, 31, 32), (224, 304, 31, 32), (208, 8, 31, 32), (112, 432, 31, 32), (408, 432, 31, 32),
                 (199, 170, 80, 30))
MONEY_PANEL = (664 + 8, 8 + 232, 105, 25)  # RahaPanel
SHELLS_LABEL = (8 + 392, 504 + 17, 73, 17)  # AmmusLabel
TOOLTIP_BASE = (255, 255, 225)
HIT_GAUGE = (664 + 8 + 8, 8 + 88 + 112, 89, 9)  # HippoGauge in the information box

# Typed at the end of a game: ä and ö are outside ASCII and inside code page 1252 (lower case: xdotool
# cannot type a capital Ä on a keyboard map without it).
NAME = "pökkö mäkelä"

BIRCHES_NEEDED = 4  # three for the saw and the mouse, one for the keys
STROKES_TO_FELL = 40  # the basic saw takes 3 a stroke from 100; below 7 the tree falls (32 strokes)


class StepFailed(Exception):
    pass


class Picture:
    """An RGB picture read through ImageMagick: rows of (r, g, b) tuples."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @staticmethod
    def read(path):
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                              text=True).stdout.split()
        w, h = int(size[0]), int(size[1])
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        return Picture(w, h, raw)

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def drawn(self):
        """The pixels that are not see-through yellow: (x, y, colour)."""
        if not hasattr(self, "_drawn"):
            self._drawn = [(x, y, self.at(x, y)) for y in range(self.height) for x in range(self.width)
                           if self.at(x, y) != YELLOW]
        return self._drawn


class Display:
    """A private X server, optionally with a window manager."""

    def __init__(self, wm, out_dir):
        self.out_dir = out_dir
        self.procs = []
        # The server picks a free display itself and tells its number: runs side by side never meet.
        rfd, wfd = os.pipe()
        self.procs.append(subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24",
                                            "-nolisten", "tcp"], pass_fds=(wfd,),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.close(wfd)
        with os.fdopen(rfd) as r:
            number = r.readline().strip()
        if not number:
            raise StepFailed("the X server did not start")
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("QT_QPA_PLATFORM", None)
        poll(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0, 20,
             "the X server starts")
        if wm:
            self.procs.append(subprocess.Popen([wm], env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
            poll(lambda: "_NET_SUPPORTING_WM_CHECK" in subprocess.run(
                ["xprop", "-root"], env=self.env, capture_output=True, text=True).stdout, 20,
                "the window manager starts")

    def close(self):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True).stdout

    def grab(self):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                             capture_output=True).stdout
        return Picture(1280, 1024, raw)

    def keep(self, name):
        path = os.path.join(self.out_dir, name + ".png")
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True)
        return path

    def windows(self):
        """The visible top-level windows of the game: (id, title, x, y, width, height) of their client area."""
        out = []
        for wid in self.xdotool("search", "--onlyvisible", "--name", "Kaatola").split():
            title = self.xdotool("getwindowname", wid).strip()
            # xwininfo tells where the client area itself lies on the screen, frame or no frame.
            info = subprocess.run(["xwininfo", "-id", wid], env=self.env, capture_output=True, text=True).stdout
            geo = {}
            for line in info.splitlines():
                key, _, value = line.strip().partition(":")
                if key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                    geo[key] = int(value)
            if len(geo) == 4:
                out.append((wid, title, geo["Absolute upper-left X"], geo["Absolute upper-left Y"], geo["Width"],
                            geo["Height"]))
        return out

    def click(self, x, y, times=1):
        self.xdotool("mousemove", x, y)
        self.xdotool("click", "--repeat", times, "--delay", 30, 1)

    def key(self, wid, *keys):
        # Without a window manager nobody gives a window the keyboard: ask for it.
        self.xdotool("windowfocus", "--sync", wid)
        self.xdotool("key", *keys)


def poll(cond, seconds, what):
    end = time.monotonic() + seconds
    while True:
        got = cond()
        if got:
            return got
        if time.monotonic() > end:
            raise StepFailed(f"waited {seconds} s for: {what}")
        time.sleep(0.1)


def find_sprite(screen, sprite, area, min_share=0.9):
    """Positions in area (x, y, w, h) where the sprite's drawn (non-yellow) pixels are on the screen, at
    least min_share of them (trees may stand partly behind others)."""
    drawn = sprite.drawn()
    ax, ay, acol = drawn[len(drawn) // 2]
    samples = drawn[::max(1, len(drawn) // 60)]
    needle = bytes(acol)
    found = []
    x0, y0, w, h = area
    xs, xe = max(0, x0), min(screen.width - sprite.width, x0 + w)
    for sy in range(max(0, y0), min(screen.height - sprite.height, y0 + h)):
        # The anchor pixel's colour along the row, found by the byte search rather than pixel by pixel.
        row = 3 * ((sy + ay) * screen.width)
        lo, hi = row + 3 * (xs + ax), row + 3 * (xe + ax)
        i = screen.data.find(needle, lo, hi + 3)
        while i >= 0:
            if (i - row) % 3 == 0:
                sx = (i - row) // 3 - ax
                hits = sum(screen.at(sx + x, sy + y) == c for x, y, c in samples)
                if hits >= min_share * len(samples):
                    found.append((sx, sy))
            i = screen.data.find(needle, i + 1, hi + 3)
    return found


def visible_pixel(screen, sprite, at):
    """A drawn pixel of the sprite at `at` that shows on the screen, well inside the picture."""
    sx, sy = at
    best = None
    for y in range(sprite.height // 3, sprite.height):
        for x in range(sprite.width // 4, 3 * sprite.width // 4):
            c = sprite.at(x, y)
            if c != YELLOW and screen.at(sx + x, sy + y) == c:
                best = (sx + x, sy + y)
                if y > sprite.height // 2:
                    return best
    return best


class Game:
    def __init__(self, display, game_dir, art_dir, seed):
        self.d = display
        self.art = art_dir
        self.folder = tempfile.mkdtemp(prefix="kaatola-e2e-")
        shutil.copytree(game_dir, self.folder, dirs_exist_ok=True)
        for stale in ("HISCORES.DAT",):
            if os.path.exists(os.path.join(self.folder, stale)):
                os.remove(os.path.join(self.folder, stale))
        # The player's settings stay in the run's own folder.
        self.env = dict(display.env, KAATOLA_SEED=str(seed), SDL_AUDIODRIVER="dummy",
                        XDG_CONFIG_HOME=os.path.join(self.folder, "config"))
        self.start()
        self.forest = None  # screen position of the forest panel's origin

    def start(self):
        self.proc = subprocess.Popen(["./kaatola"], cwd=self.folder, env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE)

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def sprite(self, name):
        return Picture.read(os.path.join(self.art, name + ".png"))

    def window(self, title, width=None, height=None):
        for w in self.d.windows():
            if w[1] == title and (width is None or abs(w[4] - width) <= 2) and (height is None or abs(w[5] - height) <= 2):
                return w
        return None

    def wait_window(self, title, seconds=30, width=None, height=None):
        return poll(lambda: self.window(title, width, height), seconds, f'the window "{title}"')

    def wait_gone(self, wid, seconds=30):
        poll(lambda: all(w[0] != wid for w in self.d.windows()), seconds, f"window {wid} to close")

    def wait_ended(self, what):
        """Waits for the game to end by itself (a quit, a signal) and checks that it ended well."""
        poll(lambda: self.proc.poll() is not None, 20, what)
        if self.proc.returncode != 0:
            raise StepFailed(f"the game ended with exit code {self.proc.returncode}")

    def resume_kept_game(self):
        """Starts the game again and answers "Kyllä" to its kept game's question: the day goes on."""
        self.start()
        q = self.dialog(354, 170, 30)
        self.d.click(q[2] + 104 + 36, q[3] + 136 + 12)  # "Kyllä"
        self.wait_gone(q[0])
        self.wait_forest(30)

    def alive(self):
        if self.proc.poll() is not None:
            raise StepFailed("the game ended: " + self.proc.stderr.read().decode(errors="replace")[-500:])

    def main_window(self):
        return poll(lambda: next((w for w in self.d.windows() if w[1] == "Kaatola" and w[4] >= 790), None), 30,
                    "the main window")

    def client(self, x, y):
        fx, fy = self.forest
        return fx - FOREST_IN_CLIENT[0] + x, fy - FOREST_IN_CLIENT[1] + y

    def panel(self, x, y):
        return self.forest[0] + x, self.forest[1] + y

    def wait_forest(self, seconds=30):
        cabin = self.sprite("TaloImage")
        m = self.main_window()

        last = [None]

        # The forest opens as an animation that carries the cabin with it: wait until it stands still.
        def seen():
            hits = find_sprite(self.d.grab(), cabin, (m[2], m[3], m[4], m[5]), 0.98)
            now = hits[0] if hits else None
            settled = now is not None and now == last[0]
            last[0] = now
            return now if settled else None
        x, y = poll(seen, seconds, "the forest with the cabin, open")
        self.forest = (x - CABIN_AT[0], y - CABIN_AT[1])

    def gauge_above(self, gauge, share):
        """Whether the bar gauge is filled beyond the share of its width."""
        x, y, w, h = gauge
        sx, sy = self.client(x + 2 + int(share * (w - 4)), y + h // 2)
        return self.d.grab().at(sx, sy) == GREEN

    def gauge_full(self, gauge):
        return self.gauge_above(gauge, 0.99)

    def picture_window(self):
        """The start, death or end picture: titled like the game, about 600 × 450 with its frame."""
        for w in self.d.windows():
            if w[1].startswith("Kaatola") and 500 <= w[4] <= 620 and 380 <= w[5] <= 460:
                return w
        return None

    def dialog(self, width, height, seconds=40):
        """A question or message window ("Kaatola", 354 × 170)."""
        return poll(lambda: self.window("Kaatola", width, height), seconds, "a question or message")


def step(name, fn, display, log):
    t = time.monotonic()
    try:
        fn()
    except Exception as e:  # noqa: BLE001 - any failure of a step is reported with its picture
        shot = display.keep("failed-" + name.replace(" ", "-"))
        raise StepFailed(f"{name}: {e} (screen kept in {shot})") from e
    log.append(f"ok  {name} ({time.monotonic() - t:.1f} s)")
    print(log[-1], flush=True)


def find_key_frame(screen, area):
    """The keyboard cursor's frame in area (x, y, w, h): the top-left of what it goes round, or None. The
    frame is a black ring with a white ring inside, two pixels out from the item."""
    x0, y0, w, h = area
    black, white = bytes((0, 0, 0)) * 12, bytes((255, 255, 255)) * 10
    for y in range(max(0, y0), min(screen.height - 1, y0 + h)):
        row = 3 * y * screen.width
        i = screen.data.find(black, row + 3 * x0, row + 3 * (x0 + w))
        while i >= 0:
            if (i - row) % 3 == 0:
                x = (i - row) // 3
                below = 3 * ((y + 1) * screen.width + x + 1)
                if screen.data[below:below + len(white)] == white and screen.at(x, y + 1) == (0, 0, 0):
                    return x + 2, y + 2
            i = screen.data.find(black, i + 1, row + 3 * (x0 + w))
    return None


def fell_by_keys(game, display, koivu, birch):
    """Fells the big birch at `birch` (its top-left on the screen) with the arrow keys and Space; the pile
    shows one log more."""
    fx, fy = game.forest
    m = game.main_window()
    display.key(m[0], "Right")  # the first key shows the cursor
    frame = poll(lambda: find_key_frame(display.grab(), (fx, fy, 633, 473)), 10, "the keyboard cursor's frame")
    for _ in range(80):
        if frame == birch:
            break
        dx, dy = birch[0] - frame[0], birch[1] - frame[1]
        display.key(m[0], ("Right" if dx > 0 else "Left") if abs(dx) >= abs(dy) else ("Down" if dy > 0 else "Up"))
        last = frame
        frame = poll(lambda: (lambda f: f if f and f != last else None)(find_key_frame(display.grab(),
                                                                                         (fx, fy, 633, 473))),
                     10, "the frame to move")
    else:
        raise StepFailed(f"the arrow keys did not reach the birch at {birch}")
    display.key(m[0], *(["space"] * STROKES_TO_FELL))
    pile = game.sprite("TukkiKuva1")
    px, py = game.panel(*PILE_AT)
    poll(lambda: find_sprite(display.grab(), pile, (px, py, 1, 1), 0.8), 20, "a log on the pile")
    game.alive()


def keyboard_steps(game, display, log):
    """The menus, the truck, the shop and its questions by keyboard alone; a question closed with Escape
    buys nothing."""

    def area(box):
        x, y = game.client(box[0], box[1])
        shot = display.grab()
        return [shot.at(x + i, y + j) for j in range(box[3]) for i in range(box[2])]

    def menu(letter, item):
        m = game.main_window()
        display.key(m[0], "alt+" + letter)
        time.sleep(0.3)  # the menu opens grabbing the keyboard: the item's letter goes to it as it stands
        display.xdotool("key", item)

    def truck():
        money = area(MONEY_PANEL)
        menu("p", "r")  # Peli, Kutsu rekka
        w = game.wait_window("Kaatola - Rekkamies")
        display.key(w[0], "Return")  # no logs: "Ei" has the focus
        game.wait_gone(w[0])
        if game.window("Kaatola", 354, 170):
            raise StepFailed("the truck said something: the fee was asked for")
        if area(MONEY_PANEL) != money:
            raise StepFailed("Enter on the empty truck changed the money")
    step("Alt+P R calls the truck, Enter on its focused Ei costs nothing", truck, display, log)

    def shop():
        menu("p", "k")  # Peli, Kauppa
        w = game.wait_window("Kaatola - Kauppa")
        display.key(w[0], "Tab", "Down", "Right", "Right")  # Perussaha, food, firewood, shells
        # The hint of the focused goods shows under it.
        sx, sy = w[2] + 8 + 176, w[3] + 32 + 79 + 65
        poll(lambda: any(display.grab().at(sx + i, sy + j) == TOOLTIP_BASE for i in range(0, 60, 3)
                         for j in range(0, 40, 2)), 10, "the shells' hint under them")
        before = (area(MONEY_PANEL), area(SHELLS_LABEL))
        display.key(w[0], "Return")
        q = game.dialog(354, 170, 20)
        display.key(q[0], "Escape")
        game.wait_gone(q[0])
        if (area(MONEY_PANEL), area(SHELLS_LABEL)) != before:
            raise StepFailed("Escape on the question bought the shells")
        display.key(w[0], "space")
        q = game.dialog(354, 170, 20)
        display.key(q[0], "Tab", "Return")  # from "Ei" to "Kyllä"
        game.wait_gone(q[0])
        poll(lambda: area(SHELLS_LABEL) != before[1] and area(MONEY_PANEL) != before[0], 10,
             "the shells bought and paid for")
        if game.window("Kaatola", 354, 170):
            raise StepFailed("the shop refused the shells")
        display.key(w[0], "Escape")
        game.wait_gone(w[0])
    step("the shop by keyboard: Escape on the question buys nothing, Kyllä buys the shells", shop, display, log)


def live_until_death(game, answer):
    """Lets the game run until its death picture shows, with answer(window) for each question or message on
    the way (a morning, a night's news, the death itself); the death picture's window."""
    end = time.monotonic() + 240
    while True:
        game.alive()
        death = game.window("Kaatola - Kuolema")
        if death:
            return death
        msg = game.window("Kaatola", 354, 170)
        if msg:
            answer(msg)
        if time.monotonic() > end:
            raise StepFailed("the game did not end in four minutes")
        time.sleep(0.5)


def whole_game_by_keys(game, display, log):
    """A game by keyboard alone, keys sent wherever the window manager put the focus (nothing asks for it):
    F2 and Enter on the start picture, two mornings whose first Space strikes a tree, a game left to starve,
    the end answered by keys, then F2 and F3 work without a click."""

    def press(*keys):
        display.xdotool("key", "--delay", 60, *keys)

    def struck():
        """The information box shows its hit gauge, no longer whole."""
        shot = display.grab()
        x, y, w, h = HIT_GAUGE
        half = shot.at(*game.client(x + 2 + (w - 4) // 2, y + h // 2))
        end = shot.at(*game.client(x + 2 + int(0.99 * (w - 4)), y + h // 2))
        return half == GREEN and end != GREEN

    def close_messages(seconds):
        """Enter on each question or message that opens within the time (a morning, a night's news)."""
        msg = game.dialog(354, 170, seconds)
        while msg:
            press("Return")
            game.wait_gone(msg[0], 20)
            try:
                msg = game.dialog(354, 170, 2)
            except StepFailed:
                msg = None

    def new_game():
        press("F2")
        q = game.dialog(354, 170, 20)
        press("Tab", "Return")  # from "Ei" to "Kyllä"
        game.wait_gone(q[0])
        pic = poll(game.picture_window, 30, "the start picture of the new game")
        press("Return")
        game.wait_gone(pic[0])
        game.wait_forest(30)
    step("F2, Tab and Enter start a new game, Enter closes its start picture", new_game, display, log)

    def first_space(morning):
        def check():
            press("space")
            poll(struck, 10, f"the first Space of {morning} to strike a tree")
            fx, fy = game.forest
            if not find_key_frame(display.grab(), (fx, fy, 633, 473)):
                raise StepFailed("no frame round the tree struck")
            if game.window("Kaatola - Rekkamies"):
                raise StepFailed("Space called the truck")
            game.alive()
        return check
    step("the first morning: the first Space strikes a tree", first_space("the first morning"), display, log)

    def next_morning():
        close_messages(90)
        game.wait_forest(30)
        first_space("the second morning")()
    step("the next morning, Enter on its message, the first Space strikes a tree again", next_morning, display, log)

    def starve_and_end():
        death = live_until_death(game, lambda msg: close_messages(1))
        press("Return")
        game.wait_gone(death[0])
        # Each window of the end opens from the last one's close, which stays on the screen until the list closes.
        game.wait_window("Kaatola - Tulos")
        press("Return")
        game.wait_window("Kaatola - Onneksi olkoon!")
        press("ctrl+a")
        display.xdotool("type", "--delay", 60, NAME)
        press("Return")
        listed = game.wait_window("Kaatola - Parhaat metsurit")
        with open(os.path.join(game.folder, "HISCORES.DAT"), "rb") as f:
            lines = f.read().split(b"\r\n")
        if lines[0] != NAME.encode("cp1252"):
            raise StepFailed(f"the name typed is not first: {lines[:4]!r}")
        press("Return")
        game.wait_gone(listed[0])
        poll(lambda: not game.window("Kaatola - Tulos"), 20, "the end's windows to close")
        game.alive()
    step("the game starves, and the death, the status, the name and the list are answered by keys",
         starve_and_end, display, log)

    def keys_after_the_end():
        press("F2")  # the game has ended: no question
        pic = poll(game.picture_window, 20, "F2 after the end, without a click: the start picture")
        press("Return")
        game.wait_gone(pic[0])
        game.wait_forest(30)
        press("F3")
        listed = game.wait_window("Kaatola - Parhaat metsurit", 20)
        press("Return")
        game.wait_gone(listed[0])
        game.alive()
    step("after the end F2 and F3 work without a click", keys_after_the_end, display, log)


def start_picture_by_key(game, display, log):
    def close():
        pic = poll(game.picture_window, 30, "the start picture")
        display.key(pic[0], "Return")
        game.wait_gone(pic[0])
        game.wait_forest(30)
    step("Enter closes the start picture", close, display, log)


def default_hiscores():
    names = ["Aarne", "Veikko", "Onni", "Tapio", "Mikko", "Eino", "Hannes", "Ilmari", "Niilo", "Yrjö"]
    return b"".join(n.encode("cp1252") + b"\r\n0\r\n-\r\n-\r\n" for n in names)


def play(args):
    display = Display(None if args.wm == "none" else args.wm, args.out)
    log = []
    game = None
    try:
        koivu = Picture.read(os.path.join(args.art, "KoivuSource1.png"))
        birches = []

        # A repeatable forest with enough big birches in the open: the seed is found, not assumed.
        def start():
            nonlocal game, birches
            for seed in range(args.seed, args.seed + args.tries):
                game = Game(display, args.game, args.art, seed)
                pic = poll(game.picture_window, 30, "the start picture")
                game.d.click(pic[2] + pic[4] // 2, pic[3] + pic[5] // 2)
                game.wait_gone(pic[0])
                game.wait_forest()
                screen = display.grab()
                fx, fy = game.forest
                birches = [b for b in find_sprite(screen, koivu, (fx, fy, 633, 473), 0.9)
                           if visible_pixel(screen, koivu, b)]
                print(f"    seed {seed}: {len(birches)} big birches in the open", flush=True)
                if len(birches) >= BIRCHES_NEEDED:
                    return
                game.close()
                game = None
            raise StepFailed(f"no forest with {BIRCHES_NEEDED} big birches in {args.tries} seeds")
        step("the start picture closes on a click and the forest shows", start, display, log)

        def fell():
            for n, b in enumerate(birches[:3], start=1):
                screen = display.grab()
                x, y = visible_pixel(screen, koivu, b)
                display.xdotool("mousemove", x - 1, y)
                display.click(x, y, STROKES_TO_FELL)
                pile = game.sprite(f"TukkiKuva{n}")
                px, py = game.panel(*PILE_AT)
                poll(lambda: find_sprite(display.grab(), pile, (px, py, 1, 1), 0.8), 20, f"{n} logs on the pile")
                game.alive()
        step("three big birches are felled with the saw and the logs pile up", fell, display, log)

        def truck():
            display.click(*game.client(*TRUCK_BUTTON))
            w = game.wait_window("Kaatola - Rekkamies")
            display.click(w[2] + 104 + 36, w[3] + 152 + 12)  # "Kyllä"
            game.wait_gone(w[0])
            px, py = game.panel(*PILE_AT)
            pile = game.sprite("TukkiKuva3")
            poll(lambda: not find_sprite(display.grab(), pile, (px, py, 1, 1), 0.5), 20, "the pile taken away")
            if game.window("Kaatola", 354, 170):
                raise StepFailed("the truck refused the sale")
        step("the truck buys the logs", truck, display, log)

        # Played with the keyboard only, on the pile the truck left empty.
        step("a big birch is felled with the arrow keys and Space",
             lambda: fell_by_keys(game, display, koivu, birches[3]), display, log)

        def shop():
            # The stores run down a unit a second: below 90 they can be refilled.
            poll(lambda: not game.gauge_above(FOOD_GAUGE, 0.85) and not game.gauge_above(FIREWOOD_GAUGE, 0.85), 60,
                 "the stores below 85")
            display.click(*game.client(*SHOP_BUTTON))
            w = game.wait_window("Kaatola - Kauppa")
            for goods in ((8 + 16 + 32, 32 + 79 + 32), (8 + 96 + 32, 32 + 80 + 32)):  # food, firewood
                display.click(w[2] + goods[0], w[3] + goods[1])
                q = game.dialog(354, 170)
                display.click(q[2] + 104 + 36, q[3] + 136 + 12)  # "Kyllä"
                game.wait_gone(q[0])
                if game.window("Kaatola", 354, 170):
                    raise StepFailed("the shop refused: " + "money or stores")
            display.click(w[2] + 352 + 60, w[3] + 160 + 12)  # "Poistu"
            game.wait_gone(w[0])
            poll(lambda: game.gauge_full(FOOD_GAUGE) and game.gauge_full(FIREWOOD_GAUGE), 10, "both stores full")
        step("the shop sells food and firewood", shop, display, log)

        # By keyboard alone, while the truck's money lasts.
        keyboard_steps(game, display, log)

        def question():
            m = game.main_window()
            display.key(m[0], "F2")
            q = game.dialog(354, 170, 20)
            display.key(q[0], "space")  # the focus is on "Ei"
            game.wait_gone(q[0])
            if game.picture_window():
                raise StepFailed('"Ei" started a new game')
            game.wait_forest(10)
        step("Space answers the question", question, display, log)

        def night():
            # The day clock runs about 30 s; the morning message (and any night's news) close with Enter.
            msg = game.dialog(354, 170, 90)
            while msg:
                display.key(msg[0], "Return")
                game.wait_gone(msg[0], 20)
                msg = None
                try:
                    msg = game.dialog(354, 170, 2)
                except StepFailed:
                    pass
            game.wait_forest(30)
            game.alive()
        step("a night passes and Enter closes the morning message", night, display, log)

        def keep_and_resume(quit):
            display.xdotool("mousemove", 1270, 1010)  # off the forest: no information box
            before, forest_at = display.grab(), game.forest
            quit()
            game.wait_ended("the game to quit")
            kept = os.path.join(game.folder, "KAATOLA.SAV")
            if not os.path.isfile(kept):
                raise StepFailed("nothing was kept on quit")
            game.resume_kept_game()
            after = display.grab()
            if game.picture_window():
                raise StepFailed("the start picture showed for a game going on")
            if os.path.exists(kept):
                raise StepFailed("the kept game was not spent")
            # The forest and the captions pixel for pixel; the stores run down a unit a second meanwhile.
            shift = (game.forest[0] - forest_at[0], game.forest[1] - forest_at[1])
            fx, fy = forest_at
            areas = [(fx, fy, 633, 473, FOREST_MOVING)]
            areas += [(fx - FOREST_IN_CLIENT[0] + x, fy - FOREST_IN_CLIENT[1] + y, w, h, ()) for x, y, w, h in
                      KEPT_CAPTIONS]
            for ax, ay, aw, ah, skip in areas:
                differ = [(x, y) for y in range(ah) for x in range(aw)
                          if not any(sx <= x < sx + sw and sy <= y < sy + sh for sx, sy, sw, sh in skip)
                          and before.at(ax + x, ay + y) != after.at(ax + x + shift[0], ay + y + shift[1])]
                if differ:
                    raise StepFailed(f"{len(differ)} pixels differ in the area at {ax},{ay} ({aw} x {ah})")
            for gauge in (FOOD_GAUGE, FIREWOOD_GAUGE):
                gx, gy, gw, gh = gauge
                fill = []
                for shot, at in ((before, forest_at), (after, game.forest)):
                    sx = at[0] - FOREST_IN_CLIENT[0] + gx
                    sy = at[1] - FOREST_IN_CLIENT[1] + gy + gh // 2
                    fill.append(sum(shot.at(sx + x, sy) == GREEN for x in range(gw)))
                if abs(fill[0] - fill[1]) > 0.05 * gw:
                    raise StepFailed(f"a gauge filled {fill[0]} px before the quit, {fill[1]} px after")
            game.alive()

        def lopeta():
            game.main_window()
            display.click(*game.client(20, -10))  # the menu "Tiedosto"
            display.xdotool("key", "Up", "Return")  # its last item, "Lopeta"
        step('"Lopeta" keeps the game and "Kyllä" brings it back as it was', lambda: keep_and_resume(lopeta), display,
             log)

        # A logout or kill -TERM in the middle of a day keeps it as the close does; so does a hang-up with
        # the shop open (which is left as it was, unanswered).
        step("SIGTERM in the middle of a day keeps the game as a close does",
             lambda: keep_and_resume(lambda: game.proc.send_signal(signal.SIGTERM)), display, log)

        def hang_up_in_the_shop():
            display.click(*game.client(*SHOP_BUTTON))
            game.wait_window("Kaatola - Kauppa")
            display.xdotool("mousemove", 1270, 1010)
            game.proc.send_signal(signal.SIGHUP)
        step("SIGHUP with the shop open keeps the game too", lambda: keep_and_resume(hang_up_in_the_shop), display,
             log)

        def term_at_the_question():
            # A logout while the next start asks about the kept game answers nothing: the game stays kept.
            game.proc.send_signal(signal.SIGTERM)
            poll(lambda: game.proc.poll() is not None, 20, "the game to quit")
            kept = os.path.join(game.folder, "KAATOLA.SAV")
            with open(kept, "rb") as f:
                before = f.read()
            game.start()
            game.dialog(354, 170, 30)
            game.proc.send_signal(signal.SIGTERM)
            game.wait_ended("the game to quit at the question")
            with open(kept, "rb") as f:
                if f.read() != before:
                    raise StepFailed("SIGTERM at the question changed or spent the kept game")
            game.resume_kept_game()
            if os.path.exists(kept):
                raise StepFailed("the kept game was not spent")
            game.alive()
        step("SIGTERM at the kept game's question leaves it kept", term_at_the_question, display, log)

        def best_ten():
            m = game.main_window()
            display.key(m[0], "F3")
            poll(lambda: os.path.exists(os.path.join(game.folder, "HISCORES.DAT")), 20, "HISCORES.DAT written")
            with open(os.path.join(game.folder, "HISCORES.DAT"), "rb") as f:
                got = f.read()
            if got != default_hiscores():
                raise StepFailed(f"HISCORES.DAT is not the ten default entries: {got[:120]!r}")
            w = poll(lambda: next((w for w in display.windows() if w[1].startswith("Kaatola - ")), None), 20,
                     "the best-ten list")
            display.click(w[2] + 169 + 35, w[3] + 280 + 12)  # "OK"
            game.wait_gone(w[0])
        step("F3 in a fresh folder writes the ten default entries", best_ten, display, log)

        def new_game():
            m = game.main_window()
            display.key(m[0], "F2")
            q = game.dialog(354, 170, 20)
            display.click(q[2] + 104 + 36, q[3] + 136 + 12)  # "Kyllä"
            poll(game.picture_window, 30, "the start picture of the new game")
        if args.wm != "none":
            # Under a window manager the keys go where it puts the focus: the rest is played by keys alone.
            whole_game_by_keys(game, display, log)
            return log
        step('F2 "Uusi peli" and "Kyllä" start over', new_game, display, log)
        start_picture_by_key(game, display, log)

        def end_chain():
            # The new game is left alone: its food runs out after 100 upkeep ticks of a second, about three
            # days of half a minute in, and the player dies with nothing but the days to his score. Its start
            # picture was closed with Enter.
            def answer(msg):
                display.key(msg[0], "Return")
                game.wait_gone(msg[0], 20)
            death = live_until_death(game, answer)
            display.click(death[2] + death[4] // 2, death[3] + death[5] // 2)
            game.wait_gone(death[0])
            stats = game.wait_window("Kaatola - Tulos")
            display.key(stats[0], "Return")
            entry = game.wait_window("Kaatola - Onneksi olkoon!")
            display.key(entry[0], "ctrl+a")
            display.xdotool("type", "--delay", 60, NAME)
            display.key(entry[0], "Return")
            listed = game.wait_window("Kaatola - Parhaat metsurit")
            with open(os.path.join(game.folder, "HISCORES.DAT"), "rb") as f:
                got = f.read()
            lines = got.split(b"\r\n")
            if len(lines) != 41 or lines[-1] != b"":
                raise StepFailed(f"HISCORES.DAT is not 40 lines ending CR LF: {got[:200]!r}")
            # A few days lived and nothing earned: ten points a day, above every default 0, so first.
            score = int(lines[1]) if lines[1].isdigit() else -1
            if lines[0] != NAME.encode("cp1252") or score not in (10, 20, 30, 40) or not lines[2] or not lines[3]:
                raise StepFailed(f"the first entry is not {NAME!r} with ten points a day lived: {lines[:4]!r}")
            if b"\r\n".join(lines[4:]) != default_hiscores()[:-len(b"Yrj\xf6\r\n0\r\n-\r\n-\r\n")]:
                raise StepFailed(f"the nine defaults did not move down one place: {lines[4:12]!r}")
            display.click(listed[2] + 169 + 35, listed[3] + 280 + 12)  # "OK"
            game.wait_gone(listed[0])
            game.alive()
        step("a game left alone ends in death, the status, a typed name with ä and ö, and the list", end_chain,
             display, log)


    finally:
        if game:
            game.close()
        display.close()
    return log


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("art")
    ap.add_argument("out")
    ap.add_argument("--wm", default="none", help='a window manager to run, or "none"')
    # The first seed whose forest has BIRCHES_NEEDED big birches in the open; the search goes on from it.
    ap.add_argument("--seed", type=int, default=105)
    ap.add_argument("--tries", type=int, default=400)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    try:
        play(args)
    except StepFailed as e:
        print(f"FAILED {e}", flush=True)
        return 1
    print("all steps passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
