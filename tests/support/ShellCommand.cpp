/*
 * run reads the command's output to the end before pclose, then keeps the exit code only for a
 * normal exit. quoted builds one single-quoted shell word.
 */
#include "support/ShellCommand.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

ShellCommand ShellCommand::run(const std::string& line) {
    ShellCommand result;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    for (size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        result.out.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ShellCommand::quoted(const std::string& text) {
    std::string word = "'";
    for (char c : text) {
        // A quote becomes '\'' (close the word, add an escaped quote, reopen it), so it's gives
        // 'it'\''s'.
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}
