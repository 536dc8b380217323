#!/usr/bin/env python3
"""End to end: disarming a face, and the README's picture of it. A first game is saved at once
('Q'); the first face's word is read from that saved game, the game is resumed, the avatar
looks about and casts Disarm Level with the word. Once the side panel shows the word between
stars, the window is saved as a PNG (--shot). The game seeds itself from the clock, so every
run shows another cube; the script makes the same kind of picture every time:

    cmake --build build --target screenshot      (writes docs/screenshot.png)"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orbe2e  # noqa: E402
from orbe2e import check  # noqa: E402
from game_play import (BACK, in_messages, quit_game, run_in_tree, settle,  # noqa: E402
                       start_game, text)

WORD_LEN = 9
NUM_FACES = 6
# The saved game ends with the cube: a byte per face for its disarming, then per face its
# word and its letters read (each WORD_LEN + 1 bytes) and the rooms of its nine cells (4 each).
FACE_BYTES = 2 * (WORD_LEN + 1) + 9 * 4


def face_word(saved, face):
    """The hidden word of a face, from the bytes of a saved game."""
    start = len(saved) - NUM_FACES * FACE_BYTES + face * FACE_BYTES
    word = saved[start:start + WORD_LEN + 1]
    check(len(word) == WORD_LEN + 1 and word[WORD_LEN] == 0, "no word at the saved game's end")
    return word[:WORD_LEN].decode("ascii")


def scenario(session, args, tree):
    start_game(session, args, tree)
    quit_game(session)
    word = face_word(tree.read("save/Default.sav"), 0)
    check(word.isalpha() and word.islower(), f"not a word of the list: {word!r}")

    # The avatar starts in the middle room of the first face.
    start_game(session, args, tree, BACK)
    for key in ["h", "h", "k", "l", "l", "l", "j"]:
        session.keys(key)
        settle(session)
    session.keys("z")
    session.wait_for("What nine letter word")
    session.type(word)
    session.keys("Return")
    rows = session.wait_for(lambda r: f"*{word}*" in text(r))
    check(in_messages(rows, "A bright glow spreads"), "the disarming is not reported", rows)
    # The coins on the left and the dying wardens come to rest.
    session.wait_rest(still=2.0)
    if args.shot:
        os.makedirs(os.path.dirname(os.path.abspath(args.shot)), exist_ok=True)
        session.run(["import", "-silent", "-window", session.window, args.shot])
    quit_game(session)


def main():
    parser = orbe2e.arguments(__doc__)
    parser.add_argument("--shot", help="where to write the PNG")
    return run_in_tree(scenario, orbe2e.parse(parser))


if __name__ == "__main__":
    sys.exit(main())
