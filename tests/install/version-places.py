#!/usr/bin/python3
"""version-places.py OLD.png NEW.png: two start screens of the game, of two versions in one
language, differ where the version stands (under the logo, and in the line at the bottom) and are
the same where both games draw alike: the logo, the buttons, the lists and their frames, the
captions before the goal and the score, the score 0 and the sky. (What remains of the goal is
chosen at random, so it is not compared.) Says what it found and exits with 1 when that fails.
"""
import sys

import numpy as np
from PIL import Image

# Places on the 640 x 480 screen: x, y, width, height.
VERSION_PLACES = {
    "the version under the logo": (592, 88, 41, 17),
    "the line at the bottom": (24, 448, 585, 17),
}
SAME_PLACES = {
    "the logo": (504, 8, 126, 78),
    "New Game": (512, 112, 113, 25),
    "Exit": (512, 144, 113, 25),
    "the Levels frame and list": (512, 200, 113, 73),
    "the Skill frame and list": (512, 280, 113, 73),
    "Continue": (183, 183, 113, 25),
    "the caption before the goal": (96, 400, 57, 17),
    "the caption before the score": (464, 400, 41, 17),
    "the score": (512, 400, 121, 17),
    "the sky": (7, 7, 487, 150),
}


def changed(old, new, place):
    x, y, w, h = place
    return int(np.any(old[y:y + h, x:x + w] != new[y:y + h, x:x + w], axis=2).sum())


def main():
    old, new = (np.asarray(Image.open(path).convert("RGB")) for path in sys.argv[1:3])
    problems = []
    for what, place in VERSION_PLACES.items():
        count = changed(old, new, place)
        if count == 0:
            problems.append("%s is the same in both" % what)
    for what, place in SAME_PLACES.items():
        count = changed(old, new, place)
        if count:
            problems.append("%s differs in %d pixels" % (what, count))
    for problem in problems:
        print("version places: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
