"""Open the help page in a real browser and the About window, with real keystrokes."""
import os
import shutil
import tempfile

from harness import Chromium, Program, check, main


def test(xserver, built_program):
    browser = Chromium()
    # A folder name with a blank, a letter beyond ASCII and characters that mean something in an
    # address: the browser must still find the help page.
    program = Program(xserver, built_program, extra_env=browser.env(),
                      folder_suffix=" Omslag #2 \u00e5r 100% klart?")
    try:
        window = program.start()

        xserver.keys(window, "alt+h", "e")
        # Chromium names its window after the page's title.
        xserver.wait_for_window("Sleevit Help - Chromium", timeout=120)
        escaped = program.folder.replace("%", "%25").replace("#", "%23").replace("?", "%3F")
        expected = "file://" + escaped + os.sep + "help-en.htm"
        check(browser.addresses() == [expected],
              f"browser was asked for {browser.addresses()}, not [{expected!r}]")

        xserver.keys(window, "alt+h", "a")
        about = xserver.wait_for_window("About")
        _, _, width, height = xserver.geometry(about)
        check((width, height) == (382, 226), f"About window is {width} x {height} pixels")
        xserver.keys(about, "Escape")
        xserver.wait_for_no_window("About")
        check(program.process.poll() is None, "the program ended with the About window")
    finally:
        program.stop()
        browser.stop()
    failing_launcher(xserver, built_program)


def failing_launcher(xserver, built_program):
    """A launcher that starts and then fails, as xdg-open does with no web browser set up."""
    folder = tempfile.mkdtemp(prefix="sleevit-nobrowser-")
    launcher = os.path.join(folder, "xdg-open")
    with open(launcher, "w") as script:
        script.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
                     "exit 3\n")
    os.chmod(launcher, 0o755)
    program = Program(xserver, built_program,
                      extra_env={"PATH": folder + os.pathsep + os.environ.get("PATH", "")})
    try:
        window = program.start()
        xserver.keys(window, "alt+h", "e")
        message = xserver.wait_for_window("Information")
        xserver.keys(message, "Return")
        xserver.wait_for_no_window("Information")
        check(program.process.poll() is None, "the program ended with the message")
    finally:
        program.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main(test)
