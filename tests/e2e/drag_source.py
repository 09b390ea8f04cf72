"""A window that drags one file, as a file manager does: GTK's drag source offers the file's
address and then waits until the program it was dropped on says that the drop has ended.

Usage: drag_source.py FILE X Y. Shows a 120 x 120 window titled "Drag source" at (X, Y) and prints
"ended ok" or "ended failed" when a drag from it is over. Run with Debian's own interpreter, which
has the GTK bindings."""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def main():
    path, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    window = Gtk.Window(title="Drag source")
    window.set_default_size(120, 120)
    window.move(x, y)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label="file"))
    window.add(area)
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK,
                         [Gtk.TargetEntry.new("text/uri-list", 0, 0)], Gdk.DragAction.COPY)
    failed = []

    def data_get(_widget, _context, selection, _info, _time):
        selection.set_uris([GLib.filename_to_uri(path, None)])

    def drag_failed(_widget, _context, result):
        failed.append(result)
        return False

    def drag_end(_widget, _context):
        print("ended failed" if failed else "ended ok", flush=True)

    area.connect("drag-data-get", data_get)
    area.connect("drag-failed", drag_failed)
    area.connect("drag-end", drag_end)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
