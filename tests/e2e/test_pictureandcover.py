"""Choose slot A's picture in the real file dialog and pick a cover type with the keyboard, under
an English and a Swedish locale."""
import os
import shutil
import subprocess
import tempfile
import time

from harness import Program, Screen, check, main

CLIENT_HEIGHT = 519
IMAGE1 = (16, 16)          # Image1's top-left corner in the client area, 240 twips
LAYOUT_PREVIEW = 181       # 2715 twips
CD_PREVIEW = 177           # 11,8 cm at 225 twips a cm, 15 twips a pixel
CBO_LEFT_TEXT = (290, 26)  # inside cboLeft's text in the client area, left of its arrow


def red(rgb):
    return rgb[0] > 180 and rgb[1] < 80 and rgb[2] < 80


def blue(rgb):
    return rgb[2] > 180 and rgb[0] < 80 and rgb[1] < 80


def make_picture(folder):
    """A JPEG with a mixed-case name: red left half, blue right half."""
    path = os.path.join(folder, "Holiday.Jpg")
    subprocess.run(["convert", "-size", "32x64", "xc:red", "-size", "32x64", "xc:blue",
                    "+append", "-quality", "95", path], check=True, timeout=60)
    return path


def scenario(xserver, built_program, locale):
    pictures = tempfile.mkdtemp(prefix="sleevit-pictures-")
    program = Program(xserver, built_program,
                      extra_env={"LANG": locale, "LC_ALL": locale, "LANGUAGE": ""})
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
        time.sleep(0.5)

        screen = Screen(xserver)
        check(red(preview_pixel(screen, 20, 90)), f"slot A does not show the picture's red half "
              f"({preview_pixel(screen, 20, 90)}) under {locale}")
        # Stretched to the layout's 181 pixels square.
        edge = LAYOUT_PREVIEW - 2
        check(blue(preview_pixel(screen, edge, edge)), f"the picture does not fill the layout's "
              f"preview ({preview_pixel(screen, edge, edge)}) under {locale}")

        # Pick "Sleevit CD", the fourth entry, from the opened list with the keyboard; the list
        # opens on the first entry.
        xserver.click(window, CBO_LEFT_TEXT[0], menu_bar + CBO_LEFT_TEXT[1])
        xserver.keys(window, "alt+Down")
        xserver.keys(window, "Down", "Down", "Down", "Return")
        time.sleep(0.5)

        screen = Screen(xserver)
        inside = CD_PREVIEW - 3
        outside = CD_PREVIEW + 1  # still inside the layout's preview
        check(blue(preview_pixel(screen, inside, inside)),
              f"the preview is not {CD_PREVIEW} pixels square under {locale}")
        check(not blue(preview_pixel(screen, outside, 90)),
              f"the preview is wider than {CD_PREVIEW} pixels under {locale}")
        check(not blue(preview_pixel(screen, 90, outside)),
              f"the preview is higher than {CD_PREVIEW} pixels under {locale}")
        check(program.process.poll() is None, f"the program ended: {program.output()}")
    finally:
        program.stop()
        shutil.rmtree(pictures, ignore_errors=True)


def test(xserver, built_program):
    for locale in ("en_US.UTF-8", "sv_SE.UTF-8"):
        scenario(xserver, built_program, locale)


if __name__ == "__main__":
    main(test)
