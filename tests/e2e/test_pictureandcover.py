"""Choose slot A's picture in the real file dialog, pick a cover type with the keyboard and print
slot A into a private CUPS queue, under an English and a Swedish locale."""
import os
import subprocess

from harness import PrintingHome, Program, Screen, check, main, wait_until
from test_print import LEFT_PRINT, click_in_client, print_page

CLIENT_HEIGHT = 519
IMAGE1 = (16, 16)          # Image1's top-left corner in the client area, 240 twips
LAYOUT_PREVIEW = 181       # 2715 twips
CD_PREVIEW = 177           # 11,8 cm at 225 twips a cm, 15 twips a pixel
CBO_LEFT_TEXT = (290, 26)  # inside cboLeft's text in the client area, left of its arrow


def red(rgb):
    return rgb[0] > rgb[1] + 50 and rgb[0] > rgb[2] + 50


def blue(rgb):
    return rgb[2] > rgb[0] + 50 and rgb[2] > rgb[1] + 50


def make_picture(folder):
    """A JPEG with a mixed-case name: light red left half, light blue right half, light enough for
    the printed circle to show on it."""
    path = os.path.join(folder, "Holiday.Jpg")
    subprocess.run(["convert", "-size", "32x64", "xc:#ffa0a0", "-size", "32x64", "xc:#a0a0ff",
                    "+append", "-quality", "95", path], check=True, timeout=60)
    return path


def check_cd_on_page(page, locale):
    """An 11,8 cm square picture at (4 cm, 1 cm) with its inscribed circle and no frame."""
    left, top = page.px(4), page.px(1)
    right, bottom = page.px(4 + 11.8), page.px(1 + 11.8)
    mm = page.px(0.1)
    # Picture up to each edge, paper beyond it, a tenth of the way along the side, clear of the
    # circle; no frame line just outside.
    along_x, along_y = left + (right - left) // 10, top + (bottom - top) // 10
    for side, inside, outside in (
            ("left", (left + mm, along_y), [(left - d, along_y) for d in range(1, mm + 1)]),
            ("right", (right - mm, along_y), [(right + d, along_y) for d in range(1, mm + 1)]),
            ("top", (along_x, top + mm), [(along_x, top - d) for d in range(1, mm + 1)]),
            ("bottom", (along_x, bottom - mm), [(along_x, bottom + d) for d in range(1, mm + 1)])):
        check(page.grey(*inside) < 235,
              f"{locale}: no picture 1 mm inside the {side} edge (grey {page.grey(*inside)})")
        darkest = min(page.grey(x, y) for x, y in outside)
        check(darkest > 235, f"{locale}: ink within 1 mm outside the {side} edge (grey {darkest})")
    # The circle crosses the diagonal at 0.707 of the radius from the centre.
    cx, cy, r = (left + right) / 2, (top + bottom) / 2, (right - left) / 2
    x, y = round(cx - r * 0.7071), round(cy - r * 0.7071)
    darkest = min(page.grey(x + dx, y + dy) for dx in range(-3, 4) for dy in range(-3, 4))
    check(darkest < 100, f"{locale}: no circle line on the picture (darkest grey {darkest})")


def print_slot_a(xserver, window, cups):
    return print_page(xserver, window, LEFT_PRINT, cups)


def scenario(xserver, built_program, locale):
    # The pictures lie in the home folder of the test's own.
    printing = PrintingHome(prefix="sleevit-pictures-")
    cups = printing.cups
    pictures = printing.home
    program = Program(xserver, built_program,
                      extra_env={"LANG": locale, "LC_ALL": locale, "LANGUAGE": "",
                                 **printing.env()})
    try:
        picture = make_picture(pictures)
        window = program.start()
        left, top, _, height = xserver.geometry(window)
        menu_bar = height - CLIENT_HEIGHT
        image1 = (left + IMAGE1[0], top + menu_bar + IMAGE1[1])

        def preview_pixel(screen, dx, dy):
            return screen.pixel(image1[0] + dx, image1[1] + dy)

        # Click slot A's picture; in the dialog go to the folder, then choose the file by name.
        xserver.click(window, image1[0] - left + LAYOUT_PREVIEW // 2,
                      image1[1] - top + LAYOUT_PREVIEW // 2)
        dialog = xserver.wait_for_window("Open")
        xserver.type_text(dialog, pictures + "/")
        xserver.keys(dialog, "Return")
        xserver.type_text(dialog, os.path.basename(picture))
        xserver.keys(dialog, "Return")
        xserver.wait_for_no_window("Open")

        wait_until(lambda: preview_pixel(Screen(xserver), 20, 90), red,
                   f"slot A does not show the picture's red half under {locale}")
        screen = Screen(xserver)
        # Stretched to the layout's 181 pixels square.
        edge = LAYOUT_PREVIEW - 2
        check(blue(preview_pixel(screen, edge, edge)), f"the picture does not fill the layout's "
              f"preview ({preview_pixel(screen, edge, edge)}) under {locale}")

        # Pick "Sleevit CD", the fourth entry, from the opened list with the keyboard; the list
        # opens on the first entry.
        xserver.click(window, CBO_LEFT_TEXT[0], menu_bar + CBO_LEFT_TEXT[1])
        xserver.keys(window, "alt+Down")
        xserver.keys(window, "Down", "Down", "Down", "Return")

        inside = CD_PREVIEW - 3
        outside = CD_PREVIEW + 1  # still inside the layout's preview
        # The preview shrinks from the layout's size to the CD's.
        screen = wait_until(lambda: Screen(xserver),
                            lambda shown: not blue(preview_pixel(shown, outside, 90)),
                            f"the preview is wider than {CD_PREVIEW} pixels under {locale}")
        check(blue(preview_pixel(screen, inside, inside)),
              f"the preview is not {CD_PREVIEW} pixels square under {locale}")
        check(not blue(preview_pixel(screen, outside, 90)),
              f"the preview is wider than {CD_PREVIEW} pixels under {locale}")
        check(not blue(preview_pixel(screen, 90, outside)),
              f"the preview is higher than {CD_PREVIEW} pixels under {locale}")

        page = print_slot_a(xserver, window, cups)
        check(page.pages == 1, f"{page.pages} pages printed, not 1")
        check_cd_on_page(page, locale)
        check(program.process.poll() is None, f"the program ended: {program.output()}")
    finally:
        program.stop()
        printing.stop()


def test(xserver, built_program):
    for locale in ("en_US.UTF-8", "sv_SE.UTF-8"):
        scenario(xserver, built_program, locale)


if __name__ == "__main__":
    main(test)
