"""Calibrate the default printer from the keyboard in File > Printer Calibration... with what a
ruler read on its test sheet, and print slot A: the page is drawn through the correction. Esc
closes the window, and reopening it shows the saved values."""
from harness import check, main, printing_program
from test_pictureandcover import print_slot_a
from test_preferences import section_entries

# What a ruler read on the sheet of a printer that prints 1.3 mm right, 0.8 mm high, at 99.5 %:
# line A at 20 mm lands at 21.2, line B at 20 mm at 19.1, the 100 mm square measures 99.5.
MEASURED = [("alt+a", "21,2"), ("alt+b", "19.1"), ("alt+w", "99,5"), ("alt+h", "99,5")]
SCALE = 0.995
OFFSET_X, OFFSET_Y = 1.3, -0.8


def dark_runs(page, row):
    """The x positions in mm where dark runs start along a pixel row."""
    starts, dark = [], False
    for x in range(page.width):
        now = page.grey(x, row) < 128
        if now and not dark:
            starts.append(x * 25.4 / 300)
        dark = now
    return starts


def drawn_at(mm_meant, offset):
    """Where the page draws a point meant at mm_meant, so the printer moves it back."""
    return (mm_meant - offset) / SCALE


def test(xserver, built_program):
    with printing_program(xserver, built_program, ini_bytes=b"[Sleevit]\r\nCoverTyp1=Mine\r\n",
                          extra_env={"LC_ALL": "C"}) as (program, cups):
        window = program.start()
        xserver.keys(window, "alt+f", "c")
        calibration = xserver.wait_for_window("Printer Calibration")
        for key, text in MEASURED:
            xserver.keys(calibration, key)
            xserver.type_text(calibration, text)
        xserver.keys(calibration, "alt+s")
        entries = section_entries(open(program.ini_path, "rb").read(), "Printers")
        check(entries == ["sleevit-test=1.3,-0.8,99.5,99.5"], f"saved {entries}")
        check(section_entries(open(program.ini_path, "rb").read()) == ["CoverTyp1=Mine"],
              "the cover types' section changed")
        xserver.keys(calibration, "Escape")
        xserver.wait_for_no_window("Printer Calibration")

        xserver.keys(window, "alt+f", "c")
        calibration = xserver.wait_for_window("Printer Calibration")
        xserver.keys(calibration, "alt+x")
        shown = xserver.copied_text(calibration)
        check(shown == "1.30", f"the X offset reads {shown!r} after reopening")
        xserver.keys(calibration, "Escape")
        xserver.wait_for_no_window("Printer Calibration")

        # The front insert's frame lies 5 twips outside its 4 cm left edge; the correction draws
        # it where this printer would move it back to 4 cm.
        page = print_slot_a(xserver, window, cups)
        row = round(drawn_at(10 + 60, OFFSET_Y) / 25.4 * 300)
        runs = dark_runs(page, row)
        expected = drawn_at(2258 / 1440 * 25.4, OFFSET_X)  # the frame's outer edge, 2258 twips
        check(runs and abs(runs[0] - expected) <= 0.15,
              f"the frame starts at {runs[:1]} mm, not {expected:.2f} mm")


if __name__ == "__main__":
    main(test)
