"""A headless Wayland compositor of its own, so the real program can run under Wayland, with no X
server anywhere, and be driven through AT-SPI (there is no xdotool for Wayland)."""
import os
import shutil
import socket
import subprocess
import tempfile
import time


class Weston:
    """Weston with its headless backend, listening on a socket in a runtime folder of its own."""

    SOCKET = "sleevit-wayland"

    def __init__(self, timeout=30):
        # Wayland clients refuse a runtime folder that others may enter.
        self.runtime_dir = tempfile.mkdtemp(prefix="sleevit-wayland-")
        os.chmod(self.runtime_dir, 0o700)
        self.log = os.path.join(self.runtime_dir, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        # No configuration file: the user's own weston.ini stays out of the test.
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--no-config", "--idle-time=0",
             f"--socket={self.SOCKET}", f"--log={self.log}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self._wait_until_listening(timeout)
        except Exception:
            self.close()
            raise
        # What a program needs to show its windows here: Qt's Wayland platform, and no X display
        # it could fall back to.
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir, WAYLAND_DISPLAY=self.SOCKET,
                        QT_QPA_PLATFORM="wayland")
        self.env.pop("DISPLAY", None)

    def _wait_until_listening(self, timeout):
        path = os.path.join(self.runtime_dir, self.SOCKET)
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise RuntimeError(f"weston ended with {self.process.returncode}: {self.output()}")
            with socket.socket(socket.AF_UNIX) as probe:
                try:
                    probe.connect(path)
                    return
                except (FileNotFoundError, ConnectionRefusedError):
                    pass
            if time.monotonic() > deadline:
                raise RuntimeError(f"weston did not listen within {timeout} s: {self.output()}")
            time.sleep(0.05)

    def output(self):
        try:
            with open(self.log, errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)
