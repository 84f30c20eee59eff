#pragma once

#include "support/TempTree.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

// Puts shell scripts standing in for system programs (dpkg-query, flatpak, snap, ...) in a
// folder of the fixture that comes first on PATH for the tree's lifetime.
class FakePrograms {
public:
    explicit FakePrograms(TempTree& tree) : m_tree(tree), m_folder(tree.mkdir("fakebin")) {
        const char* path = std::getenv("PATH");
        tree.setEnv("PATH", m_folder.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    }

    // A program that runs body under /bin/sh; every call's arguments are appended, one call
    // a line, to calls.log in the fixture.
    void add(const std::string& name, const std::string& body) {
        const std::string log = (m_tree.root() / "calls.log").string();
        const auto file =
            m_tree.write("fakebin/" + name,
                         "#!/bin/sh\necho \"" + name + " $*\" >> '" + log + "'\n" + body + "\n");
        ::chmod(file.c_str(), 0755);
    }

    std::string calls() const {
        std::string text;
        if (FILE* file = std::fopen((m_tree.root() / "calls.log").c_str(), "r")) {
            char buffer[4096];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
                text.append(buffer, got);
            }
            std::fclose(file);
        }
        return text;
    }

private:
    TempTree& m_tree;
    std::filesystem::path m_folder;
};
