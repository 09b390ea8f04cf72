"""Presses a button or a menu item the way a screen reader or a switch device does, through its
AT-SPI action: waits until the program shows a window of that title holding a push button or menu
item of that name, then presses it. Needs no display server of its own, so it drives a program
under Wayland as well.

Run as atspi_tree.py is. Usage: atspi_press.py APPLICATION_NAME WINDOW_TITLE BUTTON TIMEOUT"""
import sys
import time

import pyatspi
from atspi_tree import application


def button_in(window, name):
    return pyatspi.findDescendant(
        window, lambda node: node.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_MENU_ITEM)
        and node.name == name)


def main():
    name, title, button_name, timeout = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    deadline = time.monotonic() + timeout
    app = application(name, deadline)
    while True:
        shown = [window for window in app if window is not None and window.name == title
                 and window.getState().contains(pyatspi.STATE_SHOWING)]
        button = next((found for found in (button_in(window, button_name) for window in shown)
                       if found is not None), None)
        if button is not None:
            break
        if time.monotonic() > deadline:
            sys.exit(f"no button {button_name!r} in a window {title!r} within {timeout} s; the "
                     f"windows are {[window.name for window in app if window is not None]}")
        time.sleep(0.1)
    actions = button.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Press" not in names:
        sys.exit(f"{button_name!r} offers no Press action, only {names}")
    if not actions.doAction(names.index("Press")):
        sys.exit(f"{button_name!r} refused its Press action")


if __name__ == "__main__":
    main()
