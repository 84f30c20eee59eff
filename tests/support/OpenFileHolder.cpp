/*
 * Forks a child that opens the file, writes one byte to a pipe and pauses. The constructor blocks
 * on that byte, so the open has been attempted before it returns. end kills and reaps the child.
 */
#include "support/OpenFileHolder.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

OpenFileHolder::OpenFileHolder(const std::filesystem::path& file) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(fd >= 0 ? 0 : 1);
    }
    // The file is open once the child says so.
    char byte = 0;
    if (m_pid > 0 && ::read(ready[0], &byte, 1) != 1) {
        end();
    }
    ::close(ready[0]);
    ::close(ready[1]);
}

void OpenFileHolder::end() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    // -1 marks the child gone, so a second end, such as the destructor's, does nothing.
    m_pid = -1;
}
