#!/usr/bin/python3
"""Looks at the game's 640 x 480 screen on an X server, for the tests of the installed game.

  screen.py start DISPLAY OUT.png SECONDS    waits until the sky fills the playfield, the
                                             captions are drawn and two looks in a row see the
                                             same screen; saves the screen
  screen.py frames DISPLAY OUT.png SECONDS   waits until the playfield changes between two looks
                                             (objects falling); saves the last screen

Each waits at most SECONDS and then says what it did not see, with exit status 1.
"""
import sys
import time

import numpy as np
from PIL import ImageGrab

# Places on the 640 x 480 game screen: the playfield's top-left part (away from Continue), the
# captions "Remains:", "Score:" and Continue's, and the whole playfield.
SKY = (20, 20, 170, 170)
CAPTIONS = {"Remains:": (96, 400, 153, 417), "Score:": (464, 400, 505, 417), "Continue": (183, 183, 296, 208)}
PLAYFIELD = (7, 7, 494, 379)


def grab(display):
    image = ImageGrab.grab(xdisplay=display).convert("RGB")
    return image, np.asarray(image).astype(int)


def part(pixels, box):
    x0, y0, x1, y1 = box
    return pixels[y0:y1, x0:x1].reshape(-1, 3)


def start_problems(pixels):
    problems = []
    if pixels.shape[:2] != (480, 640):
        return ["the screen is %d x %d, not the game's 640 x 480" % (pixels.shape[1], pixels.shape[0])]
    r, g, b = np.median(part(pixels, SKY), axis=0)
    # The sky picture is a light blue with white clouds; cyan, grey or black are not it.
    if not (b > 215 and b - r > 45 and 170 < g < b and r > 90):
        problems.append("the playfield's top left is (%d, %d, %d), not the sky" % (r, g, b))
    for caption, box in CAPTIONS.items():
        brightness = part(pixels, box).sum(axis=1)
        dark, light = int((brightness < 300).sum()), int((brightness > 450).sum())
        # A caption's letters are a few dozen dark pixels on a ground of mostly light ones.
        if dark < 20 or light < brightness.size // 2:
            problems.append("no caption where %s stands (%d dark, %d light pixels)" % (caption, dark, light))
    return problems


def changed_pixels(first, second):
    return int((np.abs(part(first, PLAYFIELD) - part(second, PLAYFIELD)).sum(axis=1) > 60).sum())


def main():
    what, display, out, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    deadline = time.monotonic() + seconds
    previous = None
    while True:
        image, pixels = grab(display)
        if what == "start":
            problems = start_problems(pixels)
            # Nothing moves on the start screen: a change between two looks is drawing not done.
            if not problems and (previous is None or not np.array_equal(previous, pixels)):
                problems = ["the start screen was still being drawn"]
            previous = pixels
        else:
            moved = changed_pixels(previous, pixels) if previous is not None else 0
            problems = [] if moved >= 50 else ["the playfield did not change (%d pixels)" % moved]
            previous = pixels
        if not problems or time.monotonic() > deadline:
            image.save(out)
            for problem in problems:
                print("screen: " + problem)
            return 1 if problems else 0
        time.sleep(0.25)


if __name__ == "__main__":
    sys.exit(main())
