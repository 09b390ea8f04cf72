"""Print (A+B) through the real print dialog into a private CUPS queue, and check the page.

Cancel comes first: it must print nothing and show nothing. Then the dialog is confirmed with
the test queue, the printer's default, and the page that comes out of CUPS is read back. Last,
the queue disappears while the dialog is open: the user is told, and nothing prints.

That nothing was printed is read from the daemon's jobs once the program has answered a later
click: the program sends a job before it handles the next click.
"""
import os
import subprocess
import time

from harness import PrintingHome, Program, check, main
from private_cups import MISALIGNED_QUEUE, QUEUE

CLIENT_HEIGHT = 519  # the main window below its menu bar, in pixels
BOTH_PRINT = (344 + 48, 456 + 12)  # centre of "Print (A+B)" in the client area
LEFT_PRINT = (376 + 32, 112 + 12)  # centre of "Print (A)"
DPI = 300
TWIPS_PER_CM = 567


class Page:
    """A printed page rendered in grey at DPI dots per inch."""

    def __init__(self, pdf):
        self.path = pdf
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        self.pages = int(next(line.split()[1] for line in info.splitlines()
                              if line.startswith("Pages:")))
        data = subprocess.run(["pdftoppm", "-gray", "-r", str(DPI), "-singlefile", pdf],
                              capture_output=True, check=True).stdout
        magic, width, height, _maximum, self.pixels = data.split(maxsplit=4)
        check(magic == b"P5", "pdftoppm did not give a grey map")
        self.width, self.height = int(width), int(height)

    def px(self, cm):
        return round(cm * TWIPS_PER_CM / 1440 * DPI)

    def grey(self, x, y):
        return self.pixels[y * self.width + x]

    def mean(self, left, top, right, bottom):
        values = [self.grey(x, y) for y in range(top, bottom, 3) for x in range(left, right, 3)]
        return sum(values) / len(values)


def check_slot(page, name, x_cm, y_cm, size_cm):
    left, top = page.px(x_cm), page.px(y_cm)
    right, bottom = page.px(x_cm + size_cm), page.px(y_cm + size_cm)
    inset = page.px(0.3)
    inside = page.mean(left + inset, top + inset, right - inset, bottom - inset)
    check(100 < inside < 245, f"{name}: no picture where it belongs (mean grey {inside:.0f})")
    margin = page.px(0.1)
    for side, (x, y) in {"left": (left - margin, (top + bottom) // 2),
                         "right": (right + margin, (top + bottom) // 2),
                         "top": ((left + right) // 2, top - margin),
                         "bottom": ((left + right) // 2, bottom + margin)}.items():
        check(page.grey(x, y) > 245, f"{name}: ink 1 mm outside the {side} edge")
    # The frame lies 5 twips outside the picture: some pixel within one pixel of it is dark.
    frame_left = page.px(x_cm) - 1
    darkest = min(page.grey(frame_left + dx, (top + bottom) // 2) for dx in (-1, 0, 1))
    check(darkest < 128, f"{name}: no frame left of the picture (grey {darkest})")


def click_in_client(xserver, window, point):
    _, _, _, height = xserver.geometry(window)
    xserver.click(window, point[0], height - CLIENT_HEIGHT + point[1])


def print_page(xserver, window, button, cups):
    """Clicks a print button, confirms the print dialog and returns the page CUPS printed."""
    click_in_client(xserver, window, button)
    dialog = xserver.wait_for_window("Print")
    xserver.keys(dialog, "Return")
    xserver.wait_for_no_window("Print")
    return collected_page(cups)


def collected_page(cups, misaligned=False):
    """The page of the job just confirmed, once it has come out of CUPS: from the exact queue, or
    from the misaligned one."""
    path = cups.misaligned_page if misaligned else cups.page
    queue = MISALIGNED_QUEUE if misaligned else QUEUE
    deadline = time.monotonic() + 60
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.2)
    check(cups.wait_for_empty_queue(queue=queue), "the job did not leave the queue")
    check(os.path.exists(path), f"no page came out of CUPS: {cups.daemon_log()}")
    return Page(path)


def test(xserver, built_program):
    printing = PrintingHome()
    cups = printing.cups
    program = Program(xserver, built_program, extra_env=printing.env())
    try:
        window = program.start()

        click_in_client(xserver, window, LEFT_PRINT)
        dialog = xserver.wait_for_window("Print")
        xserver.keys(dialog, "Escape")
        xserver.wait_for_no_window("Print")

        page = print_page(xserver, window, BOTH_PRINT, cups)
        jobs = cups.jobs()
        check(len(jobs) == 1, f"Cancel sent a job: CUPS holds {jobs}")
        check(page.pages == 1, f"{page.pages} pages printed, not 1")
        check_slot(page, "slot A", 4, 1, 12)
        check_slot(page, "slot B", 4, 15, 12)
        check(program.process.poll() is None, "the program ended after printing")

        os.remove(cups.page)
        jobs_before = set(cups.jobs())
        click_in_client(xserver, window, LEFT_PRINT)
        dialog = xserver.wait_for_window("Print")
        cups.remove_queue()
        xserver.keys(dialog, "Return")
        message = xserver.wait_for_window("Print", other_than=dialog)
        xserver.keys(message, "Return")
        xserver.wait_for_no_window("Print")
        # The program still answers: the print dialog opens again, and is cancelled.
        click_in_client(xserver, window, LEFT_PRINT)
        dialog = xserver.wait_for_window("Print")
        xserver.keys(dialog, "Escape")
        xserver.wait_for_no_window("Print")
        check(program.process.poll() is None, "the program ended after the printer failed")
        check(not os.path.exists(cups.page), "a page was printed on a removed queue")
        new_jobs = set(cups.jobs()) - jobs_before
        check(not new_jobs, f"a job was sent after the queue was removed: {new_jobs}")
    finally:
        program.stop()
        printing.stop()


if __name__ == "__main__":
    main(test)
