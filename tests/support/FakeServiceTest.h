#pragma once

#include "support/PrivateBus.h"
#include "support/TempTree.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

// A test whose fake D-Bus service runs on a private bus standing in for the system bus, with
// a fixture tree for the files the fake keeps.
class FakeServiceTest : public ::testing::Test {
protected:
    // Starts the fake as the owner of name; skips the test where it cannot run.
    void startFake(const std::string& commandLine, const std::string& name) {
        if (!m_bus.running()) {
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
        }
        if (!m_bus.startService(commandLine, name)) {
            GTEST_SKIP() << "the fake " << name << " needs /usr/bin/python3 with python3-dbus";
        }
    }

    std::string path(const char* relative) const { return (m_tree.root() / relative).string(); }
    // What the fake wrote to a file of the tree; empty while it wrote nothing.
    std::string contents(const char* relative) const {
        std::ifstream file(path(relative));
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempTree m_tree;
    PrivateBus m_bus{m_tree};
};
