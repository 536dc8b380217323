#!/usr/bin/env python3
"""End-to-end scenarios of the Windows game: orbelline.exe under Wine in an Xvfb display,
driven and read like the Linux game (game_play.py), in a fresh tree with the shipped data.
Each scenario is one CTest test of the Windows build: `--scenario NAME`."""

import collections
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_play  # noqa: E402
import orbe2e  # noqa: E402
from game_play import BACK, LOCK, MENU, WELCOME, quit_game, start_game, text  # noqa: E402
from orbe2e import check  # noqa: E402

SHAKE = "The floor shakes and the walls groan."
WRITTEN = ("save/Default.sav", "save/Default.txt", "orbelline.cfg")
# The map: the rows and columns of the screen that the view fills around the avatar.
MAP_ROWS, MAP_COLUMNS = range(20), range(20, 64)


def new_wine_session(session, args):
    """Ends the Wine session of the build's prefix, so that the next program starts one on
    this session's display; returns Wine's program loader."""
    env = dict(session.env, ORB_WINEPREFIX=args.wineprefix)
    wine = subprocess.run(["bash", args.wine_run, "--prepare"], env=env, capture_output=True,
                          text=True, timeout=600)
    check(wine.returncode == 0, "the Wine prefix cannot be prepared: " + wine.stderr)
    return wine.stdout.strip()


def use_wine(session, args):
    """Runs the session's programs under Wine, in the build's prefix."""
    session.runner = [new_wine_session(session, args)]
    session.env.update(WINEPREFIX=args.wineprefix, WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=")


def step_towards_monolith(rows):
    """The vi key of the next step on the shortest walk over floor from the avatar to a
    square beside a monolith (shown as its room's letter), or the key that pushes the
    monolith when the avatar stands beside it; None when no monolith is in sight."""
    def cell(y, x):
        return rows[y][x] if y in MAP_ROWS and x in MAP_COLUMNS else "#"

    start = next(((y, x) for y in MAP_ROWS for x in MAP_COLUMNS if rows[y][x] == "@"), None)
    if start is None:
        return None
    pushes = {(0, -1): "h", (0, 1): "l", (-1, 0): "k", (1, 0): "j"}
    steps = {**pushes, (-1, -1): "y", (-1, 1): "u", (1, -1): "b", (1, 1): "n"}
    first = {start: None}
    queue = collections.deque([start])
    while queue:
        y, x = queue.popleft()
        for (dy, dx), key in pushes.items():
            if cell(y + dy, x + dx).islower():
                return first[(y, x)] or key
        for (dy, dx), key in steps.items():
            there = (y + dy, x + dx)
            if there not in first and cell(*there) == ".":
                first[there] = first[(y, x)] or key
                queue.append(there)
    return None


def turn_slice(session):
    """Walks to a monolith in sight and pushes it: the slice turn's message shows."""
    for _ in range(40):
        rows = session.screen()
        if game_play.in_messages(rows, SHAKE):
            return rows
        key = step_towards_monolith(rows)
        check(key is not None, "no monolith in sight to push", rows)
        session.keys(key)
        time.sleep(0.1)
    return session.wait_for(lambda r: game_play.in_messages(r, SHAKE), timeout=5)


def check_written(tree, what):
    for rel in WRITTEN:
        check(tree.exists(rel), f"{what} must write {rel}")
    for rel in ("save/Default.txt", "orbelline.cfg"):
        check(b"\r" not in tree.read(rel), f"{rel} must keep the lines' ends of every build")
    leftovers = [n for n in os.listdir(tree.path("save"))
                 if n not in ("Default.sav", "Default.txt", LOCK)]
    check(not leftovers, f"stray files after {what}: {leftovers}")


def scenario_play(session, args, tree):
    """The start menu, Play, a few steps, a slice turn; 'Q' writes the world file, the
    settings and the saved game, and the next start resumes the game."""
    before = game_play.map_rows(start_game(session, args, tree))
    moved = False
    for key in ["h", "l", "k", "j", "Left", "Right"]:
        session.keys(key)
        time.sleep(0.15)
        rows = session.screen()
        moved |= game_play.map_rows(rows) != before
        before = game_play.map_rows(rows)
    check(moved, "walking never changed the view", rows)
    turn_slice(session)
    quit_game(session)
    check_written(tree, "'Q'")
    start_game(session, args, tree, BACK)
    check(not tree.exists("save/Default.sav"), "the saved game must be deleted once loaded")
    quit_game(session)


def scenario_close(session, args, tree):
    """Closing the window (the Windows close message) saves like 'Q'."""
    start_game(session, args, tree)
    session.keys("h", "l")
    code = session.close_window()
    check(code == 0, f"closing the window must end with 0, not {code}: "
          + session.program.stderr.read())
    check_written(tree, "closing the window")
    start_game(session, args, tree, BACK)
    quit_game(session)


def scenario_twocopies(session, args, tree):
    """A second copy on the same files is refused by the lock, in a message box too, and
    writes nothing; the first plays on and saves."""
    start_game(session, args, tree)
    game_play.check_second_copy_refused(session, args, tree)
    session.keys("h", "l")
    quit_game(session)
    check_written(tree, "the first copy")


def scenario_setaside(session, args, tree):
    """A damaged saved game is set aside as .bad and a new game starts."""
    start_game(session, args, tree)
    quit_game(session)
    saved = tree.read("save/Default.sav")
    damaged = saved[:len(saved) // 2]
    with open(tree.path("save", "Default.sav"), "wb") as f:
        f.write(damaged)
    start_game(session, args, tree, WELCOME)
    err = quit_game(session)
    check(tree.read("save/Default.sav.bad") == damaged,
          "the damaged saved game must be kept as Default.sav.bad:\n" + err)
    check('the saved game "../save/Default.sav" is damaged' in err
          and 'kept as "../save/Default.sav.bad"' in err, "the set-aside must be told:\n" + err)
    check(tree.exists("save/Default.sav"), "the new game must be saved")


def wait_turns(session, turns):
    """Waits turn by turn; Return answers any question on the way. True when the avatar
    died meanwhile."""
    for _ in range(turns // 20):
        session.keys(*(["period"] * 20), "Return", delay=5)
        rows = game_play.settle(session)
        if "You have died." in text(rows):
            return True
    return False


def scenario_easymode(session, args, tree):
    """With "Switch to Easy Mode" the avatar of 20 hit points loses none by turns, and so
    outlives 100 turns; switched back, the same avatar dies of them. Every monster kind of
    this world is friendly, so that none shortens the avatar's life."""
    start_game(session, args, tree)
    quit_game(session)
    world = tree.read("save/Default.txt").decode()
    check("max_hp 1000" in world, "the world file must hold the avatar's hit points")
    world = world.replace("max_hp 1000", "max_hp 20", 1)
    with open(tree.path("save", "Default.txt"), "w", newline="\n") as f:
        f.write(world.replace("isfriendly false", "isfriendly true"))
    os.remove(tree.path("save", "Default.sav"))

    session.launch([args.program], cwd=tree.run)
    session.wait_for(MENU)
    session.keys("Down", "Down", "Down", "Down", "Return")
    session.wait_for("Switch to Normal Mode")
    session.keys("Up", "Up", "Up", "Up", "Return")
    session.wait_for(WELCOME)
    session.keys("space")
    check(not wait_turns(session, 100), "in easy mode the avatar must not lose life by turns",
          session.last_screen)
    quit_game(session)
    with open(tree.path("orbelline.cfg")) as f:
        check("easymode = true" in f.read(), "easy mode must be saved")

    session.launch([args.program], cwd=tree.run)
    session.wait_for("Switch to Normal Mode")
    session.keys("Down", "Down", "Down", "Down", "Return")
    session.wait_for("Switch to Easy Mode")
    session.keys("Up", "Up", "Up", "Up", "Return")
    session.wait_for(BACK)
    session.keys("space")
    check(wait_turns(session, 100), "in normal mode the avatar must die of 100 turns",
          session.last_screen)
    game_play.quit_after_death(session)


SCENARIOS = {name[len("scenario_"):]: fn for name, fn in globals().items()
             if name.startswith("scenario_")}


def main():
    parser = orbe2e.arguments(__doc__)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    parser.add_argument("--wine-run", required=True, help="windows/wine-run.sh")
    parser.add_argument("--wineprefix", required=True, help="the build's Wine prefix")
    args = orbe2e.parse(parser)
    scenario = SCENARIOS[args.scenario]

    def under_wine(session, args, tree):
        use_wine(session, args)
        try:
            scenario(session, args, tree)
        finally:
            session.stop()
            new_wine_session(session, args)

    return game_play.run_in_tree(under_wine, args)


if __name__ == "__main__":
    sys.exit(main())
