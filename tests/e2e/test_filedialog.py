"""The shared file dialog reopened again and again, alternating slots: each time a full path typed
into the name box replaces the remembered name, and the slot shows the chosen picture."""
import os
import shutil
import subprocess
import tempfile
import time

from harness import Program, Screen, check, main

CLIENT_HEIGHT = 519
PREVIEW_CENTRE = {"A": (16 + 90, 16 + 90), "B": (16 + 90, 240 + 90)}  # Image1, Image2
TITLE = {"A": "Open", "B": "\u00d6ppna"}
COLOURS = {"red": "#ff0000", "green": "#00ff00", "blue": "#0000ff", "yellow": "#ffff00"}


def colour_name(rgb):
    r, g, b = (c > 128 for c in rgb)
    return {(True, False, False): "red", (False, True, False): "green",
            (False, False, True): "blue", (True, True, False): "yellow"}.get((r, g, b), str(rgb))


def test(xserver, built_program):
    pictures = tempfile.mkdtemp(prefix="sleevit-pictures-")
    program = Program(xserver, built_program, extra_env={"HOME": pictures})
    try:
        paths = {}
        for name, colour in COLOURS.items():
            # Different formats and a mixed-case name, all read by the same loader.
            suffix = {"red": "jpg", "green": "Gif", "blue": "BMP", "yellow": "jpg"}[name]
            paths[name] = os.path.join(pictures, f"{name}.{suffix}")
            subprocess.run(["convert", "-size", "40x40", f"xc:{colour}", paths[name]],
                           check=True, timeout=60)
        window = program.start()
        _, _, _, height = xserver.geometry(window)
        menu_bar = height - CLIENT_HEIGHT
        left, top, _, _ = xserver.geometry(window)

        # Eight openings, slots alternating; the colours go round so that every opening offers a
        # remembered name of another picture.
        order = ["red", "green", "blue", "yellow", "green", "red", "yellow", "blue"]
        for opening, colour in enumerate(order):
            slot = "A" if opening % 2 == 0 else "B"
            x, y = PREVIEW_CENTRE[slot]
            xserver.click(window, x, menu_bar + y)
            dialog = xserver.wait_for_window(TITLE[slot])
            time.sleep(0.3)
            xserver.type_text(dialog, paths[colour])
            xserver.keys(dialog, "Return")
            try:
                xserver.wait_for_no_window(TITLE[slot], timeout=5)
            except AssertionError:
                shot = os.path.join(tempfile.gettempdir(), f"sleevit-filedialog-{opening}.png")
                xserver.screenshot(shot)
                raise AssertionError(f"opening {opening + 1} ({slot}): the dialog did not take "
                                     f"{paths[colour]} (screen in {shot})") from None
            time.sleep(0.4)
            shown = Screen(xserver).pixel(left + x, top + menu_bar + y)
            check(colour_name(shown) == colour,
                  f"opening {opening + 1}: slot {slot} shows {colour_name(shown)}, not {colour}")
        check(program.process.poll() is None, f"the program ended: {program.output()}")
    finally:
        program.stop()
        shutil.rmtree(pictures, ignore_errors=True)


if __name__ == "__main__":
    main(test)
