"""The keys people press in the main window, with the focus in a size field as while typing: F1
opens the help page as Help > Help does, Ctrl+P the Print Preview, Ctrl+Q ends the program as
File > Exit does. The designed access keys still work beside them."""
import os
import shutil
import tempfile
import time

from harness import Program, check, main

WIDTH_FIELD = (4680 // 15 + 20, 1200 // 15 + 9)  # txtLeftWidth in the client area, in pixels
CLIENT_HEIGHT = 519


class LoggingLauncher:
    """An xdg-open first on the program's PATH that only notes the addresses it is given."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="sleevit-keys-")
        self.log = os.path.join(self.folder, "addresses")
        launcher = os.path.join(self.folder, "xdg-open")
        with open(launcher, "w") as script:
            script.write(f"#!/bin/sh\nprintf '%s\\n' \"$*\" >> '{self.log}'\n")
        os.chmod(launcher, 0o755)

    def env(self):
        return {"PATH": self.folder + os.pathsep + os.environ.get("PATH", "")}

    def wait_for_addresses(self, count, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.log):
                with open(self.log) as log:
                    lines = log.read().splitlines()
                if len(lines) >= count:
                    return lines
            time.sleep(0.1)
        raise AssertionError(f"the browser was not asked for {count} address(es)")

    def stop(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def test(xserver, built_program):
    launcher = LoggingLauncher()
    program = Program(xserver, built_program, extra_env=launcher.env())
    try:
        window = program.start()
        _, _, _, height = xserver.geometry(window)
        xserver.click(window, WIDTH_FIELD[0], height - CLIENT_HEIGHT + WIDTH_FIELD[1])
        help_address = "file://" + program.folder + os.sep + "help-en.htm"

        xserver.keys(window, "F1")
        check(launcher.wait_for_addresses(1) == [help_address], "F1 did not open the help page")
        xserver.keys(window, "alt+h", "e")
        check(launcher.wait_for_addresses(2)[1] == help_address, "Help > Help stopped working")

        for keys in (["ctrl+p"], ["alt+f", "v"]):
            xserver.keys(window, *keys)
            preview = xserver.wait_for_window("Print Preview")
            xserver.keys(preview, "Escape")
            xserver.wait_for_no_window("Print Preview")

        xserver.keys(window, "ctrl+q")
        code = program.wait_for_exit()
        check(code == 0, f"Ctrl+Q ended the program with {code}: {program.output()}")
    finally:
        program.stop()
        launcher.stop()


if __name__ == "__main__":
    main(test)
