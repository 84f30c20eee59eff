/*
 * Builds a GSettings schema file from a chosen subset of fixed schema ids, each with a few keys
 * and their defaults, compiles it into the tree with glib-compile-schemas, and sets
 * GSETTINGS_SCHEMA_DIR and GSETTINGS_BACKEND through the tree. get and set then shell out to
 * gsettings, which finds the compiled schemas and the keyfile backend through those variables. The
 * constructor must therefore run before any get or set.
 */
#pragma once

#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

// A desktop's settings inside a TempTree: the schemas the quick switches use (only those
// asked for, so a test can leave one out), compiled into the tree, and the keyfile backend,
// so gsettings reads and writes $XDG_CONFIG_HOME/glib-2.0/settings/keyfile with no bus.
class GSettingsFixture {
public:
    static constexpr std::string_view kInterface = "org.gnome.desktop.interface";
    static constexpr std::string_view kNotifications = "org.gnome.desktop.notifications";
    static constexpr std::string_view kGtk4Chooser = "org.gtk.gtk4.Settings.FileChooser";
    static constexpr std::string_view kGtk3Chooser = "org.gtk.Settings.FileChooser";
    static constexpr std::string_view kDing = "org.gnome.shell.extensions.ding";
    static constexpr std::string_view kDock = "org.gnome.shell.extensions.dash-to-dock";
    static constexpr std::string_view kColor = "org.gnome.settings-daemon.plugins.color";

    // The list is a function-local static, so its backing array outlives the call; an
    // initializer_list of a temporary list would dangle once the function returned.
    static std::initializer_list<std::string_view> allSchemas() {
        static const auto all = {kInterface, kNotifications, kGtk4Chooser, kGtk3Chooser,
                                 kDing,      kDock,          kColor};
        return all;
    }

    // An id that matches none of the constants still gets a schema entry, but one with no keys.
    GSettingsFixture(TempTree& tree, std::initializer_list<std::string_view> schemas) {
        std::string xml = "<schemalist>\n";
        for (const std::string_view id : schemas) {
            xml += schema(id);
        }
        xml += "</schemalist>\n";
        const std::filesystem::path dir = tree.mkdir("sysroot/usr/share/glib-2.0/schemas");
        tree.write("sysroot/usr/share/glib-2.0/schemas/fixture.gschema.xml", xml);
        // The schema folder lives under sysroot/usr/share/glib-2.0/schemas, and the compiled file
        // is written next to the XML that glib-compile-schemas reads there.
        ShellCommand::run("glib-compile-schemas " + ShellCommand::quoted(dir.string()));
        tree.setEnv("GSETTINGS_SCHEMA_DIR", dir.string());
        tree.setEnv("GSETTINGS_BACKEND", "keyfile");
    }

    // What `gsettings get` prints for a key, without the newline.
    std::string get(std::string_view schema, std::string_view key) const {
        // Merging stderr into stdout means an unknown schema or key returns gsettings' error text
        // instead of an empty string.
        std::string out = ShellCommand::run("gsettings get " + std::string(schema) + " " +
                                            std::string(key) + " 2>&1")
                              .out;
        // Strips every trailing newline, not just the last one.
        while (!out.empty() && out.back() == '\n') {
            out.pop_back();
        }
        return out;
    }

    // value is GVariant text and is shell-quoted whole, so a string key needs its own quotes, for
    // example "'prefer-dark'", while a boolean is plain true.
    void set(std::string_view schema, std::string_view key, std::string_view value) const {
        ShellCommand::run("gsettings set " + std::string(schema) + " " + std::string(key) + " " +
                          ShellCommand::quoted(std::string(value)));
    }

private:
    // type is a single GVariant type letter (s string, b boolean, u uint32), and value is the
    // default in GVariant text, which is why string defaults carry their own single quotes.
    static std::string key(std::string_view name, char type, std::string_view value) {
        return "  <key name='" + std::string(name) + "' type='" + type + "'><default>" +
               std::string(value) + "</default></key>\n";
    }

    static std::string schema(std::string_view id) {
        // The path is derived from the id, so "org.gnome.desktop.interface" becomes
        // "/org/gnome/desktop/interface/".
        std::string path = "/" + std::string(id) + "/";
        for (char& c : path) {
            c = c == '.' ? '/' : c;
        }
        std::string keys;
        // Each known id gets only the keys its quick switch touches, with the defaults a fresh
        // desktop would have.
        if (id == kInterface) {
            keys = key("color-scheme", 's', "'default'") + key("gtk-theme", 's', "'Adwaita'");
        } else if (id == kNotifications) {
            keys = key("show-banners", 'b', "true");
        } else if (id == kGtk4Chooser || id == kGtk3Chooser) {
            keys = key("show-hidden", 'b', "false");
        } else if (id == kDing) {
            keys = key("show-home", 'b', "true") + key("show-trash", 'b', "true") +
                   key("show-volumes", 'b', "true");
        } else if (id == kDock) {
            keys = key("dock-fixed", 'b', "true") + key("autohide", 'b', "true");
        } else if (id == kColor) {
            keys = key("night-light-enabled", 'b', "false") +
                   key("night-light-temperature", 'u', "2700");
        }
        return " <schema id='" + std::string(id) + "' path='" + path + "'>\n" + keys +
               " </schema>\n";
    }
};
