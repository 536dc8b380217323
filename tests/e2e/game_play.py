#!/usr/bin/env python3
"""End-to-end scenarios of the game itself: the real binary with the shipped data, in a fresh
tree (the program runs one level below it, as from a build folder), under Xvfb. Each scenario
is one CTest test: `--scenario NAME`."""

import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orbe2e  # noqa: E402
from orbe2e import check  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MENU = "Toggle Color Blind"
WELCOME = "Welcome to Orbelline!"
BACK = "Welcome back!"


class TREE:
    """A game tree in a temporary folder: the shipped data and an empty save folder."""

    def __init__(self, font):
        self.root = tempfile.mkdtemp(prefix="orbe2e-")
        shutil.copytree(os.path.join(SOURCE, "rooms"), self.path("rooms"))
        os.makedirs(self.path("wordlist"))
        shutil.copy(os.path.join(SOURCE, "wordlist", "wordlist.txt"), self.path("wordlist"))
        shutil.copy(os.path.join(SOURCE, "text.txt"), self.root)
        os.makedirs(self.path("save"))
        os.makedirs(self.path("run"))
        shutil.copy(font, self.path("run"))
        self.run = self.path("run")

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def exists(self, rel):
        return os.path.exists(self.path(rel))

    def read(self, rel):
        with open(self.path(rel), "rb") as f:
            return f.read()

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def text(rows):
    return "\n".join(rows)


def start_game(session, args, tree, welcome=WELCOME):
    """Launches the game and plays through the options menu and the welcome popup."""
    session.launch([args.program], cwd=tree.run)
    rows = session.wait_for(MENU)
    check("Play" in text(rows) and "Instructions" in text(rows), "options menu rows", rows)
    session.keys("Return")
    session.wait_for(welcome)
    session.keys("space")
    return session.wait_for(lambda r: "Depth:" in text(r) and WELCOME not in text(r))


def quit_game(session, expect_code=0):
    session.keys("shift+q")
    code = session.program.wait(20)
    session.window = None
    check(code == expect_code, f"'Q' must end the program with {expect_code}, not {code}: "
          + session.program.stderr.read())


def map_rows(rows):
    return [r[:60] for r in rows[:20]]


def scenario_play(session, args, tree):
    """Start, help, walking with vi keys and arrows, 'v' refused, 'Q' saves."""
    before = map_rows(start_game(session, args, tree))
    session.keys("question")
    rows = session.wait_for("Keys (capital letters matter):")
    session.keys("space")
    session.wait_for(lambda r: "Keys (capital" not in text(r))

    # The view follows the avatar: some of these steps must move the map.
    moved = False
    for key in ["h", "l", "k", "j", "Left", "Right", "Up", "Down", "y", "n", "KP_4", "KP_6"]:
        session.keys(key)
        time.sleep(0.15)
        rows = session.screen()
        if map_rows(rows) != before:
            moved = True
        before = map_rows(rows)
    check(moved, "walking never changed the view", rows)

    session.keys("v")
    session.wait_for(lambda r: "You haven't achieved" in text(r[20:]))
    quit_game(session)
    check(tree.exists("save/Default.sav"), "'Q' must write the saved game")
    check(tree.exists("save/Default.txt"), "'Q' must write the world file")
    check(tree.exists("orbelline.cfg"), "'Q' must write the settings")


def scenario_reload(session, args, tree):
    """A saved game comes back with the "Back" welcome and is deleted once loaded."""
    start_game(session, args, tree)
    quit_game(session)
    check(tree.exists("save/Default.sav"), "no saved game after 'Q'")
    session.launch([args.program], cwd=tree.run)
    session.wait_for(MENU)
    check(not tree.exists("save/Default.sav"), "the saved game must be deleted once loaded")
    session.keys("Return")
    session.wait_for(BACK)
    session.keys("space")
    code = session.close_window()
    check(code == 0, f"closing the window must end with 0, not {code}")
    check(tree.exists("save/Default.sav"), "closing the window must save the game")


def scenario_options(session, args, tree):
    """The options menu: instructions, a toggle, and Quit saving the settings."""
    session.launch([args.program], cwd=tree.run)
    session.wait_for(MENU)
    session.keys("Up", "Return")
    session.wait_for("Keys (capital letters matter):")
    session.keys("space")
    session.wait_for(MENU)
    for _ in range(5):
        session.keys("Down")
    session.keys("Return")
    session.wait_for("Switch to Normal Mode")
    session.keys("Down", "Return")
    code = session.program.wait(20)
    session.window = None
    check(code == 0, f"Quit must end with 0, not {code}")
    with open(tree.path("orbelline.cfg")) as f:
        cfg = f.read()
    check("easymode" in cfg and "true" in cfg.split("easymode")[1].split("\n")[0],
          "the settings file must keep easy mode on:\n" + cfg)
    check(tree.exists("save/Default.sav"), "Quit at start-up saves the game")


def scenario_kill(session, args, tree):
    """A kill -9 during play leaves the files of the last shut-down intact."""
    start_game(session, args, tree)
    quit_game(session)
    world, cfg = tree.read("save/Default.txt"), tree.read("orbelline.cfg")
    start_game(session, args, tree, BACK)
    session.keys("h", "l", "j", "k")
    time.sleep(0.3)
    session.program.send_signal(signal.SIGKILL)
    session.program.wait(10)
    session.window = None
    check(tree.read("save/Default.txt") == world, "the world file changed after kill -9")
    check(tree.read("orbelline.cfg") == cfg, "the settings changed after kill -9")
    leftovers = [n for n in os.listdir(tree.path("save")) if n not in ("Default.txt",)]
    check(not leftovers, f"stray files after kill -9: {leftovers}")


def scenario_shutdownkill(session, args, tree):
    """A kill -9 at a random moment after 'Q' leaves files that the next start takes as they
    are: no damaged saved game, settings and world file whole, the game resumed when saved."""
    start_game(session, args, tree)
    quit_game(session)
    rng = random.Random(18)
    for round_ in range(5):
        saved = tree.exists("save/Default.sav")
        start_game(session, args, tree, BACK if saved else WELCOME)
        session.keys("h", "l")
        time.sleep(0.2)
        session.keys("shift+q")
        time.sleep(rng.uniform(0, 0.3))
        session.program.send_signal(signal.SIGKILL)
        session.program.wait(10)
        session.window = None
        err = session.program.stderr.read()
        check("damaged" not in err, f"round {round_}: a damaged file at start-up:\n{err}")
        for rel in ("save/Default.txt", "orbelline.cfg"):
            check(tree.exists(rel), f"round {round_}: {rel} is gone after kill -9")
        bad = [n for n in os.listdir(tree.path("save")) if n.endswith(".bad")]
        check(not bad, f"round {round_}: damaged files set aside: {bad}")
    saved = tree.exists("save/Default.sav")
    start_game(session, args, tree, BACK if saved else WELCOME)
    quit_game(session)


def scenario_filelimit(session, args, tree):
    """A write that fails at shut-down is reported and leaves the old file intact."""
    start_game(session, args, tree)
    quit_game(session)
    world = tree.read("save/Default.txt")
    limit = 4096

    def small_files():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    session.program = subprocess.Popen([args.program], cwd=tree.run, env=session.env,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       text=True, preexec_fn=small_files)
    session.window = None
    deadline = time.monotonic() + 10
    while session.window is None and time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^Orbelline$"], env=session.env,
                               capture_output=True, text=True)
        session.window = found.stdout.split()[0] if found.stdout.split() else None
        time.sleep(0.05)
    check(session.window is not None, "no window under the file-size limit")
    session.run(["xdotool", "windowfocus", "--sync", session.window])
    session.wait_for(MENU)
    session.keys("Up", "Up", "Return")  # Quit: settings, world file, saved game
    code = session.program.wait(20)
    session.window = None
    err = session.program.stderr.read()
    check(code != 0, "a failed write must not be reported as success")
    check("could not" in err or "cannot" in err.lower(), "the failure must be reported:\n" + err)
    check(tree.read("save/Default.txt") == world, "the old world file must stay intact")
    leftovers = [n for n in os.listdir(tree.path("save")) if n != "Default.txt"]
    check(not leftovers, f"stray files after a failed write: {leftovers}")


def scenario_startchecks(session, args, tree):
    """Start-up ends with a clear message without a font, a word list or a display."""
    def run(cwd, env):
        result = subprocess.run([args.program], cwd=cwd, env=env, capture_output=True,
                                text=True, timeout=20)
        return result.returncode, result.stderr

    os.remove(os.path.join(tree.run, "terminal.png"))
    code, err = run(tree.run, session.env)
    check(code != 0 and "terminal.png" in err, f"missing font: {code} {err!r}")
    shutil.copy(args.font, tree.run)

    with open(tree.path("wordlist", "wordlist.txt"), "w") as f:
        f.write("short\nWRONGCASE\n")
    code, err = run(tree.run, session.env)
    check(code != 0 and "wordlist.txt" in err, f"empty word list: {code} {err!r}")
    shutil.copy(os.path.join(SOURCE, "wordlist", "wordlist.txt"), tree.path("wordlist"))

    env = {k: v for k, v in session.env.items() if k != "DISPLAY"}
    env["SDL_VIDEODRIVER"] = "x11"
    code, err = run(tree.run, env)
    check(code != 0 and "window" in err, f"no display: {code} {err!r}")


def settle(session, timeout=15):
    """Waits until the screen right of the coin stack stops changing; returns the rows."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        rows = session.screen()
        shown = [r[20:] for r in rows]
        if shown == last or time.monotonic() > deadline:
            return rows
        last = shown
        time.sleep(0.25)


def scenario_death(session, args, tree):
    """Waiting until the avatar dies (debug off): the lose popup, then the options menu."""
    # A world whose avatar starts with 120 hit points instead of 1000 dies sooner: one
    # hit point goes every turn.
    start_game(session, args, tree)
    quit_game(session)
    world = tree.read("save/Default.txt").decode()
    check("max_hp 1000" in world, "the world file must hold the avatar's hit points")
    with open(tree.path("save", "Default.txt"), "w") as f:
        f.write(world.replace("max_hp 1000", "max_hp 120", 1))
    os.remove(tree.path("save", "Default.sav"))
    start_game(session, args, tree)
    deadline = time.monotonic() + 100
    rows = session.screen()
    while "You have died." not in text(rows):
        check(time.monotonic() < deadline, "the avatar never died", rows)
        # Rest, then wait turn by turn; Return answers any question the world asks on the
        # way. A death fades the screen for two seconds and drops the keys still queued;
        # the lose popup then waits for a key, so the next burst waits for a still screen.
        session.keys("w", *(["period"] * 60), "Return", delay=5)
        rows = settle(session)
    check("Your legacy:" in text(rows) and "$(GOLD)" not in text(rows),
          "the lose text must name the gold", rows)
    session.keys("space")
    session.wait_for(MENU)
    session.keys("Down", "Down", "Down", "Down", "Down", "Return")
    code = session.program.wait(20)
    session.window = None
    check(code == 0, f"Quit after death must end with 0, not {code}")
    check(not tree.exists("save/Default.sav"), "a dead avatar's game must not be saved")
    check(tree.exists("save/Default.txt"), "the world file is written after a death too")


def resident_mb(pid, field):
    """A memory figure of /proc/PID/status in MB ("VmRSS", "RssAnon")."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def ui_thread_share(pid, seconds=10):
    """The share of one core that the main (UI) thread uses over `seconds` of waiting."""
    def cpu_seconds():
        with open(f"/proc/{pid}/task/{pid}/stat") as f:
            # utime and stime, fields 14 and 15; the name before them may hold blanks.
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    began, used = time.monotonic(), cpu_seconds()
    time.sleep(seconds)
    return (cpu_seconds() - used) / (time.monotonic() - began)


def wait_still(session, timeout=30):
    """Waits until two screenshots half a second apart are the same (the coins have piled up
    and nothing moves); False when the screen still moved after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    last = session.screenshot()
    while time.monotonic() < deadline:
        time.sleep(0.5)
        shot = session.screenshot()
        if shot == last:
            return True
        last = shot
    return False


def print_idle_cost(session):
    """The UI thread's share of a core while the game waits for a key on the map, with the
    coin stack animated and then with the animation turned off in the options menu, each
    once the screen stands still."""
    pid = session.program.pid
    note = "" if wait_still(session) else " (the screen never stood still)"
    animated = ui_thread_share(pid)
    # 'O' opens the options menu on Play; the row below toggles the animation.
    session.keys("shift+o")
    session.wait_for(MENU)
    session.keys("Down", "Return", "Up", "Return")
    session.wait_for(lambda r: "Depth:" in text(r) and MENU not in text(r))
    wait_still(session)
    still = ui_thread_share(pid)
    print(f"UI thread while waiting for a key: {animated:.1%} of a core with the coin stack "
          f"animated, {still:.1%} with the animation off{note}")


def scenario_perf(session, args, tree):
    """Start-up to the first drawn menu, and resident memory while playing (printed)."""
    began = time.monotonic()
    session.launch([args.program], cwd=tree.run)
    # The menu was drawn before the screenshot that shows it was taken: an upper bound.
    while True:
        taken = time.monotonic()
        if MENU in text(session.screen()):
            break
        check(taken - began < 20, "no options menu", session.last_screen)
    first_frame_ms = (taken - began) * 1000
    session.keys("Return")
    session.wait_for(WELCOME)
    session.keys("space")
    for key in ["h", "l", "j", "k"] * 10:
        session.keys(key, delay=10)
    settle(session)
    total = resident_mb(session.program.pid, "VmRSS")
    own = resident_mb(session.program.pid, "RssAnon")
    print(f"start-up to the first frame: at most {first_frame_ms:.0f} ms")
    # Under Xvfb the software OpenGL stack (Mesa's llvmpipe) alone maps some 60 MB of
    # libraries; the game's own memory is its anonymous memory.
    print(f"resident memory while playing: {total:.1f} MB, of which the game's own {own:.1f} MB")
    check(own < 100, f"the game's own memory, {own:.1f} MB, is over 100 MB")
    print_idle_cost(session)
    quit_game(session)


def scenario_screenshot(session, args, tree):
    """A game in progress, saved as a PNG for the README (--shot PATH)."""
    start_game(session, args, tree)
    for key in ["l", "l", "j", "j", "l", "k", "h", "l", "l"]:
        session.keys(key)
        time.sleep(0.1)
    # Let the coins settle.
    time.sleep(3)
    if args.shot:
        subprocess.run(["import", "-silent", "-window", session.window, args.shot],
                       env=session.env, check=True, timeout=10)
    quit_game(session)


SCENARIOS = {name[len("scenario_"):]: fn for name, fn in globals().items()
             if name.startswith("scenario_")}


def main():
    parser = orbe2e.arguments(__doc__)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    parser.add_argument("--shot", help="where the screenshot scenario writes its PNG")
    args = orbe2e.parse(parser)
    tree = TREE(args.font)
    try:
        return orbe2e.run(lambda session, args: SCENARIOS[args.scenario](session, args, tree),
                          args)
    finally:
        tree.remove()

if __name__ == "__main__":
    sys.exit(main())
