#!/usr/bin/python3
# A stand-in for NetworkManager on a private bus: the WirelessEnabled property with the value
# of the first argument ("true" or "false"), or, with "hang", a daemon that owns its name and
# never answers.
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.NetworkManager"
PATH = "/org/freedesktop/NetworkManager"
mode = sys.argv[1]


class Manager(dbus.service.Object):
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if mode == "hang":
            time.sleep(30)
        if interface != NAME or name != "WirelessEnabled":
            raise dbus.DBusException("No such property", name="org.freedesktop.DBus.Error.UnknownProperty")
        return dbus.Boolean(mode == "true")


DBusGMainLoop(set_as_default=True)
bus = dbus.SystemBus()
manager = Manager(bus, PATH)
name = dbus.service.BusName(NAME, bus)
GLib.MainLoop().run()
