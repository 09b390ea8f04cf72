"""The picture fit through the real window: slot A's photo chosen in the file dialog, its fit
chosen from the context menu (right-click, then Shift+F10 from the keyboard), the filled photo
dragged and moved with the arrow keys in the Print Preview, printed into a private CUPS queue and
measured on the page; after a restart slot A still fills its slot, and the same photo chosen again
keeps its crop."""
import os
import subprocess
import time

from harness import Screen, check, main, printing_program, wait_until
from test_print import LEFT_PRINT, click_in_client, collected_page, print_page

CLIENT_HEIGHT = 519
IMAGE1 = (16, 16)  # Image1's top-left corner in the client area
BOX = 180          # a 12 cm slot at 225 twips a cm, 15 twips a pixel
MM = 1440 / 25.4   # twips


def make_photo(folder):
    """A 4:3 photo: 800 x 600 red, a centred 200-pixel blue square."""
    path = os.path.join(folder, "photo.png")
    subprocess.run(["convert", "-size", "800x600", "xc:#ff0000", "-fill", "#0000ff", "-draw",
                    "rectangle 300,200 499,399", path], check=True, timeout=60)
    return path


def is_blue(rgb):
    return rgb[2] > 180 and rgb[0] < 90 and rgb[1] < 90


def is_white(rgb):
    return min(rgb) > 230


def blue_run(screen, y, x_from, x_to):
    """(first, last) x of the blue pixels on row y between x_from and x_to, or None."""
    xs = [x for x in range(x_from, x_to) if is_blue(screen.pixel(x, y))]
    return (xs[0], xs[-1]) if xs else None


def square_on_page(page):
    """The blue square's left and right edge on the printed page along its middle row, in mm.
    In grey, blue prints darker (about 29) than red (about 76)."""
    y = page.px(7)  # 70 mm: the square's middle row for a slot at Y 1 cm
    dark = [x for x in range(page.px(4), page.px(16)) if page.grey(x, y) < 50]
    check(dark, "no blue square on the page")
    per_mm = page.px(1) / 10
    return dark[0] / per_mm, (dark[-1] + 1) / per_mm


def program_windows(xserver):
    """The ids of the program's mapped windows, its menus among them."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "sleevit"],
                           env=xserver.env, capture_output=True, text=True)
    return set(found.stdout.split())


def pick_from_menu(xserver, open_menu, downs):
    """Opens the context menu with open_menu() and picks the item `downs` steps down in it."""
    before = program_windows(xserver)
    open_menu()
    wait_until(lambda: program_windows(xserver) - before, bool, "no context menu opened")
    xserver.xdotool("key", "--delay", "80", *(["Down"] * downs), "Return")


def square_width(xserver, image1, middle, expected, what):
    """The blue square's run across slot A's middle row, once it is expected pixels wide."""
    return wait_until(lambda: blue_run(Screen(xserver), middle, image1[0], image1[0] + BOX),
                      lambda run: run and abs(run[1] - run[0] + 1 - expected) <= 2, what)


def choose_photo(xserver, window, image1, photo):
    left, top, _, _ = xserver.geometry(window)
    xserver.click(window, image1[0] - left + BOX // 2, image1[1] - top + BOX // 2)
    dialog = xserver.wait_for_window("Open")
    xserver.type_text(dialog, photo)
    xserver.keys(dialog, "Return")
    xserver.wait_for_no_window("Open")


def test(xserver, built_program):
    with printing_program(xserver, built_program) as (program, cups):
        photo = make_photo(program.folder)
        window = program.start()
        left, top, _, height = xserver.geometry(window)
        image1 = (left + IMAGE1[0], top + height - CLIENT_HEIGHT + IMAGE1[1])
        choose_photo(xserver, window, image1, photo)
        middle = image1[1] + BOX // 2

        # Stretched as designed: the square is a quarter of the box wide.
        square_width(xserver, image1, middle, BOX / 4, "stretched square")

        # Right-click, Fit: the square a quarter wide, white above and below the photo.
        pick_from_menu(xserver, lambda: xserver.xdotool(
            "mousemove", str(image1[0] + BOX // 2), str(middle), "click", "3"), 3)
        above = wait_until(lambda: Screen(xserver).pixel(image1[0] + BOX // 2, image1[1] + 5),
                           is_white, "fitted photo: no white above it")
        square_width(xserver, image1, middle, BOX / 4, "fitted square")

        # From the keyboard: the click left the focus on Image1; Tab to Image2 and back, then
        # Shift+F10, Fill: the square a third of the box wide.
        pick_from_menu(xserver, lambda: xserver.keys(window, "Tab", "shift+Tab", "shift+F10"), 2)
        square_width(xserver, image1, middle, BOX / 3, "filled square")
        check(not is_white(Screen(xserver).pixel(image1[0] + BOX // 2, image1[1] + 5)),
              f"filled photo: white above it, as in Fit ({above})")
        with open(program.ini_path, "rb") as ini:
            saved = ini.read()
        check(b"[Picture fit]" in saved and b"SlotA=Fill,0.5,0.5" in saved,
              f"the fit was not saved: {saved!r}")

        # The preview: drag the filled photo left by 30 pixels, then Right twice (2 mm).
        xserver.keys(window, "alt+f", "v")
        preview = xserver.wait_for_window("Print Preview")
        # It opens with the whole page fitted to the window; wait until it has been painted.
        p_left, p_top, p_width, p_height = xserver.geometry(preview)
        deadline = time.monotonic() + 10
        rows = []
        while not rows and time.monotonic() < deadline:
            screen = Screen(xserver)
            rows = [y for y in range(p_top, p_top + p_height, 2)
                    if blue_run(screen, y, p_left, p_left + p_width)]
        check(rows, "the preview shows no blue square")
        square_y = (rows[0] + rows[-1]) // 2
        before = blue_run(screen, square_y, p_left, p_left + p_width)
        pixels_per_mm = (before[1] - before[0] + 1) / 40  # the filled square is 40 mm
        start = ((before[0] + before[1]) // 2, square_y)
        xserver.xdotool("mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for step in range(1, 7):
            xserver.xdotool("mousemove", str(start[0] - 5 * step), str(start[1]))
            time.sleep(0.1)
        xserver.xdotool("mouseup", "1")
        after = wait_until(lambda: blue_run(Screen(xserver), square_y, p_left, p_left + p_width),
                           lambda run: run and abs((before[0] - run[0]) - 30) <= 2,
                           f"the square did not follow the mouse from {before}")
        xserver.xdotool("key", "--delay", "80", "Right", "Right")
        wait_until(lambda: blue_run(Screen(xserver), square_y, p_left, p_left + p_width),
                   lambda run: run and abs((run[0] - after[0]) - 2 * pixels_per_mm) <= 1.5,
                   f"two steps of 1 mm did not move the square right from {after}")
        moved_mm = -30 / pixels_per_mm + 2

        # Printed from the preview: the square 40 mm wide where the preview put it.
        xserver.keys(preview, "alt+p")
        dialog = xserver.wait_for_window("Print", other_than=preview)
        xserver.keys(dialog, "Return")
        page = collected_page(cups)
        square = square_on_page(page)
        cropped = square
        check(abs(square[1] - square[0] - 40) < 0.3, f"printed square {square} is not 40 mm wide")
        check(abs(square[0] - (80 + moved_mm)) < 1,
              f"printed square starts at {square[0]:.2f} mm, not {80 + moved_mm:.2f} mm")
        preview = xserver.wait_for_window("Print Preview")
        xserver.keys(preview, "Escape")
        xserver.wait_for_no_window("Print Preview")

        # Exit and start again: slot A still fills its slot, and the same photo keeps its crop.
        xserver.keys(window, "alt+f", "x")
        program.wait_for_exit()
        with open(program.ini_path, "rb") as ini:
            saved = ini.read()
        check(b"[Sleevit]" not in saved, f"the fit wrote the cover types' section: {saved!r}")
        os.remove(cups.page)
        window = program.start()
        choose_photo(xserver, window, image1, photo)
        square_width(xserver, image1, middle, BOX / 3, "after a restart")
        page = print_page(xserver, window, LEFT_PRINT, cups)
        square = square_on_page(page)
        check(abs(square[0] - cropped[0]) < 0.3 and abs(square[1] - cropped[1]) < 0.3,
              f"after a restart the square prints at {square} mm, not at {cropped} mm as cropped")
        check(program.process.poll() is None, f"the program ended: {program.output()}")


if __name__ == "__main__":
    main(test)
