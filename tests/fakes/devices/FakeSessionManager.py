#!/usr/bin/python3
# A stand-in for the desktop's session manager on a private session bus:
#   FakeSessionManager.py gnome|kde LOG [--refuse]
# Each logout call is appended to LOG as "gnome Logout 1" or "kde logout 0 0 0".
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

desktop, log_path = sys.argv[1], sys.argv[2]
refusing = "--refuse" in sys.argv[3:]


def record(*words):
    with open(log_path, "a") as log:
        log.write(" ".join(str(w) for w in words) + "\n")
    if refusing:
        raise dbus.exceptions.DBusException("Logout is inhibited",
                                            name="org.gnome.SessionManager.NotInInitialization")


class Gnome(dbus.service.Object):
    @dbus.service.method("org.gnome.SessionManager", in_signature="u", out_signature="")
    def Logout(self, mode):
        record("gnome", "Logout", mode)


class Kde(dbus.service.Object):
    @dbus.service.method("org.kde.KSMServerInterface", in_signature="iii", out_signature="")
    def logout(self, confirm, kind, mode):
        record("kde", "logout", confirm, kind, mode)


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
if desktop == "gnome":
    keep = [Gnome(bus, "/org/gnome/SessionManager"),
            dbus.service.BusName("org.gnome.SessionManager", bus)]
else:
    keep = [Kde(bus, "/KSMServer"), dbus.service.BusName("org.kde.ksmserver", bus)]
GLib.MainLoop().run()
