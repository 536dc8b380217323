#!/usr/bin/env python3
"""End to end: a definition question during play. The built-in monster kinds all have names,
so a first game writes the world file and the kind of depth 1 loses its name there. In the
next game, once one of those monsters comes into view, the naming question shows in the
popup; the typed name comes back in the messages and, after quitting, in the world file."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orbe2e  # noqa: E402
from orbe2e import check  # noqa: E402
from game_play import TREE, quit_game, start_game, text  # noqa: E402

PROMPT = "Nobody has named"
NAME = "Zorblax"


def pass_turns(session, rows):
    """One turn, and the screen afterwards. One key at a time: a key sent while a question
    opens would be typed into its answer."""
    check("You have died." not in text(rows), "the avatar died first", rows)
    session.keys("period")
    return session.wait_rest(lambda r: [row[20:] for row in r])


def answer_name(session, name):
    # A key of the waiting loop may have reached the line already.
    session.keys(*(["BackSpace"] * 5), delay=20)
    session.type(name)
    session.keys("Return")
    session.wait_for(lambda r: PROMPT not in text(r))


def messages(rows):
    return "\n".join(r[20:60] for r in rows[20:25])


def unname_first_kind(tree):
    """Makes the kind of depth 1 nameless in the world file, for a new game."""
    path = tree.path("save", "Default.txt")
    with open(path, encoding="latin-1") as f:
        world = f.read()
    check("\n    name one\n" in world, "the world file has no kind named one")
    with open(path, "w", encoding="latin-1") as f:
        f.write(world.replace("\n    name one\n", "\n    name unnamed\n", 1))
    os.remove(tree.path("save", "Default.sav"))


def scenario(session, args, tree):
    start_game(session, args, tree)
    quit_game(session)
    unname_first_kind(tree)
    start_game(session, args, tree)
    deadline = time.monotonic() + 2 * orbe2e.PATIENCE
    rows = session.screen()
    while PROMPT not in text(rows):
        check(time.monotonic() < deadline, "no monster kind was ever asked for its name", rows)
        rows = pass_turns(session, rows)
    check("> " in text(rows), "the naming question has no answer line", rows)
    answer_name(session, NAME)

    # Other kinds may come into view meanwhile; they get names of their own.
    others = 0
    deadline = time.monotonic() + 2 * orbe2e.PATIENCE
    rows = session.screen()
    while NAME.lower() not in messages(rows).lower():
        check(time.monotonic() < deadline, f"{NAME} never appeared in a message", rows)
        if PROMPT in text(rows):
            others += 1
            answer_name(session, f"Other{others}")
        rows = pass_turns(session, session.screen())
    quit_game(session)
    world = tree.read("save/Default.txt").decode("latin-1")
    check(NAME in world, f"{NAME} is missing from the world file")


def main():
    args = orbe2e.parse(orbe2e.arguments(__doc__))
    tree = TREE(args.font)
    try:
        return orbe2e.run(lambda session, args: scenario(session, args, tree), args)
    finally:
        tree.remove()

if __name__ == "__main__":
    sys.exit(main())
