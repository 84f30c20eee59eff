#pragma once

// Walks of deep folder trees hold one descriptor per level; the usual soft limit of 1,024
// ends them early. Programs raise it to the hard limit at start.
class OpenFileLimit {
public:
    // Raises the soft limit on open files to the hard limit; false when that failed.
    static bool raise();
};
