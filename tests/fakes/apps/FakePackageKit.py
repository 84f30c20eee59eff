#!/usr/bin/python3
# A stand-in for the PackageKit daemon on a private bus: Resolve, RemovePackages (dry runs
# included) and their signals, over the packages of a small JSON file:
#   {"installed": {"name": "name;1.0;all;fixture"}, "dependants": {"name": ["other"]}}
# Removed package names are appended, one a line, to the file named by the second argument.
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.PackageKit"
TRANSACTION = "org.freedesktop.PackageKit.Transaction"
INFO_INSTALLED, INFO_REMOVING = 1, 13
EXIT_SUCCESS, EXIT_FAILED = 1, 2
ERROR_DEP_RESOLUTION_FAILED, ERROR_PACKAGE_NOT_INSTALLED = 7, 12
SIMULATE = 1 << 2

state = json.load(open(sys.argv[1]))
removed_log = sys.argv[2]


class Transaction(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)

    @dbus.service.signal(TRANSACTION, signature="uss")
    def Package(self, info, package_id, summary):
        pass

    @dbus.service.signal(TRANSACTION, signature="us")
    def ErrorCode(self, code, details):
        pass

    @dbus.service.signal(TRANSACTION, signature="uu")
    def Finished(self, exit, runtime):
        pass

    def later(self, *steps):
        def run():
            for step in steps:
                step()
            return False
        GLib.timeout_add(10, run)

    @dbus.service.method(TRANSACTION, in_signature="as", out_signature="")
    def SetHints(self, hints):
        pass

    @dbus.service.method(TRANSACTION, in_signature="tas", out_signature="")
    def Resolve(self, filters, names):
        found = [state["installed"][n] for n in names if n in state["installed"]]
        self.later(*[lambda i=i: self.Package(INFO_INSTALLED, i, "") for i in found],
                   lambda: self.Finished(EXIT_SUCCESS, 1))

    @dbus.service.method(TRANSACTION, in_signature="tasbb", out_signature="")
    def RemovePackages(self, flags, ids, allow_deps, autoremove):
        names = [i.split(";")[0] for i in ids]
        missing = [n for n in names if n not in state["installed"]]
        if missing:
            self.later(lambda: self.ErrorCode(ERROR_PACKAGE_NOT_INSTALLED, missing[0] + " is not installed"),
                       lambda: self.Finished(EXIT_FAILED, 1))
            return
        dependants = [d for n in names for d in state.get("dependants", {}).get(n, [])
                      if d in state["installed"]]
        if dependants and not allow_deps:
            self.later(lambda: self.ErrorCode(ERROR_DEP_RESOLUTION_FAILED,
                                              "Could not remove: needed by " + ", ".join(dependants)),
                       lambda: self.Finished(EXIT_FAILED, 1))
            return
        going = names + dependants
        steps = [lambda n=n: self.Package(INFO_REMOVING, state["installed"][n], "") for n in going]
        if not flags & SIMULATE:
            def remove():
                with open(removed_log, "a") as log:
                    for n in going:
                        log.write(n + "\n")
                        del state["installed"][n]
            steps.append(remove)
        steps.append(lambda: self.Finished(EXIT_SUCCESS, 1))
        self.later(*steps)


class PackageKit(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/PackageKit")
        self.bus = bus
        self.count = 0
        self.transactions = []

    @dbus.service.method(NAME, in_signature="", out_signature="o")
    def CreateTransaction(self):
        self.count += 1
        path = "/%d_fixture" % self.count
        self.transactions.append(Transaction(self.bus, path))
        return dbus.ObjectPath(path)


DBusGMainLoop(set_as_default=True)
bus = dbus.SystemBus()
daemon = PackageKit(bus)
bus.request_name(NAME)
GLib.MainLoop().run()
