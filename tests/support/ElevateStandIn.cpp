// tidewell-test-elevate: plays the desktop's password prompt for tests that run inside a
// throwaway root. Installed there setuid root, it does what a granted prompt does: records
// the prompt, names the asking user in PKEXEC_UID, clears the environment and runs the
// program as root. It only ever exists inside a test's fixture.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        return 127;
    }
    if (const char* prompts = std::getenv("TIDEWELL_TEST_PROMPTS")) {
        if (FILE* log = std::fopen(prompts, "a")) {
            std::fputs("prompt\n", log);
            std::fclose(log);
        }
    }
    const std::string requester = "PKEXEC_UID=" + std::to_string(::getuid());
    char* environment[] = {const_cast<char*>(requester.c_str()),
                           const_cast<char*>("PATH=/usr/sbin:/usr/bin:/sbin:/bin"), nullptr};
    if (::setgid(0) != 0 || ::setuid(0) != 0) {
        return 127;
    }
    ::execve(argv[1], argv + 1, environment);
    return 127;
}
