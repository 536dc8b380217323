#!/usr/bin/env python3
"""End-to-end scenarios of the game itself: the real binary with the shipped data, in a fresh
tree (the program runs one level below it, as from a build folder), under Xvfb. Each scenario
is one CTest test: `--scenario NAME`."""

import argparse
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
# The message box of a refused start.
REFUSED = "Orbelline cannot start"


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


def squeeze(words):
    return "".join(words.split())


def in_messages(rows, words):
    """Whether the message lines at the screen's foot show the words, wherever the lines
    wrap them."""
    return squeeze(words) in squeeze("".join(rows[20:]))


def notice_lines(session):
    """The lines the game printed on stderr since the last look, but the missing settings
    file of a first start, which is not shown in the window."""
    return [line for line in session.new_stderr().splitlines()
            if line.strip() and "no settings file" not in line]


def pass_notices(session, timeout=PATIENCE):
    """Waits for the options menu. Every line that the game printed on stderr before it must
    have shown in the window first, each in a popup that a key closes; returns the lines."""
    shown, pending = [], []
    deadline = time.monotonic() + timeout
    while True:
        rows = session.screen()
        pending += notice_lines(session)
        if MENU in text(rows):
            break
        popup = squeeze("".join(r[10:62] for r in rows))
        if pending and squeeze(pending[0])[:40] in popup:
            shown.append(pending.pop(0))
            session.keys("space")
            session.wait_for(lambda r: squeeze("".join(x[10:62] for x in r)) != popup
                             or MENU in text(r))
            continue
        check(time.monotonic() < deadline and session.program.poll() is None,
              f"no options menu; notices not shown: {pending}", rows)
        time.sleep(0.1)
    pending += notice_lines(session)
    check(not pending, f"notices never shown in the window: {pending}", rows)
    return shown


def start_game(session, args, tree, welcome=WELCOME):
    """Launches the game and plays through the notices, the options menu and the welcome
    popup."""
    session.launch([args.program], cwd=tree.run)
    pass_notices(session)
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
    err = session.stderr_all()
    check(code == expect_code, f"'Q' must end the program with {expect_code}, not {code}: "
          + err)
    return err


def run_refused(session, args, cwd, env=None, box=True):
    """Runs a start that must be refused. With a display its message box must show (the
    test closes it); returns the exit status and what the program wrote on stderr."""
    proc = subprocess.Popen(session.runner + [args.program], cwd=cwd, env=env or session.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        if box:
            try:
                window = session.find_named(REFUSED, proc)
            except orbe2e.E2EFAILURE:
                check(False, "no message box for the refused start: "
                      + (proc.stderr.read() if proc.poll() is not None else "still running"))
            session.run([session.wmclose, window])
        err = proc.communicate(timeout=PATIENCE)[1]
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    # The box took the keyboard; without a window manager nothing gives it back.
    if session.window and session.program and session.program.poll() is None:
        session.run(["xdotool", "windowfocus", "--sync", session.window])
    return proc.returncode, err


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
    session.wait_for(lambda r: in_messages(r, "You haven't achieved"))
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
    pass_notices(session)
    check(not tree.exists("save/Default.sav"), "the saved game must be deleted once loaded")
    session.keys("Return")
    session.wait_for(BACK)
    session.keys("space")
    code = session.close_window()
    check(code == 0, f"closing the window must end with 0, not {code}")
    check(tree.exists("save/Default.sav"), "closing the window must save the game")


def easy_mode_and_quit(session, rows_down):
    """Switches easy mode on, `rows_down` rows below the menu's choice, then quits."""
    for _ in range(rows_down):
        session.keys("Down")
    session.keys("Return")
    session.wait_for("Switch to Normal Mode")
    session.keys("Down", "Return")
    code = session.wait_exit()
    check(code == 0, f"Quit must end with 0, not {code}: " + session.program.stderr.read())


def scenario_options(session, args, tree):
    """The options menu: instructions, a toggle, and Quit saving the settings."""
    session.launch([args.program], cwd=tree.run)
    pass_notices(session)
    session.keys("Up", "Return")
    session.wait_for("Keys (capital letters matter):")
    session.keys("space")
    session.wait_for(MENU)
    easy_mode_and_quit(session, 5)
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
        err = session.stderr_all()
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
    session.stderr_seen = ""
    session.find_window()
    pass_notices(session)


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
    err = session.stderr_all()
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


def check_second_copy_refused(session, args, tree):
    """While a copy runs, a second one on the same files says that the game runs, in a
    message box too, ends with 1 and writes nothing."""
    code, err = run_refused(session, args, tree.run)
    check(code == 1, f"the second copy must end with 1, not {code}: {err}")
    lines = err.strip().splitlines()
    check(len(lines) == 1 and "already running" in lines[0],
          "the second copy must say that the game runs, and nothing else:\n" + err)
    check(not tree.exists("orbelline.cfg"), "the second copy must write nothing")


def scenario_twocopies(session, args, tree):
    """A second copy on the same files says that the game runs, in a message box too, ends
    with 1 and writes nothing; the first plays on and saves, and once it has ended the game
    starts again."""
    start_game(session, args, tree)
    check_second_copy_refused(session, args, tree)
    session.keys("h", "l")
    quit_game(session)
    check(tree.exists("save/Default.sav"), "the first copy must save its game")
    start_game(session, args, tree, BACK)
    quit_game(session)


def scenario_lockfile(session, args, tree):
    """The one-copy lock holds while a copy runs, whatever is done to a lock file in the save
    folder: deleted, or replaced by another file, a second copy is still refused."""
    start_game(session, args, tree)
    lock = tree.path("save", LOCK)
    for replaced in (False, True):
        if os.path.lexists(lock):
            os.remove(lock)
        if replaced:
            with open(tree.path("save", "other"), "w") as f:
                f.write("another file\n")
            os.replace(tree.path("save", "other"), lock)
        code, err = run_refused(session, args, tree.run)
        how = "replaced" if replaced else "deleted"
        check(code == 1 and "already running" in err,
              f"lock file {how}: the second copy must be refused, not {code}:\n{err}")
    session.keys("h", "l")
    quit_game(session)
    check(tree.exists("save/Default.sav"), "the first copy must save its game")


def damage_saved_game(tree):
    """A saved game that fails its checks: start-up sets it aside and says so."""
    with open(tree.path("save", "Default.sav"), "wb") as f:
        f.write(b"\x07" * 64)


def play_after_notice(session, tree, mark):
    """With stderr out of reach: the notice that names `mark` shows first, then the game
    plays and 'Q' saves it with 0."""
    session.find_window()
    session.wait_for(mark)
    session.keys("space")
    session.wait_for(MENU)
    session.keys("Return")
    session.wait_for(WELCOME)
    session.keys("space")
    session.wait_for(lambda r: "Depth:" in text(r) and WELCOME not in text(r))
    session.keys("h", "l", "shift+q")
    code = session.wait_exit()
    check(code == 0, f"'Q' must end the game with 0, not {code}")
    for rel in ("save/Default.sav", "save/Default.txt", "orbelline.cfg", "save/Default.sav.bad"):
        check(tree.exists(rel), f"{rel} must be written")


def scenario_brokenstderr(session, args, tree):
    """Stderr a pipe whose reader has gone (a launcher that ended): the notices and every
    other message fail and are ignored, and the game starts, plays and saves."""
    start_game(session, args, tree)
    quit_game(session)
    damage_saved_game(tree)
    read_end, write_end = os.pipe()
    os.close(read_end)
    session.program = subprocess.Popen([args.program], cwd=tree.run, env=session.env,
                                       stdout=write_end, stderr=write_end)
    os.close(write_end)
    play_after_notice(session, tree, "Default.sav")


def scenario_closedfds(session, args, tree):
    """Started with 0, 1 and 2 closed, the game's own files do not take those numbers: what
    it says on stderr lands in none of them, and the saved game loads again."""
    start_game(session, args, tree)
    quit_game(session)
    damage_saved_game(tree)

    def close_standard():
        for fd in (0, 1, 2):
            os.close(fd)

    session.program = subprocess.Popen([args.program], cwd=tree.run, env=session.env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, preexec_fn=close_standard)
    play_after_notice(session, tree, "Default.sav")
    # The notice names the saved game by its path in quotes, as no file of the game does.
    for rel, contents in tree_files(tree).items():
        check(contents is None or b'"../save/Default.sav"' not in contents,
              f"{rel} holds what stderr says")
    start_game(session, args, tree, BACK)
    quit_game(session)


def scenario_notices(session, args, tree):
    """Every notice about the player's files shows in the window before the options menu and
    the welcome: a damaged saved game set aside (a new game starts), a world file set aside,
    settings that fell back."""
    damage_saved_game(tree)
    os.symlink("/dev/zero", tree.path("save", "Default.txt"))
    with open(tree.path("orbelline.cfg"), "w") as f:
        f.write("}}} these are no settings {{{\n")
    session.launch([args.program], cwd=tree.run)
    shown = pass_notices(session)
    for name in ("Default.sav", "Default.txt", "orbelline.cfg"):
        check(any(name in line for line in shown), f"no notice about {name} shown: {shown}")
    session.keys("Return")
    session.wait_for(WELCOME)
    session.keys("space")
    quit_game(session)


def scenario_hangup(session, args, tree):
    """SIGHUP (the terminal closed) saves the game like SIGTERM and a closed window."""
    start_game(session, args, tree)
    session.keys("h", "l", "j")
    settle(session)
    session.program.send_signal(signal.SIGHUP)
    code = session.wait_exit()
    check(code == 0, f"SIGHUP must end the game with 0, not {code}: " + session.stderr_all())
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
    """Start-up ends with a clear message without a font, a word list or a display, in a
    message box too when there is a display."""
    def run(cwd, env):
        return run_refused(session, args, cwd, env, box="DISPLAY" in env)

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
    window message instead of running unseen, and creates nothing (not even the save
    folder)."""
    env = {k: v for k, v in session.env.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    os.rmdir(tree.path("save"))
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
    check(tree_files(tree) == before, "no display: files were created or changed: "
          f"{sorted(set(tree_files(tree)) ^ set(before))}")


def tree_files(tree, root=None):
    """Every entry under the root (the tree's by default): a file with its contents, a folder
    or a link as None."""
    root = root or tree.root
    files = {}
    for folder, dirs, names in os.walk(root):
        for name in dirs + names:
            path = os.path.join(folder, name)
            contents = None
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    contents = f.read()
            files[os.path.relpath(path, root)] = contents
    return files


def scenario_wrongfolder(session, args, tree):
    """Started from the wrong folder, the game creates nothing, in its tree or outside it,
    and its message says where it must run from."""
    outside = tempfile.mkdtemp(prefix="orbe2e-outside-")
    try:
        os.makedirs(os.path.join(outside, "inner"))
        for cwd in (os.path.join(outside, "inner"), tree.path("rooms")):
            before, around = tree_files(tree), tree_files(tree, outside)
            code, err = run_refused(session, args, cwd)
            check(code == 1, f"{cwd}: the start must end with 1, not {code}:\n{err}")
            check("one level below" in err and "build/" in err,
                  f"{cwd}: the message must say where the game runs:\n{err}")
            check(tree_files(tree) == before and tree_files(tree, outside) == around,
                  f"{cwd}: files were created")
    finally:
        shutil.rmtree(outside, ignore_errors=True)


def scenario_savelink(session, args, tree):
    """A save folder that is a link to nothing or a loop of links refuses the start with its
    real cause, in a message box too, and nothing is created."""
    os.rmdir(tree.path("save"))
    cases = [("gone", 'cannot create the folder "../save": it is a symbolic link to "gone", '
                      'which does not exist'),
             ("save", 'cannot create the folder "../save": Too many levels of symbolic links')]
    for target, reason in cases:
        os.symlink(target, tree.path("save"))
        before = tree_files(tree)
        code, err = run_refused(session, args, tree.run)
        check(code == 1 and reason in err and "Not a directory" not in err,
              f"save -> {target}: exit {code}, the real cause must be named:\n{err}")
        check(tree_files(tree) == before, f"save -> {target}: files were created")
        os.remove(tree.path("save"))


def scenario_unreadable(session, args, tree):
    """A world file or saved game that exists but cannot be read stops the start, naming the
    reason on stderr and in a message box, and nothing is written; only a missing one means a
    fresh start."""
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
        code, err = run_refused(session, args, tree.run)
        check(code == 1, f"{rel}: the start must end with 1, not {code}")
        check(reason + "; not starting, so that nothing writes over it" in err,
              f"{rel}: the reason must be named:\n{err}")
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


def as_nobody(args, tree):
    """The command line of the game run as user nobody, who owns the tree (root reads any
    file): a copy of the arguments whose program is a script that drops to nobody."""
    script = tree.path("as-nobody.sh")
    with open(script, "w") as f:
        f.write(f"#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups "
                f"{args.program}\n")
    os.chmod(script, 0o755)
    for folder, dirs, files in os.walk(tree.root):
        for name in dirs + files:
            os.lchown(os.path.join(folder, name), 65534, 65534)
    os.lchown(tree.root, 65534, 65534)
    nobody = argparse.Namespace(**vars(args))
    nobody.program = script
    return nobody


def what_is_at(path):
    """A link's text, a folder, or a file's mode and bytes."""
    if os.path.islink(path):
        return ("link", os.readlink(path))
    if os.path.isdir(path):
        return ("folder",)
    with open(path, "rb") as f:
        return ("file", os.stat(path).st_mode & 0o7777, f.read())


def temporaries(*folders):
    return [n for folder in folders for n in os.listdir(folder) if ".orbtmp-" in n]


def scenario_settingsleft(session, args, tree):
    """Settings that exist but cannot be used (mode 000, too large, a link to /dev/zero, a
    loop): the game plays on the defaults, says so, and leaves the file as it is at 'Q'."""
    cfg = tree.path("orbelline.cfg")
    mine = (b"// my own settings\ncoins\n{\n    dynamic = false\n}\n\nmusic\n{\n"
            b"    enable = true\n    file = \"tune.ogg\"\n    volume = 3\n}\n\nscreen\n{\n"
            b"    full = false\n}\n")

    def write(data, mode=0o644):
        with open(cfg, "wb") as f:
            f.write(data)
        os.chmod(cfg, mode)

    cases = [
        ("too large", lambda: write(mine + b" " * 70000), "is larger than 65536 bytes"),
        ("a link to /dev/zero", lambda: os.symlink("/dev/zero", cfg), "is larger than 65536 bytes"),
        ("a loop", lambda: os.symlink("orbelline.cfg", cfg),
         "cannot be read (Too many levels of symbolic links)"),
        ("mode 000", lambda: write(mine, 0), "cannot be read (Permission denied)"),
    ]
    for what, make, reason in cases:
        make()
        before = what_is_at(cfg)
        # Root reads a file of mode 000: that case runs as nobody.
        runner = as_nobody(args, tree) if what == "mode 000" else args
        start_game(session, runner, tree)
        err = quit_game(session)
        check(f'settings file "../orbelline.cfg" {reason}; using the defaults, and the file is '
              'left as it is' in err, f"{what}: the notice is missing:\n{err}")
        check(what_is_at(cfg) == before, f"{what}: the settings file was changed")
        check(tree.exists("save/Default.sav") and tree.exists("save/Default.txt"),
              f"{what}: the game and the world must still be saved")
        check(not temporaries(tree.root, tree.run), f"{what}: temporaries left")
        os.remove(cfg)
        os.remove(tree.path("save", "Default.sav"))

    # Missing, the settings are written with the defaults.
    start_game(session, args, tree)
    quit_game(session)
    check(b"dynamic = true" in tree.read("orbelline.cfg"), "a missing file must be written")


def scenario_links(session, args, tree):
    """A world file and settings kept elsewhere behind links stay links at shut-down, and the
    files they lead to are replaced; a world-file link that leads nowhere stops the start,
    naming where it leads, and nothing is written."""
    start_game(session, args, tree)
    quit_game(session)
    full = tree.read("save/Default.txt")
    os.remove(tree.path("save", "Default.sav"))
    # The world one folder over through a relative link, with a byte-order mark that the
    # game does not write back; the settings through a chain of two links.
    world, worlds = tree.path("save", "Default.txt"), tree.path("worlds")
    os.makedirs(worlds)
    with open(os.path.join(worlds, "mine.txt"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + full)
    os.remove(world)
    os.symlink("../worlds/mine.txt", world)
    cfgs = tree.path("cfgs")
    os.makedirs(cfgs)
    os.rename(tree.path("orbelline.cfg"), os.path.join(cfgs, "real.cfg"))
    os.symlink("cfgs/hop.cfg", tree.path("orbelline.cfg"))
    os.symlink(os.path.join(cfgs, "real.cfg"), os.path.join(cfgs, "hop.cfg"))
    inode = os.stat(os.path.join(worlds, "mine.txt")).st_ino

    # Easy mode switched on in the options menu (four rows below Play), then Quit: every
    # file is written.
    session.launch([args.program], cwd=tree.run)
    session.wait_for(MENU)
    easy_mode_and_quit(session, 4)
    check(os.path.islink(world) and os.readlink(world) == "../worlds/mine.txt",
          "the world file must stay a link")
    check(os.path.islink(tree.path("orbelline.cfg"))
          and os.readlink(tree.path("orbelline.cfg")) == "cfgs/hop.cfg"
          and os.path.islink(os.path.join(cfgs, "hop.cfg")), "the settings must stay links")
    check(tree.read("worlds/mine.txt") == full
          and os.stat(os.path.join(worlds, "mine.txt")).st_ino != inode,
          "the world file behind the link must be replaced")
    check(b"easymode = true" in tree.read("cfgs/real.cfg"),
          "the settings behind the links must be written")
    check(not temporaries(worlds, cfgs, tree.path("save"), tree.root), "temporaries left")

    # The world's file gone: the link leads nowhere.
    os.remove(os.path.join(worlds, "mine.txt"))
    listing = sorted(os.listdir(tree.path("save")))
    settings = tree.read("cfgs/real.cfg")
    code, err = run_refused(session, args, tree.run)
    check(code == 1, f"a dangling world link: the start must end with 1, not {code}")
    check('the world file "../save/Default.txt" is a link to "../save/../worlds/mine.txt", '
          'which does not exist; not starting, so that nothing writes over it' in err,
          "the reason must be named:\n" + err)
    check(os.listdir(worlds) == [] and sorted(os.listdir(tree.path("save"))) == listing
          and tree.read("cfgs/real.cfg") == settings and os.path.islink(world),
          "a refused start must write nothing")


def scenario_damagedbyte(session, args, tree):
    """A byte that no written world file holds is never read as a value: a zero byte in the
    avatar's "set_hp true" resets the avatar's kind to its built-in definition with a note,
    and the file as read is kept as .old; a zero byte in a kind keyword sets the file aside."""
    world = tree.path("save", "Default.txt")
    start_game(session, args, tree)
    quit_game(session)
    os.remove(tree.path("save", "Default.sav"))
    full = tree.read("save/Default.txt")
    avatar = full.index(b"name You\n")
    flag = full.index(b"set_hp true\n", avatar)
    damaged = full[:flag + 9] + b"\0" + full[flag + 9:]
    with open(world, "wb") as f:
        f.write(damaged)
    start_game(session, args, tree)
    err = quit_game(session)
    check("../save/Default.txt: MOB 1 holds a damaged byte (0x00 at offset %d); reset to its "
          "built-in definition" % (flag + 9) in err, "the repair must be told:\n" + err)
    check(tree.read("save/Default.txt.old") == damaged, "the file as read must be kept as .old")
    written = tree.read("save/Default.txt")
    check(written.index(b"set_hp true\n", written.index(b"name You\n")) < written.index(
        b"MOB\n{", written.index(b"name You\n")), "the avatar's set_hp must stay true")
    os.remove(tree.path("save", "Default.sav"))

    keyword = written.index(b"MOB\n{", written.index(b"name You\n"))
    refused = written[:keyword + 1] + b"\0" + written[keyword + 1:]
    with open(world, "wb") as f:
        f.write(refused)
    start_game(session, args, tree)
    err = quit_game(session)
    check(tree.read("save/Default.txt.bad") == refused, "the damaged file must be kept as .bad")
    check('"../save/Default.txt" holds a damaged byte (0x00 at offset %d); kept as '
          '"../save/Default.txt.bad", using the built-in definitions' % (keyword + 1) in err,
          "the set-aside must be told:\n" + err)


def settle(session, timeout=PATIENCE):
    """Waits until the screen right of the coin stack stops changing; returns the rows."""
    return session.wait_rest(lambda r: [row[20:] for row in r], timeout=timeout)


def quit_after_death(session):
    """From the lose popup to the options menu, and Quit there: the game ends with 0."""
    session.keys("space")
    session.wait_for(MENU)
    session.keys("Down", "Down", "Down", "Down", "Down", "Return")
    code = session.wait_exit()
    check(code == 0, f"Quit after death must end with 0, not {code}")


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
    quit_after_death(session)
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


# The whole game's share of a core while a screen waits for a key, the coin stack still.
IDLE_LIMIT = 0.03
IDLE_SECONDS = 5


def process_share(pid, seconds=IDLE_SECONDS):
    """The share of one core that the whole process (every thread, children excluded) uses
    over `seconds`."""
    def cpu_seconds():
        with open(f"/proc/{pid}/stat") as f:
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


def idle_cost(session, screen, costs, still_timeout=15):
    """Measures the game while `screen` waits for a key, once the screen stands still; prints
    the figure (test.sh repeats the line) and keeps it in `costs`."""
    note = "" if wait_still(session, still_timeout) else " (the screen never stood still)"
    share = process_share(session.program.pid)
    print(f"waiting for a key: {share:.1%} of a core for the whole game on {screen}{note} "
          f"(limit {IDLE_LIMIT:.0%})")
    costs.append((screen, share))


# Screens opened from the map that wait for a key: the key that opens each, a text it shows
# (the avatar of the built-in world carries nothing), and the key that closes it.
IDLE_SCREENS = [
    ("the help popup", "question", "Keys (capital letters matter):", "space"),
    ("the inventory", "i", "nothing", "Escape"),
    ("the Disarm Level prompt", "z", "What nine letter word", "Escape"),
]


def measure_idle_screens(session, costs):
    """The map and every kind of screen that waits for a key: a popup, the inventory menu,
    the typed answer of Disarm Level, and the map again with the coin animation off."""
    idle_cost(session, "the map", costs)
    for screen, key, shown, close in IDLE_SCREENS:
        session.keys(key)
        session.wait_for(shown)
        idle_cost(session, screen, costs)
        session.keys(close)
        session.wait_for(lambda r: shown not in text(r))
    # 'O' opens the options menu on Play; the row below toggles the animation.
    session.keys("shift+o")
    session.wait_for(MENU)
    session.keys("Down", "Return", "Up", "Return")
    session.wait_for(lambda r: "Depth:" in text(r) and MENU not in text(r))
    idle_cost(session, "the map with the coin animation off", costs)


def scenario_perf(session, args, tree):
    """Start-up to the first drawn menu, resident memory while playing, and the game's cost
    while each kind of screen waits for a key (printed; each must stay under its limit)."""
    began = time.monotonic()
    session.launch([args.program], cwd=tree.run)
    # The first frame (a notice or the menu over the map) was drawn before the screenshot
    # that shows it was taken: an upper bound.
    while True:
        taken = time.monotonic()
        if any(row.strip() for row in session.screen()):
            break
        check(taken - began < 20, "nothing drawn", session.last_screen)
    first_frame_ms = (taken - began) * 1000
    pass_notices(session)
    costs = []
    # The coins of a new game fall for some ten seconds.
    idle_cost(session, "the options menu at start", costs, still_timeout=40)
    session.keys("Return")
    session.wait_for(WELCOME)
    idle_cost(session, "the welcome popup", costs)
    session.keys("space")
    for key in ["h", "l", "j", "k"] * 10:
        session.keys(key, delay=10)
    settle(session)
    print(f"start-up to the first frame: at most {first_frame_ms:.0f} ms")
    check_memory(session.program.pid)
    measure_idle_screens(session, costs)
    over = [f"{screen} {share:.1%}" for screen, share in costs if share >= IDLE_LIMIT]
    check(not over, f"waiting for a key costs more than {IDLE_LIMIT:.0%} of a core on: "
          + ", ".join(over))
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
