"""Start the real program, check its main window, and end it through File > Exit."""
from harness import Program, check, main

MENU_BAR_RANGE = range(15, 45)


def test(xserver, built_program):
    program = Program(xserver, built_program,
                      ini_bytes=b"[Sleevit]\r\nCoverTyp1=Mini\r\nCoverHeight1=45\r\n")
    try:
        window = program.start()
        _, _, width, height = xserver.geometry(window)
        # The client area is 6840 x 7785 twips at 15 twips a pixel; the menu bar sits above it.
        check(width == 456, f"main window is {width} pixels wide, not 456")
        check(height - 519 in MENU_BAR_RANGE, f"main window is {height} pixels high")

        xserver.keys(window, "alt+f")
        xserver.keys(window, "x")
        code = program.wait_for_exit()
        check(code == 0, f"program ended with {code}: {program.output()}")
    finally:
        program.stop()


if __name__ == "__main__":
    main(test)
