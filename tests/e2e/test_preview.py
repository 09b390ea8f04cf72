"""File > Print Preview... from the keyboard: the window opens on the page Print (A+B) would
print, zooms, prints it through the print dialog into a private CUPS queue, and closes with Esc."""
import os
import shutil
import tempfile
import time

from harness import PrivateCups, Program, check, main
from test_print import Page, check_slot


def test(xserver, built_program):
    cups = PrivateCups()
    home = tempfile.mkdtemp(prefix="sleevit-home-")
    program = Program(xserver, built_program, extra_env={"CUPS_SERVER": cups.socket, "HOME": home})
    try:
        window = program.start()
        xserver.keys(window, "alt+f", "v")
        preview = xserver.wait_for_window("Print Preview")
        # Real size, zoom in and out, back to the whole page: none of them may end the program.
        xserver.keys(preview, "alt+1", "ctrl+plus", "ctrl+minus", "alt+f")
        check(program.process.poll() is None, f"the program ended: {program.output()}")

        xserver.keys(preview, "alt+p")
        dialog = xserver.wait_for_window("Print", other_than=preview)
        xserver.keys(dialog, "Return")
        deadline = time.monotonic() + 60
        while not os.path.exists(cups.page) and time.monotonic() < deadline:
            time.sleep(0.2)
        check(cups.wait_for_empty_queue(), "the job did not leave the queue")
        check(os.path.exists(cups.page), f"no page came out of CUPS: {cups.daemon_log()}")
        page = Page(cups.page)
        check(page.pages == 1, f"{page.pages} pages printed, not 1")
        check_slot(page, "slot A", 4, 1, 12)
        check_slot(page, "slot B", 4, 15, 12)

        preview = xserver.wait_for_window("Print Preview")
        xserver.keys(preview, "Escape")
        xserver.wait_for_no_window("Print Preview")
        check(program.process.poll() is None, "the program ended with the preview")
    finally:
        program.stop()
        cups.stop()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main(test)
