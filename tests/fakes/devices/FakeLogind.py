#!/usr/bin/python3
# A stand-in for systemd-logind on a private bus standing in for the system bus. Every call
# is appended, one a line, to the file named by the first argument:
#   PowerOff true | Reboot true | Suspend true | CanPowerOff | Inhibit idle:sleep WHO WHY block
#   Release idle:sleep (when every copy of an inhibitor's descriptor is closed)
#   SetBrightness backlight NAME VALUE
# Options: --can ANSWER (what the Can* methods answer, "yes" unless given), --refuse (power
# calls and SetBrightness fail as polkit would refuse), --hang (every call waits a minute),
# --sysfs DIR (SetBrightness writes DIR/SUBSYSTEM/NAME/brightness, as the kernel would).
import argparse
import os
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.login1"
MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"

parser = argparse.ArgumentParser()
parser.add_argument("log")
parser.add_argument("--can", default="yes")
parser.add_argument("--refuse", action="store_true")
parser.add_argument("--hang", action="store_true")
parser.add_argument("--sysfs")
options = parser.parse_args()


def record(*words):
    if options.hang:
        time.sleep(60)
    with open(options.log, "a") as log:
        log.write(" ".join(str(w) for w in words) + "\n")


def refuse():
    if options.refuse:
        raise dbus.exceptions.DBusException("Access denied",
                                            name="org.freedesktop.DBus.Error.AccessDenied")


def flag(value):
    return "true" if value else "false"


class Manager(dbus.service.Object):
    @dbus.service.method(MANAGER, in_signature="b", out_signature="")
    def PowerOff(self, interactive):
        record("PowerOff", flag(interactive))
        refuse()

    @dbus.service.method(MANAGER, in_signature="b", out_signature="")
    def Reboot(self, interactive):
        record("Reboot", flag(interactive))
        refuse()

    @dbus.service.method(MANAGER, in_signature="b", out_signature="")
    def Suspend(self, interactive):
        record("Suspend", flag(interactive))
        refuse()

    def can(self, method):
        record(method)
        return options.can

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanPowerOff(self):
        return self.can("CanPowerOff")

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanReboot(self):
        return self.can("CanReboot")

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanSuspend(self):
        return self.can("CanSuspend")

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        record("Inhibit", what, who, why, mode)
        reading, writing = os.pipe()

        def released(fd, condition):
            record("Release", what)
            os.close(fd)
            return False

        GLib.io_add_watch(reading, GLib.PRIORITY_DEFAULT, GLib.IO_HUP, released)
        handle = dbus.types.UnixFd(writing)
        os.close(writing)
        return handle


class Session(dbus.service.Object):
    @dbus.service.method(SESSION, in_signature="ssu", out_signature="")
    def SetBrightness(self, subsystem, name, value):
        record("SetBrightness", subsystem, name, value)
        refuse()
        if options.sysfs:
            with open(os.path.join(options.sysfs, subsystem, name, "brightness"), "w") as f:
                f.write("%d\n" % value)


DBusGMainLoop(set_as_default=True)
bus = dbus.SystemBus()
keep = [Manager(bus, "/org/freedesktop/login1"),
        Session(bus, "/org/freedesktop/login1/session/auto"),
        dbus.service.BusName(NAME, bus)]
GLib.MainLoop().run()
