"""Under a Swedish desktop Qt's own dialogs speak Swedish, while the program's own texts stay as
designed: the file dialog of slot A is still titled "Open" and of slot B "Öppna", its Cancel
button reads "Avbryt", and the main window keeps its English captions. Read through AT-SPI."""
from harness import MAIN_TITLE, AccessibilityBus, Program, check, main

SWEDISH = {"LANG": "sv_SE.UTF-8", "LC_ALL": "sv_SE.UTF-8", "LANGUAGE": ""}
# A point inside each slot's preview picture, in the window below its menu bar.
PREVIEWS = {"Open": (100, 120), "\u00d6ppna": (100, 350)}


def buttons(bus, xserver, title):
    windows = [w for w in bus.windows(xserver) if w["title"] == title]
    check(windows, f"no window {title!r} on the accessibility bus")
    return [name for role, name in windows[0]["children"] if role == "push button"]


def test(xserver, built_program):
    bus = AccessibilityBus()
    program = Program(xserver, built_program, extra_env=dict(bus.env(), **SWEDISH))
    try:
        window = program.start()
        main_buttons = buttons(bus, xserver, MAIN_TITLE)
        check({"Print (A)", "Print (B)", "Print (A+B)"} <= set(main_buttons),
              f"the main window's buttons are {main_buttons}")

        for title, (x, y) in PREVIEWS.items():
            xserver.click(window, x, y)
            dialog = xserver.wait_for_window(title)
            dialog_buttons = buttons(bus, xserver, title)
            check("Avbryt" in dialog_buttons and "Cancel" not in dialog_buttons,
                  f"the file dialog {title!r} has the buttons {dialog_buttons}")
            xserver.keys(dialog, "Escape")
            xserver.wait_for_no_window(title)
    finally:
        program.stop()
        bus.stop()


if __name__ == "__main__":
    main(test)
