"""Read the real program's windows through AT-SPI, as a screen reader does: every control of the
main window and of Preferences has a name that says what it is, the cover type lists included, and
so has the file dialog's preview pane."""
from harness import MAIN_TITLE, AccessibilityBus, Program, check, main
from test_filedialog import CLIENT_HEIGHT, PREVIEW_CENTRE, TITLE

PREVIEW_PANE = "Preview of the highlighted picture"

MAIN_WINDOW = [("push button", "Print (A+B)"), ("filler", "Open www.sleevit.example")]
for slot, letter in (("slot A", "A"), ("slot B", "B")):
    MAIN_WINDOW += [
        ("filler", f"Picture of {slot}, click to choose a picture"),
        # The list, and the text field inside it, by what they hold, not by their text.
        ("combo box", f"Cover type of {slot}"),
        ("text", f"Cover type of {slot}"),
        ("text", f"Height of {slot} (cm)"),
        ("text", f"Width of {slot} (cm)"),
        ("text", f"X position of {slot} (cm)"),
        ("text", f"Y position of {slot} (cm)"),
        ("check box", f"Frame around {slot}"),
        ("check box", f"Circle on {slot}"),
        ("push button", f"Print ({letter})"),
    ]

PREFERENCES = [("push button", "Save"), ("push button", "Cancel")]
for n in range(1, 6):
    PREFERENCES += [("text", f"User cover type {n} {column}")
                    for column in ("name", "height (cm)", "width (cm)", "X in slot A (cm)",
                                   "Y in slot A (cm)", "X in slot B (cm)", "Y in slot B (cm)")]
    PREFERENCES += [("check box", f"User cover type {n} {flag}") for flag in ("frame", "circle")]


def window_named(windows, title):
    found = [window for window in windows if window["title"] == title]
    check(found, f"no window {title!r} on the accessibility bus: {[w['title'] for w in windows]}")
    return [tuple(child) for child in found[0]["children"]]


def check_names(children, expected, title):
    missing = [entry for entry in expected if entry not in children]
    check(not missing, f"{title}: not announced as expected: {missing}")


def test(xserver, built_program):
    bus = AccessibilityBus()
    program = Program(xserver, built_program, ini_bytes=b"[Sleevit]\r\nCoverTyp1=Mini\r\n",
                      extra_env=bus.env())
    try:
        window = program.start()
        children = window_named(bus.windows(xserver), MAIN_TITLE)
        check_names(children, MAIN_WINDOW, MAIN_TITLE)
        lists = [name for role, name in children if role == "combo box"]
        check(lists == ["Cover type of slot A", "Cover type of slot B"],
              f"the cover type lists are announced as {lists}")

        xserver.keys(window, "alt+f", "p")
        xserver.wait_for_window("Preferences")
        check_names(window_named(bus.windows(xserver), "Preferences"), PREFERENCES,
                    "Preferences")

        _, _, _, height = xserver.geometry(window)
        x, y = PREVIEW_CENTRE["A"]
        xserver.click(window, x, height - CLIENT_HEIGHT + y)
        xserver.wait_for_window(TITLE["A"])
        names = [name for _, name in window_named(bus.windows(xserver), TITLE["A"])]
        check(PREVIEW_PANE in names, f"the file dialog announces no {PREVIEW_PANE!r}: {names}")
    finally:
        program.stop()
        bus.stop()


if __name__ == "__main__":
    main(test)
