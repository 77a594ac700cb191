#!/usr/bin/python3
"""A file offered for dragging as a GTK file manager offers it.

A small window at the given place on the screen whose label, pressed and dragged, carries the
file's address (text/uri-list). Prints "ready" once it is shown and "drag ended" when a drag is
over, then ends.

    drag_source.py FILE X Y
"""

import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gio, Gtk  # noqa: E402


def main() -> int:
    path, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    window = Gtk.Window(title="orvanel-drag-source")
    window.set_default_size(160, 80)
    window.move(x, y)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label="photo"))
    window.add(area)
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
    area.drag_source_add_uri_targets()
    area.connect("drag-data-get",
                 lambda _w, _c, data, _i, _t: data.set_uris([Gio.File.new_for_path(path).get_uri()]))

    def ended(*_):
        print("drag ended", flush=True)
        Gtk.main_quit()

    area.connect("drag-end", ended)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    print("ready", flush=True)
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
