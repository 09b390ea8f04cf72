"""File > Print Preview... from the keyboard: the window opens on the page Print (A+B) would
print, zooms, prints it through the print dialog into a private CUPS queue, and closes with Esc."""
from harness import check, main, printing_program
from test_print import check_slot, collected_page


def test(xserver, built_program):
    with printing_program(xserver, built_program) as (program, cups):
        window = program.start()
        xserver.keys(window, "alt+f", "v")
        preview = xserver.wait_for_window("Print Preview")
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
        xserver.keys(preview, "Escape")
        xserver.wait_for_no_window("Print Preview")
        check(program.process.poll() is None, "the program ended with the preview")


if __name__ == "__main__":
    main(test)
