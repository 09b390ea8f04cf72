"""Make a misaligned printer print true, the way a user would. The private CUPS daemon's
misaligned queue, the default here, moves and shrinks every page by a known amount. Slot A's front
insert printed through it lands off by that amount. The test sheet is printed from File > Printer
Calibration..., its marks are measured on the page as a ruler would, and the numbers are typed
into the window and saved; slot A then lands within 0.1 mm of where it belongs. Esc closes the
window, reopening it shows the saved values, and the cover types' section is untouched."""
import os
import subprocess
import time

from harness import check, main, printing_program
from private_cups import MISALIGNED_QUEUE, OFFSET_X_MM, OFFSET_Y_MM, SCALE
from test_print import LEFT_PRINT, click_in_client, collected_page
from test_preferences import section_entries

DPI = 1200
TOLERANCE_MM = 0.1
# The test sheet's marks, in mm from the paper's left and top edges.
LINE_A, LINE_B, SQUARE_LEFT, SQUARE_TOP, SQUARE_SIDE = 20, 20, 60, 60, 100
TWIPS_PER_MM = 1440 / 25.4


def strip(pdf, across_x, nominal_mm, along_mm, half_span_mm):
    """Darkness (0 white to 1 black) of each pixel of a strip 9 pixels thick, from nominal -
    half_span to nominal + half_span mm: across x at the row along_mm, or across y at the column
    along_mm."""
    start = round((nominal_mm - half_span_mm) / 25.4 * DPI)
    length = round(2 * half_span_mm / 25.4 * DPI)
    side = round(along_mm / 25.4 * DPI) - 4
    x, y, w, h = (start, side, length, 9) if across_x else (side, start, 9, length)
    data = subprocess.run(["pdftoppm", "-gray", "-r", str(DPI), "-x", str(x), "-y", str(y),
                           "-W", str(w), "-H", str(h), "-singlefile", pdf],
                          capture_output=True, check=True).stdout
    _magic, width, _height, _maximum, pixels = data.split(maxsplit=4)
    width = int(width)
    values = []
    for i in range(length):
        grey = [pixels[(j * width + i) if across_x else (i * width + j)] for j in range(9)]
        values.append(sum(1 - g / 255 for g in grey) / 9)
    return start, values


def line_centre(pdf, across_x, nominal_mm, along_mm):
    """Where a ruler finds the centre of the one thin line crossing near nominal_mm, in mm. The
    ruler moves along the line in tenths of a millimetre until nothing else crosses it."""
    for step in range(10):
        start, values = strip(pdf, across_x, nominal_mm, along_mm + step / 10, 3)
        dark = [v if v > 0.03 else 0 for v in values]
        runs = sum(1 for i in range(1, len(dark)) if dark[i] and not dark[i - 1])
        if dark[0] or dark[-1] or runs != 1:
            continue
        centre = sum((i + 0.5) * v for i, v in enumerate(dark)) / sum(dark)
        return (start + centre) / DPI * 25.4
    raise AssertionError(f"no line found near {nominal_mm} mm")


def outer_edge(pdf, across_x, from_outside_mm, along_mm, inwards):
    """The outer edge of the frame, in mm: where the darkness first reaches one half, coming from
    outside the picture."""
    start, values = strip(pdf, across_x, from_outside_mm, along_mm, 3)
    order = range(len(values)) if inwards > 0 else range(len(values) - 1, -1, -1)
    previous = None
    for i in order:
        if values[i] >= 0.5 and previous is not None:
            fraction = (0.5 - values[previous]) / (values[i] - values[previous])
            position = previous + 0.5 + fraction * (i - previous)
            return (start + position) / DPI * 25.4
        previous = i
    raise AssertionError(f"no frame near {from_outside_mm} mm")


def check_front_insert(pdf, land_x, land_y, what):
    """Slot A's frame (4 cm, 1 cm, 12 cm square, 5 twips outside the picture, 10 twips wide):
    each outer edge within the tolerance of where land_x and land_y put it."""
    left, top = (4 * 567 - 10) / TWIPS_PER_MM, (567 - 10) / TWIPS_PER_MM
    right, bottom = (16 * 567 + 10) / TWIPS_PER_MM, (13 * 567 + 10) / TWIPS_PER_MM
    row, column = land_y(70), land_x(100)
    errors = []
    for name, across_x, meant, along, inwards in (
            ("left", True, left, row, 1), ("right", True, right, row, -1),
            ("top", False, top, column, 1), ("bottom", False, bottom, column, -1)):
        expected = (land_x if across_x else land_y)(meant)
        found = outer_edge(pdf, across_x, expected, along, inwards)
        errors.append(f"{name} {found - expected:+.3f}")
        check(abs(found - expected) <= TOLERANCE_MM,
              f"{what}: the frame's {name} edge is at {found:.3f} mm, not {expected:.3f} mm")
    print(f"{what}, frame edge errors (mm): {', '.join(errors)}")


def saved_calibrations(program, timeout=10):
    """The entries of [Printers], once the program has written one (a busy machine may take a
    moment over the key press)."""
    deadline = time.monotonic() + timeout
    while True:
        with open(program.ini_path, "rb") as ini:
            entries = section_entries(ini.read(), "Printers")
        if entries or time.monotonic() > deadline:
            return entries
        time.sleep(0.2)


def clear_page(cups):
    """Removes the misaligned queue's last page, so the next one is not mistaken for it."""
    if os.path.exists(cups.misaligned_page):
        os.remove(cups.misaligned_page)


def print_slot_a(xserver, window, cups):
    clear_page(cups)
    click_in_client(xserver, window, LEFT_PRINT)
    dialog = xserver.wait_for_window("Print")
    xserver.keys(dialog, "Return")
    xserver.wait_for_no_window("Print")
    return collected_page(cups, misaligned=True)


def test(xserver, built_program):
    with printing_program(xserver, built_program, ini_bytes=b"[Sleevit]\r\nCoverTyp1=Mine\r\n",
                          extra_env={"LC_ALL": "C"}) as (program, cups):
        subprocess.run(["lpadmin", "-d", MISALIGNED_QUEUE], env=cups.env, check=True)
        window = program.start()

        # Uncalibrated, the page lands off by the queue's known amount.
        page = print_slot_a(xserver, window, cups)
        check_front_insert(page.path, lambda mm: mm * SCALE + OFFSET_X_MM,
                           lambda mm: mm * SCALE + OFFSET_Y_MM, "uncalibrated")

        xserver.keys(window, "alt+f", "c")
        calibration = xserver.wait_for_window("Printer Calibration")
        clear_page(cups)
        xserver.keys(calibration, "alt+t")
        dialog = xserver.wait_for_window("Print")
        xserver.keys(dialog, "Return")
        sheet = collected_page(cups, misaligned=True).path
        middle, centre = SQUARE_TOP + SQUARE_SIDE / 2, SQUARE_LEFT + SQUARE_SIDE / 2
        measured = {
            "alt+a": line_centre(sheet, True, LINE_A, 150),
            "alt+b": line_centre(sheet, False, LINE_B, 100),
            "alt+w": line_centre(sheet, True, SQUARE_LEFT + SQUARE_SIDE, middle)
                     - line_centre(sheet, True, SQUARE_LEFT, middle),
            "alt+h": line_centre(sheet, False, SQUARE_TOP + SQUARE_SIDE, centre)
                     - line_centre(sheet, False, SQUARE_TOP, centre),
        }
        print("measured (mm): " + ", ".join(f"{key[-1]} {mm:.3f}" for key, mm in measured.items()))
        calibration = xserver.wait_for_window("Printer Calibration")
        for key, mm in measured.items():
            xserver.keys(calibration, key)
            xserver.type_text(calibration, f"{mm:.2f}".replace(".", ","))
        xserver.keys(calibration, "alt+s")
        entries = saved_calibrations(program)
        check(len(entries) == 1 and entries[0].startswith(MISALIGNED_QUEUE + "="),
              f"saved {entries}")
        check(section_entries(open(program.ini_path, "rb").read()) == ["CoverTyp1=Mine"],
              "the cover types' section changed")
        xserver.keys(calibration, "Escape")
        xserver.wait_for_no_window("Printer Calibration")

        xserver.keys(window, "alt+f", "c")
        calibration = xserver.wait_for_window("Printer Calibration")
        xserver.keys(calibration, "alt+l")
        shown = xserver.copied_text(calibration)
        typed = round(measured["alt+h"], 2)
        check(shown == f"{typed:.3f}", f"the Y scale reads {shown!r} after reopening, not {typed}")
        xserver.keys(calibration, "Escape")
        xserver.wait_for_no_window("Printer Calibration")

        # Calibrated, it lands where it belongs.
        page = print_slot_a(xserver, window, cups)
        check_front_insert(page.path, lambda mm: mm, lambda mm: mm, "calibrated")


if __name__ == "__main__":
    main(test)
