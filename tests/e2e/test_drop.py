"""Files dragged from another program onto slot A's picture, the way a file manager drops them:
its drag waits until the program it dropped on says that the drop has ended. The drop ends at once;
the picture loads, or the message about a file that is not a picture shows, only afterwards."""
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

from harness import Program, Screen, check, main

SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's own interpreter, with the GTK bindings
SOURCE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "drag_source.py")
CLIENT_HEIGHT = 519
IMAGE1_CENTRE = (16 + 90, 16 + 90)  # in the client area, pixels


class DragSource:
    """The drag source window of drag_source.py, offering one file."""

    def __init__(self, xserver, path):
        self.xserver = xserver
        self.process = subprocess.Popen([SYSTEM_PYTHON, SOURCE_SCRIPT, path, "700", "100"],
                                        env=xserver.env, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.window = xserver.wait_for_window("Drag source")

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def drag_to(self, x, y):
        """Presses the mouse on the source, moves it in steps to (x, y) of the screen, lets go."""
        left, top, width, height = self.xserver.geometry(self.window)
        start = (left + width // 2, top + height // 2)
        self.xserver.xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
        self.xserver.xdotool("mousedown", "1")
        for step in range(1, 21):
            self.xserver.xdotool("mousemove", str(start[0] + (x - start[0]) * step // 20),
                                 str(start[1] + (y - start[1]) * step // 20))
            time.sleep(0.05)
        self.xserver.xdotool("mouseup", "1")

    def wait_for_end(self, timeout=20):
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError(f"the drag did not end within {timeout} s") from None

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def image1_on_screen(xserver, window):
    left, top, _, height = xserver.geometry(window)
    return left + IMAGE1_CENTRE[0], top + height - CLIENT_HEIGHT + IMAGE1_CENTRE[1]


def drop(xserver, path, target):
    """Drags path from a drag source onto target and returns how the drag ended."""
    source = DragSource(xserver, path)
    try:
        source.drag_to(*target)
        return source.wait_for_end()
    finally:
        source.stop()
        xserver.wait_for_no_window("Drag source")


def test(xserver, built_program):
    folder = tempfile.mkdtemp(prefix="sleevit-drop-")
    notes = os.path.join(folder, "notes.txt")
    with open(notes, "w") as text:
        text.write("not a picture\n")
    red = os.path.join(folder, "red.png")
    subprocess.run(["convert", "-size", "40x40", "xc:#ff0000", red], check=True, timeout=60)
    program = Program(xserver, built_program)
    try:
        window = program.start()
        target = image1_on_screen(xserver, window)

        # Ended while nobody has answered the message yet.
        check(drop(xserver, notes, target) == "ended ok", "the drop of a text file was refused")
        message = xserver.wait_for_window("Sleevit")
        xserver.keys(message, "Return")
        xserver.wait_for_no_window("Sleevit")

        check(drop(xserver, red, target) == "ended ok", "the drop of a picture was refused")
        deadline = time.monotonic() + 20
        while Screen(xserver).pixel(*target) != (255, 0, 0):
            check(time.monotonic() < deadline,
                  f"slot A does not show the dropped picture: {Screen(xserver).pixel(*target)}")
            time.sleep(0.2)
        check(program.process.poll() is None, f"the program ended: {program.output()}")
    finally:
        program.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main(test)
