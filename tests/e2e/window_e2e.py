#!/usr/bin/env python3
"""The harness finds the window a program shows, not a short-lived one of the same title: one
that is never mapped, or one that is mapped and destroyed soon after."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orbe2e  # noqa: E402
from orbe2e import check  # noqa: E402

TITLE = "Orbelline"


def find(session, args):
    for mode in ("hidden", "both"):
        session.launch([args.program, mode, TITLE], title=TITLE)
        shown = session.program.stdout.readline().strip()
        check(session.window == shown,
              f"{mode}: the harness took window {session.window}, not the shown {shown}")
        # A screenshot of the window found works (one of a dead window can hang the server).
        check(len(session.screenshot()) > 0, f"{mode}: no screenshot of the window")
        session.program.terminate()
        session.wait_exit()


if __name__ == "__main__":
    sys.exit(orbe2e.main(find, __doc__))
