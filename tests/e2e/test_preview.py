"""File > Print Preview... from the keyboard: the window opens on the page Print (A+B) would
print, fitted to the window, and stays fitted while it is resized until the user zooms; it zooms,
prints the page through the print dialog into a private CUPS queue, and closes with Esc.

While it is open it follows the main window: slot A moved to X 15 cm shows there, the part that
will be cut off is outlined in the warning colour, and its Print button prints the moved slot."""
import os
import time

from harness import Screen, check, main, printing_program
from test_print import check_slot, click_in_client, collected_page

WARNING = (255, 120, 0)
LEFT_X_FIELD = (6000 // 15 + 20, 840 // 15 + 9)  # txtLeftX in the client area, in pixels

A4_RATIO = 210 / 297
BELOW_LABELS = 60  # pixels from the window's top to below its buttons and the paper's name


def sheet(xserver, window):
    """The paper on screen: (left, top, width, height) of the pure white pixels of the window,
    below its buttons and labels."""
    left, top, width, height = xserver.geometry(window)
    screen = Screen(xserver)
    xs, ys = [], []
    for y in range(top + BELOW_LABELS, top + height, 2):
        for x in range(left, left + width, 2):
            if screen.pixel(x, y) == (255, 255, 255):
                xs.append(x)
                ys.append(y)
    check(xs, "no paper is shown")
    return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)


def wait_for_sheet(xserver, window, condition, what, timeout=20):
    """The paper's rectangle once condition(paper, window geometry) holds."""
    deadline = time.monotonic() + timeout
    while True:
        paper, geometry = sheet(xserver, window), xserver.geometry(window)
        if condition(paper, geometry):
            return paper
        check(time.monotonic() < deadline, f"{what}: paper {paper} in window {geometry}")
        time.sleep(0.2)


def whole_and_fitted(paper, geometry):
    """The whole A4 page shown, as large as the room below the labels allows."""
    _, _, width, height = paper
    _, _, room_width, room_height = geometry
    room_height -= BELOW_LABELS
    ratio_kept = abs(width / height - A4_RATIO) < 0.02
    fills = max(width / room_width, height / room_height) > 0.85
    return ratio_kept and fills and width < room_width and height < room_height


def centred(paper, geometry):
    return abs(paper[0] + paper[2] / 2 - (geometry[0] + geometry[2] / 2)) <= 3


def check_fitting(xserver, preview):
    """Fitted on opening and after each resize, until the user zooms."""
    wait_for_sheet(xserver, preview, whole_and_fitted, "not fitted on opening")
    xserver.xdotool("windowsize", preview, "600", "900")
    narrow = wait_for_sheet(xserver, preview, lambda paper, geometry: geometry[2] == 600 and
                            whole_and_fitted(paper, geometry), "not fitted after a resize")
    xserver.keys(preview, "ctrl+minus")
    zoomed = wait_for_sheet(xserver, preview,
                            lambda paper, _: abs(paper[2] - narrow[2] * 0.8) <= 3,
                            "Zoom Out did not shrink the page")
    xserver.xdotool("windowsize", preview, "1000", "800")
    kept = wait_for_sheet(xserver, preview, lambda paper, geometry: geometry[2] == 1000 and
                          centred(paper, geometry), "the page is not laid out again")
    check(abs(kept[2] - zoomed[2]) <= 2 and abs(kept[3] - zoomed[3]) <= 2,
          f"a resize changed the user's zoom: paper {zoomed} became {kept}")
    xserver.keys(preview, "alt+f")
    wait_for_sheet(xserver, preview, whole_and_fitted, "Fit Page did not fit")


def outline_beside_paper(xserver, window):
    """How many pixels right of the paper are in the warning colour."""
    left, top, width, height = xserver.geometry(window)
    paper_left, _, paper_width, _ = sheet(xserver, window)
    screen = Screen(xserver)
    return sum(1 for y in range(top, top + height)
               for x in range(paper_left + paper_width + 2, left + width)
               if screen.pixel(x, y) == WARNING)


def check_following(xserver, window, preview, cups):
    """Slot A moved in the main window while the preview is open, then printed from the preview."""
    # Beside the main window, which stays centred on the screen.
    xserver.xdotool("windowsize", preview, "400", "700")
    xserver.xdotool("windowmove", preview, "0", "0")
    check(outline_beside_paper(xserver, preview) == 0, "something beside the paper is outlined")
    click_in_client(xserver, window, LEFT_X_FIELD)
    xserver.keys(window, "ctrl+a")
    xserver.type_text(window, "15")
    deadline = time.monotonic() + 20
    while outline_beside_paper(xserver, preview) < 50:
        check(time.monotonic() < deadline, "the preview does not outline slot A off the paper")
        time.sleep(0.2)

    os.remove(cups.page)
    xserver.keys(preview, "alt+p")
    dialog = xserver.wait_for_window("Print", other_than=preview)
    xserver.keys(dialog, "Return")
    page = collected_page(cups)
    # Printed as designed: from 15 cm to the paper's edge, and nothing left where it was.
    picture = page.mean(page.px(16), page.px(2), page.px(20.5), page.px(12))
    check(picture < 245, f"slot A is not printed at X 15 cm (mean grey {picture:.0f})")
    old_place = page.mean(page.px(4.5), page.px(2), page.px(14.5), page.px(12))
    check(old_place > 250, f"slot A is still printed at X 4 cm (mean grey {old_place:.0f})")
    check_slot(page, "slot B", 4, 15, 12)
    with open(cups.path("log", "page_log"), errors="replace") as log:
        jobs = log.read()
    check("Sleevit: placeholder picture, placeholder picture" in jobs,
          f"the job is not named after its pictures: {jobs!r}")


def test(xserver, built_program):
    with printing_program(xserver, built_program) as (program, cups):
        window = program.start()
        xserver.keys(window, "alt+f", "v")
        preview = xserver.wait_for_window("Print Preview")
        check_fitting(xserver, preview)
        # Real size, zoom in and out, back to the whole page: none of them may end the program.
        xserver.keys(preview, "alt+1", "ctrl+plus", "ctrl+minus", "alt+f")
        check(program.process.poll() is None, f"the program ended: {program.output()}")

        xserver.keys(preview, "alt+p")
        dialog = xserver.wait_for_window("Print", other_than=preview)
        xserver.keys(dialog, "Return")
        page = collected_page(cups)
        check(page.pages == 1, f"{page.pages} pages printed, not 1")
        check_slot(page, "slot A", 4, 1, 12)
        check_slot(page, "slot B", 4, 15, 12)

        preview = xserver.wait_for_window("Print Preview")
        check_following(xserver, window, preview, cups)
        xserver.keys(preview, "Escape")
        xserver.wait_for_no_window("Print Preview")
        check(program.process.poll() is None, "the program ended with the preview")


if __name__ == "__main__":
    main(test)
