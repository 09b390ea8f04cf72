"""Reads what a screen reader says of a control beside its name: waits until the program shows a
window of that title holding a control of that name with a description, then prints the
description. Needs no display server of its own, so it reads a program under Wayland as well.

Run as atspi_tree.py is. Usage: atspi_describe.py APPLICATION_NAME WINDOW_TITLE NAME TIMEOUT"""
import sys
import time

import pyatspi
from atspi_tree import application


def main():
    name, title, control_name, timeout = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    deadline = time.monotonic() + timeout
    app = application(name, deadline)
    while True:
        for window in app:
            if window is None or window.name != title:
                continue
            control = pyatspi.findDescendant(window, lambda node: node.name == control_name)
            if control is not None and control.description:
                print(control.description)
                return
        if time.monotonic() > deadline:
            sys.exit(f"no described {control_name!r} in a window {title!r} within {timeout} s")
        time.sleep(0.2)


if __name__ == "__main__":
    main()
