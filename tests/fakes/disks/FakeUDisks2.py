#!/usr/bin/python3
# A stand-in for the udisks2 daemon on a private bus: the object manager, Filesystem
# Unmount/Mount/SetLabel, Block.Format, Drive.Eject/PowerOff and Loop.Delete over the objects
# of a small JSON file (first argument):
#   {"objects": {"/org/.../block_devices/sdb1": {"org.freedesktop.UDisks2.Block": {...}, ...}}}
# A third argument names an error (NotAuthorized) every method then fails with.
# Property values are JSON: strings, numbers (t), booleans; "Device" is a byte string and
# "MountPoints" a list of byte strings. Each method call is appended to the log file (second
# argument) as "Interface.Method object-name arguments".
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.UDisks2"
ROOT = "/org/freedesktop/UDisks2"
PREFIX = "org.freedesktop.UDisks2."

state = json.load(open(sys.argv[1]))
log_path = sys.argv[2]
refusal = sys.argv[3] if len(sys.argv) > 3 else None


def byte_string(text):
    return dbus.Array([dbus.Byte(b) for b in text.encode() + b"\0"], signature="y")


def to_dbus(name, value):
    if name in ("Device", "PreferredDevice"):
        return byte_string(value)
    if name == "MountPoints":
        return dbus.Array([byte_string(v) for v in value], signature="ay")
    if name in ("Drive", "Table", "CryptoBackingDevice"):
        return dbus.ObjectPath(value)
    if isinstance(value, bool):
        return dbus.Boolean(value)
    if isinstance(value, int):
        return dbus.UInt64(value)
    return dbus.String(value)


def record(path, method, *args):
    with open(log_path, "a") as log:
        log.write(" ".join([method, path.rsplit("/", 1)[-1]] + [str(a) for a in args]) + "\n")


class Failure(dbus.DBusException):
    def __init__(self, name, message):
        super().__init__(message)
        self._dbus_error_name = PREFIX + "Error." + name


def check_refusal():
    if refusal:
        raise Failure(refusal, "Not authorized to perform operation")


class Device(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.path = path

    def props(self, interface):
        return state["objects"][self.path][PREFIX + interface]

    @dbus.service.method(PREFIX + "Filesystem", in_signature="a{sv}", out_signature="")
    def Unmount(self, options):
        check_refusal()
        record(self.path, "Filesystem.Unmount")
        self.props("Filesystem")["MountPoints"] = []

    @dbus.service.method(PREFIX + "Filesystem", in_signature="a{sv}", out_signature="s")
    def Mount(self, options):
        check_refusal()
        record(self.path, "Filesystem.Mount")
        point = "/media/user/" + self.props("Block").get("IdLabel", "disk")
        self.props("Filesystem")["MountPoints"] = [point]
        return point

    @dbus.service.method(PREFIX + "Filesystem", in_signature="sa{sv}", out_signature="")
    def SetLabel(self, label, options):
        check_refusal()
        record(self.path, "Filesystem.SetLabel", "[" + label + "]")
        self.props("Block")["IdLabel"] = str(label)

    @dbus.service.method(PREFIX + "Block", in_signature="sa{sv}", out_signature="")
    def Format(self, fstype, options):
        check_refusal()
        label = options.get("label", "")
        record(self.path, "Block.Format", fstype, "[" + str(label) + "]")

    @dbus.service.method(PREFIX + "Drive", in_signature="a{sv}", out_signature="")
    def Eject(self, options):
        check_refusal()
        record(self.path, "Drive.Eject")

    @dbus.service.method(PREFIX + "Drive", in_signature="a{sv}", out_signature="")
    def PowerOff(self, options):
        check_refusal()
        record(self.path, "Drive.PowerOff")

    @dbus.service.method(PREFIX + "Loop", in_signature="a{sv}", out_signature="")
    def Delete(self, options):
        check_refusal()
        record(self.path, "Loop.Delete")


class Manager(dbus.service.Object):
    @dbus.service.method("org.freedesktop.DBus.ObjectManager", in_signature="",
                         out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        answer = {}
        for path, interfaces in state["objects"].items():
            answer[dbus.ObjectPath(path)] = {
                interface: dbus.Dictionary({k: to_dbus(k, v) for k, v in props.items()},
                                           signature="sv")
                for interface, props in interfaces.items()}
        return answer


DBusGMainLoop(set_as_default=True)
bus = dbus.SystemBus()
Manager(bus, ROOT)
devices = [Device(bus, path) for path in state["objects"]]
name = dbus.service.BusName(NAME, bus)
GLib.MainLoop().run()
