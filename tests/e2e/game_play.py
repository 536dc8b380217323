#!/usr/bin/env python3
"""End-to-end scenarios of the game itself: the real binary with the shipped data, in a fresh
tree (the program runs one level below it, as from a build folder), under Xvfb. Each scenario
is one CTest test: `--scenario NAME`."""

import os
import random
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orbe2e  # noqa: E402
from orbe2e import PATIENCE, check  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MENU = "Toggle Color Blind"
# The lock that lets one copy run at a time stays in the save folder.
LOCK = "orbelline.lock"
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
    """Quits with 'Q'; returns what the program wrote on stderr."""
    session.keys("shift+q")
    code = session.wait_exit()
    err = session.program.stderr.read()
    check(code == expect_code, f"'Q' must end the program with {expect_code}, not {code}: "
          + err)
    return err


def map_rows(rows):
    return [r[:60] for r in rows[:20]]


def scenario_play(session, args, tree):
    """Start, help, walking with vi keys and arrows, 'v' refused, 'Q' saves."""
    before = map_rows(start_game(session, args, tree))
    session.keys("question")
    rows = session.wait_for("Keys (capital letters matter):")
    session.keys("space")
    session.wait_for(lambda r: "Keys (capital" not in text(r))

    # The view follows the avatar: some of these steps must move the map. A step into a
    # wall changes nothing, so each waits a little for the view to move, then for the game
    # to wait for the next key.
    moved = False
    for key in ["h", "l", "k", "j", "Left", "Right", "Up", "Down", "y", "n", "KP_4", "KP_6"]:
        session.keys(key)
        rows = session.wait_change(before, map_rows, timeout=5)
        if rows is not None:
            moved = True
        rows = settle(session)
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
    code = session.wait_exit()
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
    settle(session)
    session.program.send_signal(signal.SIGKILL)
    session.wait_exit()
    check(tree.read("save/Default.txt") == world, "the world file changed after kill -9")
    check(tree.read("orbelline.cfg") == cfg, "the settings changed after kill -9")
    leftovers = [n for n in os.listdir(tree.path("save")) if n not in ("Default.txt", LOCK)]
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
        settle(session)
        session.keys("shift+q")
        time.sleep(rng.uniform(0, 0.3))
        session.program.send_signal(signal.SIGKILL)
        session.wait_exit()
        err = session.program.stderr.read()
        check("damaged" not in err, f"round {round_}: a damaged file at start-up:\n{err}")
        for rel in ("save/Default.txt", "orbelline.cfg"):
            check(tree.exists(rel), f"round {round_}: {rel} is gone after kill -9")
        bad = [n for n in os.listdir(tree.path("save")) if n.endswith(".bad")]
        check(not bad, f"round {round_}: damaged files set aside: {bad}")
    saved = tree.exists("save/Default.sav")
    start_game(session, args, tree, BACK if saved else WELCOME)
    quit_game(session)


SAVE_FAILED = "Saving failed:"


def launch_limited(session, args, tree, limit):
    """Starts the game with files limited to `limit` bytes (the soft limit, which the test
    raises later); waits for the options menu."""
    hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]

    def small_files():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, hard))

    session.program = subprocess.Popen([args.program], cwd=tree.run, env=session.env,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       text=True, preexec_fn=small_files)
    session.find_window()
    session.wait_for(MENU)


def await_failed_save(session):
    """The failed-save screen: it names the file and the reason; returns the rows."""
    rows = session.wait_for(SAVE_FAILED)
    check("Default.sav" in text(rows) and "File too large" in text(rows),
          "the failure must name the file and its reason", rows)
    check("Try again" in text(rows) and "Quit without saving" in text(rows),
          "the failure must offer to try again or to quit", rows)
    return rows


def await_end(session, expect_code):
    code = session.wait_exit()
    err = session.program.stderr.read()
    check(code == expect_code, f"the game must end with {expect_code}, not {code}:\n{err}")
    return err


def scenario_filelimit(session, args, tree):
    """Writes that fail at shut-down (a file-size limit) are shown in the window with their
    reason, even after the window was closed; trying again once the cause is gone saves, and
    quitting without saving ends with 1 and leaves the old files intact."""
    start_game(session, args, tree)
    quit_game(session)
    world = tree.read("save/Default.txt")
    limit = 4096

    # Quit in the options menu: the saved game is larger than the limit.
    launch_limited(session, args, tree, limit)
    session.keys("Up", "Up", "Return")
    await_failed_save(session)
    check(session.program.poll() is None, "the game must wait for the player's choice")
    unlimited = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
    resource.prlimit(session.program.pid, resource.RLIMIT_FSIZE, (unlimited, unlimited))
    session.keys("Return")  # Try again
    await_end(session, 0)
    check(tree.exists("save/Default.sav"), "trying again must write the saved game")

    # A closed window, then quitting without saving.
    start_game(session, args, tree, BACK)
    quit_game(session)
    world = tree.read("save/Default.txt")
    launch_limited(session, args, tree, limit)
    session.keys("Return")
    session.wait_for(BACK)
    session.keys("space")
    session.run([session.wmclose, session.window])
    await_failed_save(session)
    session.keys("Down", "Return")  # Quit without saving
    err = await_end(session, 1)
    check("cannot write" in err, "the failure must be reported on stderr too:\n" + err)
    check(tree.read("save/Default.txt") == world, "the old world file must stay intact")
    leftovers = [n for n in os.listdir(tree.path("save")) if n not in ("Default.txt", LOCK)]
    check(not leftovers, f"stray files after a failed write: {leftovers}")

    # 'Q', then the window closed while the failure shows: the game quits without saving.
    launch_limited(session, args, tree, limit)
    session.keys("Return")
    session.wait_for(WELCOME)
    session.keys("space")
    session.keys("shift+q")
    await_failed_save(session)
    session.run([session.wmclose, session.window])
    await_end(session, 1)
    check(tree.read("save/Default.txt") == world, "the old world file must stay intact")


def scenario_twocopies(session, args, tree):
    """A second copy on the same files says that the game runs and ends with 1 before it reads
    anything; the first plays on and saves, and once it has ended the game starts again."""
    start_game(session, args, tree)
    # A second run folder without the font: a copy that read anything would complain of it.
    os.makedirs(tree.path("run2"))
    second = subprocess.run([args.program], cwd=tree.path("run2"), env=session.env,
                            capture_output=True, text=True, timeout=PATIENCE)
    check(second.returncode == 1, f"the second copy must end with 1, not {second.returncode}")
    check("already running" in second.stderr and "terminal.png" not in second.stderr,
          "the second copy must say that the game runs, and nothing else:\n" + second.stderr)
    check(not tree.exists("orbelline.cfg"), "the second copy must write nothing")
    session.keys("h", "l")
    quit_game(session)
    check(tree.exists("save/Default.sav"), "the first copy must save its game")
    start_game(session, args, tree, BACK)
    quit_game(session)


def scenario_hangup(session, args, tree):
    """SIGHUP (the terminal closed) saves the game like SIGTERM and a closed window."""
    start_game(session, args, tree)
    session.keys("h", "l", "j")
    settle(session)
    session.program.send_signal(signal.SIGHUP)
    code = session.wait_exit()
    check(code == 0, f"SIGHUP must end the game with 0, not {code}: "
          + session.program.stderr.read())
    for rel in ("save/Default.sav", "save/Default.txt", "orbelline.cfg"):
        check(tree.exists(rel), f"SIGHUP must write {rel}")
    start_game(session, args, tree, BACK)
    quit_game(session)


def write_png(path, width, height):
    """A white RGB image, as small a PNG as there is."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))
    rows = b"".join(b"\0" + b"\xff" * 3 * width for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def scenario_startchecks(session, args, tree):
    """Start-up ends with a clear message without a font, a word list or a display."""
    def run(cwd, env):
        result = subprocess.run([args.program], cwd=cwd, env=env, capture_output=True,
                                text=True, timeout=PATIENCE)
        return result.returncode, result.stderr

    os.remove(os.path.join(tree.run, "terminal.png"))
    code, err = run(tree.run, session.env)
    check(code != 0 and "terminal.png" in err, f"missing font: {code} {err!r}")
    shutil.copy(args.font, tree.run)

    # A PNG signature on an image that does not decode, then glyphs of 2 by 2 pixels.
    font = tree.path("run", "terminal.png")
    with open(font, "rb") as f:
        good = f.read()
    with open(font, "wb") as f:
        f.write(good[:8] + b"x" * 200)
    code, err = run(tree.run, session.env)
    check(code != 0 and "\"terminal.png\": the PNG image cannot be decoded" in err,
          f"undecodable font: {code} {err!r}")
    write_png(font, 32, 32)
    code, err = run(tree.run, session.env)
    check(code != 0 and "its glyphs would be 2 by 2 pixels" in err, f"tiny font: {code} {err!r}")
    shutil.copy(args.font, tree.run)

    words = tree.path("wordlist", "wordlist.txt")
    with open(words, "w") as f:
        f.write("short\nWRONGCASE\n")
    code, err = run(tree.run, session.env)
    check(code != 0 and "wordlist.txt" in err, f"empty word list: {code} {err!r}")
    os.remove(words)
    code, err = run(tree.run, session.env)
    check(code != 0 and "\"../wordlist/wordlist.txt\" does not exist" in err
          and "holds no words" not in err, f"missing word list: {code} {err!r}")
    os.makedirs(words)
    code, err = run(tree.run, session.env)
    check(code != 0 and "\"../wordlist/wordlist.txt\" is a folder" in err,
          f"word list folder: {code} {err!r}")
    os.rmdir(words)
    shutil.copy(os.path.join(SOURCE, "wordlist", "wordlist.txt"), tree.path("wordlist"))

    env = {k: v for k, v in session.env.items() if k != "DISPLAY"}
    env["SDL_VIDEODRIVER"] = "x11"
    code, err = run(tree.run, env)
    check(code != 0 and "window" in err, f"no display: {code} {err!r}")


def scenario_nodisplay(session, args, tree):
    """Without a display and with no video driver asked for, start-up ends at once with the
    window message instead of running unseen, and writes nothing."""
    env = {k: v for k, v in session.env.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    before = tree_files(tree)
    try:
        result = subprocess.run([args.program], cwd=tree.run, env=env, capture_output=True,
                                text=True, timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        check(False, f"without a display the game was still running after {PATIENCE} s")
    check(result.returncode == 1, f"no display: exit status {result.returncode}, not 1: "
          + result.stderr)
    check("Cannot open the game's window:" in result.stderr,
          f"no display: the message is missing: {result.stderr!r}")
    check(tree_files(tree) == before, "no display: files were written or changed")


def tree_files(tree):
    """Every file of the tree with its contents, but the lock that start-up takes first."""
    files = {}
    for folder, _, names in os.walk(tree.root):
        for name in names:
            if name == LOCK:
                continue
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, tree.root)] = f.read()
    return files


def scenario_unreadable(session, args, tree):
    """A world file or saved game that exists but cannot be read stops the start, naming the
    reason, and nothing is written; only a missing one means a fresh start."""
    cases = [
        ("save/Default.txt", os.makedirs,
         'the world file "../save/Default.txt" is a folder'),
        ("save/Default.txt", lambda p: os.symlink("Default.txt", p),
         'the world file "../save/Default.txt" cannot be read (Too many levels of symbolic links)'),
        ("save/Default.sav", os.makedirs,
         'the saved game "../save/Default.sav" is a folder'),
    ]
    for rel, make, reason in cases:
        make(tree.path(rel))
        result = subprocess.run([args.program], cwd=tree.run, env=session.env,
                                capture_output=True, text=True, timeout=PATIENCE)
        check(result.returncode == 1, f"{rel}: the start must end with 1, not {result.returncode}")
        check(reason + "; not starting, so that nothing writes over it" in result.stderr,
              f"{rel}: the reason must be named:\n{result.stderr}")
        check(os.path.lexists(tree.path(rel)), f"{rel} must be left where it is")
        written = [n for n in os.listdir(tree.path("save"))
                   if n not in (os.path.basename(rel), LOCK)]
        check(not written and not tree.exists("orbelline.cfg"),
              f"{rel}: nothing may be written: {written}")
        if os.path.isdir(tree.path(rel)) and not os.path.islink(tree.path(rel)):
            os.rmdir(tree.path(rel))
        else:
            os.remove(tree.path(rel))


def scenario_setaside(session, args, tree):
    """A world file refused whole is set aside as .bad and the built-ins serve; a repaired
    one is kept as read in .old before shut-down writes it; a byte-order mark is passed
    over."""
    world = tree.path("save", "Default.txt")
    os.symlink("/dev/zero", world)
    start_game(session, args, tree)
    err = quit_game(session)
    check(os.path.islink(world + ".bad") and os.readlink(world + ".bad") == "/dev/zero",
          "/dev/zero must be set aside as Default.txt.bad")
    check('"../save/Default.txt" is larger than 8388608 bytes; kept as '
          '"../save/Default.txt.bad", using the built-in definitions' in err,
          "the set-aside must be told:\n" + err)
    os.remove(world + ".bad")
    full = tree.read("save/Default.txt")
    os.remove(tree.path("save", "Default.sav"))

    # Saved by an editor that adds a byte-order mark: read as it is, written back without.
    with open(world, "wb") as f:
        f.write(b"\xef\xbb\xbf" + full)
    start_game(session, args, tree)
    quit_game(session)
    check(tree.read("save/Default.txt") == full, "a byte-order mark must not shift the kinds")
    check(not tree.exists("save/Default.txt.old"), "a whole file needs no copy as read")
    os.remove(tree.path("save", "Default.sav"))

    # A reference out of range is reset: the file as read is kept beside the new one.
    damaged = full.replace(b"melee_attack 1\n", b"melee_attack 99\n", 1)
    check(damaged != full, "the avatar's melee attack must be in the world file")
    with open(world, "wb") as f:
        f.write(damaged)
    start_game(session, args, tree)
    err = quit_game(session)
    check(tree.read("save/Default.txt.old") == damaged, "the file as read must be kept as .old")
    check(b"melee_attack 99\n" not in tree.read("save/Default.txt"),
          "the repaired world must be written")
    check('the world file "../save/Default.txt" was repaired when read; kept as read in '
          '"../save/Default.txt.old"' in err, "the copy must be told:\n" + err)


def settle(session, timeout=PATIENCE):
    """Waits until the screen right of the coin stack stops changing; returns the rows."""
    return session.wait_rest(lambda r: [row[20:] for row in r], timeout=timeout)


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
    deadline = time.monotonic() + 3 * PATIENCE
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
    code = session.wait_exit()
    check(code == 0, f"Quit after death must end with 0, not {code}")
    check(not tree.exists("save/Default.sav"), "a dead avatar's game must not be saved")
    check(tree.exists("save/Default.txt"), "the world file is written after a death too")


def resident_mb(pid, field):
    """A memory figure of /proc/PID/status in MB ("VmHWM", "RssAnon")."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


# The process's peak resident memory, and the game's own memory (its anonymous memory). Under
# Xvfb the software OpenGL stack (Mesa's llvmpipe) alone maps some 60 MB of libraries, which
# count in the first figure only.
PEAK_LIMIT_MB = 150
OWN_LIMIT_MB = 64


def check_memory(pid):
    """Prints both memory figures against their limits (test.sh repeats the lines)."""
    peak = resident_mb(pid, "VmHWM")
    own = resident_mb(pid, "RssAnon")
    print(f"memory: peak resident {peak:.1f} MB (limit {PEAK_LIMIT_MB} MB)")
    print(f"memory: the game's own (anonymous) {own:.1f} MB (limit {OWN_LIMIT_MB} MB)")
    check(peak < PEAK_LIMIT_MB, f"the peak resident memory, {peak:.1f} MB, is over the limit")
    check(own < OWN_LIMIT_MB, f"the game's own memory, {own:.1f} MB, is over the limit")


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
        check(taken - began < PATIENCE, "no options menu", session.last_screen)
    first_frame_ms = (taken - began) * 1000
    session.keys("Return")
    session.wait_for(WELCOME)
    session.keys("space")
    for key in ["h", "l", "j", "k"] * 10:
        session.keys(key, delay=10)
    settle(session)
    print(f"start-up to the first frame: at most {first_frame_ms:.0f} ms")
    check_memory(session.program.pid)
    print_idle_cost(session)
    quit_game(session)


def run_in_tree(scenario, args):
    """Runs scenario(session, args, tree) in a new session and a fresh tree; returns the
    test's exit status."""
    tree = TREE(args.font)
    try:
        return orbe2e.run(lambda session, args: scenario(session, args, tree), args)
    finally:
        tree.remove()


SCENARIOS = {name[len("scenario_"):]: fn for name, fn in globals().items()
             if name.startswith("scenario_")}


def main():
    parser = orbe2e.arguments(__doc__)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    args = orbe2e.parse(parser)
    return run_in_tree(SCENARIOS[args.scenario], args)

if __name__ == "__main__":
    sys.exit(main())
