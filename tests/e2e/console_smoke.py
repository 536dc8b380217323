#!/usr/bin/env python3
"""Smoke test of the console layer in a real window: keys typed with xdotool arrive cooked and
once each, a panel pauses with "-- MORE --", a menu takes its keys, a line entry takes what was
typed, and WM_DELETE_WINDOW ends the program cleanly."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orbe2e  # noqa: E402
from orbe2e import check  # noqa: E402

# Keypad 8 with NumLock in both states, keypad plus, Space, then shifted characters.
KEYS = ["KP_8", "Num_Lock", "KP_8", "Num_Lock", "KP_Add", "space"]
TYPED = "W?<>+"
ECHO = "keys: 56 56 43 32 87 63 60 62 43"
NAME = "Orb Test!?<>+W"


def smoke(session, args):
    session.launch([args.program])

    session.wait_for("Stage 1: keys")
    session.keys(*KEYS)
    session.type(TYPED)
    try:
        session.wait_for(lambda rows: rows[2].rstrip() == ECHO)
    except orbe2e.E2EFAILURE:
        check(False, f"expected the key codes {ECHO!r}, each once", session.last_screen)
    session.keys("Escape")

    rows = session.wait_for("-- MORE --")
    text = "\n".join(rows)
    check("line 3" in text and "line 4" not in text, "the panel must pause after 3 lines", rows)
    session.keys("space")

    session.wait_for("Pick a fruit:")
    session.keys("Down", "j", "Return")

    session.wait_for("Name?")
    session.type(NAME)
    session.keys("Return")

    rows = session.wait_for("Typed:")
    text = "\n".join(rows)
    check("Chose: Cherry" in text, "the menu must have chosen Cherry", rows)
    check("Typed: " + NAME in text, f"the line entry must show {NAME!r}", rows)

    code = session.close_window()
    out = session.program.stdout.read()
    check(code == 0, f"the program must end with 0 after WM_DELETE_WINDOW, not {code}")
    check("window closed" in out, "the program must leave through its shut-down")


if __name__ == "__main__":
    sys.exit(orbe2e.main(smoke, __doc__))
