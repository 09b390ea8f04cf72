"""The file dialog's preview pane in the real program: the picture named in the name box, and then
the one highlighted with the arrow keys, shows beside the list; a file that does not decode shows
nothing and brings no message; Cancel still chooses nothing."""
import os
import shutil
import subprocess
import tempfile
import time

from harness import Program, Screen, check, main
from test_filedialog import CLIENT_HEIGHT, PREVIEW_CENTRE, TITLE, colour_name

# At least this many pixels of a colour in the dialog: the pane shows that picture.
SHOWN = 5000


def colour_counts(xserver, dialog):
    """How many pixels of the dialog are pure red and pure green."""
    left, top, width, height = xserver.geometry(dialog)
    screen = Screen(xserver)
    counts = {"red": 0, "green": 0}
    for y in range(top, top + height, 2):
        for x in range(left, left + width, 2):
            r, g, b = screen.pixel(x, y)
            if r > 200 and g < 60 and b < 60:
                counts["red"] += 4
            elif g > 200 and r < 60 and b < 60:
                counts["green"] += 4
    return counts


def wait_for_preview(xserver, dialog, colour, timeout=15):
    """Waits until the dialog shows a picture of colour (None: no picture) and no other."""
    deadline = time.monotonic() + timeout
    while True:
        counts = colour_counts(xserver, dialog)
        shown = [name for name, count in counts.items() if count >= SHOWN]
        if shown == ([colour] if colour else []):
            return
        if time.monotonic() > deadline:
            shot = os.path.join(tempfile.gettempdir(), "sleevit-filepreview.png")
            xserver.screenshot(shot)
            raise AssertionError(f"the preview shows {counts}, not {colour} (screen in {shot})")
        time.sleep(0.2)


def test(xserver, built_program):
    pictures = tempfile.mkdtemp(prefix="sleevit-pictures-")
    program = Program(xserver, built_program, extra_env={"HOME": pictures})
    try:
        paths = {}
        for name, colour, size in (("red.jpg", "#ff0000", "1200x800"),
                                   ("green.gif", "#00ff00", "300x900")):
            paths[name] = os.path.join(pictures, name)
            subprocess.run(["convert", "-size", size, f"xc:{colour}", paths[name]], check=True,
                           timeout=60)
        paths["broken.jpg"] = os.path.join(pictures, "broken.jpg")
        with open(paths["broken.jpg"], "wb") as data:
            data.write(b"\xff\xd8\xff\xe0 not really a picture")

        window = program.start()
        left, top, _, height = xserver.geometry(window)
        x, y = PREVIEW_CENTRE["A"]
        xserver.click(window, x, height - CLIENT_HEIGHT + y)
        dialog = xserver.wait_for_window(TITLE["A"])
        time.sleep(0.3)
        wait_for_preview(xserver, dialog, None)

        # Names typed in the name box.
        for name, colour in (("red.jpg", "red"), ("green.gif", "green"), ("broken.jpg", None)):
            xserver.keys(dialog, "ctrl+a")
            xserver.type_text(dialog, paths[name])
            wait_for_preview(xserver, dialog, colour)

        # Into the folder, then through the files of the designed filter with the arrow keys:
        # broken, green, red.
        xserver.keys(dialog, "ctrl+a")
        xserver.type_text(dialog, pictures + "/")
        xserver.keys(dialog, "Return", "shift+Tab", "Home")
        wait_for_preview(xserver, dialog, None)
        for colour in ("green", "red"):
            xserver.keys(dialog, "Down")
            wait_for_preview(xserver, dialog, colour)
        xserver.keys(dialog, "Up")
        wait_for_preview(xserver, dialog, "green")

        xserver.keys(dialog, "Escape")
        xserver.wait_for_no_window(TITLE["A"])
        check(program.process.poll() is None, f"the program ended: {program.output()}")
        slot_a = colour_name(Screen(xserver).pixel(left + x, top + height - CLIENT_HEIGHT + y))
        check(slot_a not in ("red", "green"), f"slot A shows {slot_a} after Cancel")
        for title in ("Sleevit", "Information"):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                   env=xserver.env, capture_output=True, text=True)
            check(not found.stdout.split(), f"a message {title!r} was shown")
    finally:
        program.stop()
        shutil.rmtree(pictures, ignore_errors=True)


if __name__ == "__main__":
    main(test)
