"""Numbers typed key by key into the real window's fields, and the mouse wheel turned over a cover
type list that does not have the keyboard focus, under an English and a Swedish locale."""
import time

from harness import Program, check, main

CLIENT_HEIGHT = 519
# Centres of slot A's controls in the client area.
HEIGHT = (332, 65)
WIDTH = (332, 89)
X = (420, 65)
Y = (420, 89)
CBO_LEFT_TEXT = (290, 26)


def scenario(xserver, built_program, locale):
    program = Program(xserver, built_program,
                      extra_env={"LANG": locale, "LC_ALL": locale, "LANGUAGE": ""})
    try:
        window = program.start()
        _, _, _, height = xserver.geometry(window)
        menu_bar = height - CLIENT_HEIGHT

        def click(control):
            xserver.click(window, control[0], menu_bar + control[1])

        def text_of(control):
            click(control)
            return xserver.copied_text(window)

        def typed(control, *keys):
            """Selects the field's text, then presses keys one at a time; the field keeps the focus."""
            click(control)
            xserver.keys(window, "ctrl+a", *keys)

        # Each row: the field, the keys after selecting its text, what it shows once left with Tab.
        for name, control, keys, expected in (
                ("minus 2 into X", X, ("minus", "2"), "-2"),
                ("comma 5 into Y", Y, ("comma", "5"), ",5"),
                ("minus comma 5 into X", X, ("minus", "comma", "5"), "-,5"),
                ("2 comma 5 into width", WIDTH, ("2", "comma", "5"), "2,5"),
                ("X 1, End, Backspace, 5", X, ("1", "End", "BackSpace", "5"), "5"),
                ("height emptied gets 12 when left", HEIGHT, ("BackSpace",), "12"),
                ("lone minus in Y gets 1 when left", Y, ("minus",), "1"),
                ("35 into width gives 30", WIDTH, ("3", "5"), "30")):
            typed(control, *keys)
            xserver.keys(window, "Tab")
            shown = text_of(control)
            check(shown == expected, f"{locale}, {name}: the field shows {shown!r}, not {expected!r}")

        # The wheel over slot A's list while the focus is in a field: nothing is picked, so the
        # height stays (the double front would make it 24) and the focus stays in the field.
        typed(HEIGHT, "7")
        xserver.xdotool("mousemove", "--window", window, str(CBO_LEFT_TEXT[0]),
                        str(menu_bar + CBO_LEFT_TEXT[1]))
        for _ in range(3):
            xserver.xdotool("click", "5")
            time.sleep(0.2)
        xserver.keys(window, "BackSpace", "8")
        shown = xserver.copied_text(window)
        check(shown == "8", f"{locale}: after the wheel the height field holds {shown!r}, not '8'")
        check(text_of(CBO_LEFT_TEXT) == "Sleevit Front",
              f"{locale}: the wheel changed slot A's cover type")
        check(program.process.poll() is None, f"the program ended: {program.output()}")
    finally:
        program.stop()


def test(xserver, built_program):
    for locale in ("en_US.UTF-8", "sv_SE.UTF-8"):
        scenario(xserver, built_program, locale)


if __name__ == "__main__":
    main(test)
