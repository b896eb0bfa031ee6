#!/usr/bin/python3
# An assistive tool's view of the running plotnik, over the AT-SPI bus: finds
# the object named "Wykres" and checks its description (the traced point);
# then, for each KEY, presses it with xdotool, waits for the description's
# change event from that object and checks the new description.
#
#   atspi_point.py DESCRIPTION [KEY DESCRIPTION]...
#
# Exit status 0 when everything matched; otherwise a message and 1.
import subprocess
import sys
import time

from gi.repository import Gio, GLib

TIMEOUT_MS = 5000


def fail(message):
    print("atspi: " + message, file=sys.stderr)
    sys.exit(1)


def a11y_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), 0, TIMEOUT_MS, None).unpack()[0]
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


bus = a11y_bus()


def prop(ref, name):
    return bus.call_sync(ref[0], ref[1], "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", name)),
                         GLib.VariantType("(v)"), 0, TIMEOUT_MS, None).unpack()[0]


def children(ref):
    return bus.call_sync(ref[0], ref[1], "org.a11y.atspi.Accessible", "GetChildren", None,
                         GLib.VariantType("(a(so))"), 0, TIMEOUT_MS, None).unpack()[0]


def find(ref, name, depth=0):
    if depth > 30:
        return None
    if prop(ref, "Name") == name:
        return ref
    for child in children(ref):
        found = find(tuple(child), name, depth + 1)
        if found:
            return found
    return None


def application(name):
    root = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    for _ in range(100):
        for app in children(root):
            try:
                if prop(tuple(app), "Name").lower() == name:
                    return tuple(app)
            except GLib.Error:
                pass  # an application that went meanwhile
        time.sleep(0.1)
    return None


if len(sys.argv) < 2 or len(sys.argv) % 2 != 0:
    fail("usage: atspi_point.py DESCRIPTION [KEY DESCRIPTION]...")
app = application("plotnik")
if not app:
    fail("plotnik is not on the AT-SPI bus")
plot = find(app, "Wykres")
if not plot:
    fail('no accessible object named "Wykres"')


def check(when, expected):
    got = prop(plot, "Description")
    if got != expected:
        fail('%s: the plot tells "%s", expected "%s"' % (when, got, expected))
    print('atspi: %s: "%s"' % (when, got))


check("after the click", sys.argv[1])

# Listen for the description's changes, as a screen reader does.
events = []


def on_change(connection, sender, path, interface, signal, params):
    if params.unpack()[0] == "accessible-description":
        events.append((sender, path))


bus.signal_subscribe(None, "org.a11y.atspi.Event.Object", "PropertyChange", None, None,
                     Gio.DBusSignalFlags.NONE, on_change)
bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
              "RegisterEvent", GLib.Variant("(s)", ("object:property-change:accessible-description",)),
              None, 0, TIMEOUT_MS, None)
context = GLib.MainContext.default()


def pump(seconds, until=lambda: False):
    end = time.monotonic() + seconds
    while time.monotonic() < end and not until():
        context.iteration(False)
        time.sleep(0.01)


# The application hears of the new listener through the registry.
pump(1.0)
for i in range(2, len(sys.argv), 2):
    key, expected = sys.argv[i], sys.argv[i + 1]
    before = len(events)
    subprocess.run(["xdotool", "key", key], check=True)
    pump(5.0, lambda: any(p == plot[1] for _, p in events[before:]))
    if not any(p == plot[1] for _, p in events[before:]):
        fail("%s: no description change was announced" % key)
    check(key, expected)
