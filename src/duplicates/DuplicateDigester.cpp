/*
 * Computes the CRC-64 digests that the duplicate search compares: one over a file's first 1024
 * bytes into md5_1k, and one over its whole content into md5. Files are opened without following a
 * final symbolic link and read through one 256 KiB buffer owned by the object, so one object must
 * not be used by two threads at once. getDuplicateFile uses the head digest as a cheap filter and
 * reads whole contents only for candidates whose head matches the reference's. A static counter
 * records how many whole-content digests all objects have started.
 */
#include "duplicates/DuplicateDigester.h"

#include "common/Log.h"
#include "duplicates/Crc64.h"
#include "platform/base/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Shared by every object; atomic because digesters run on several threads.
std::atomic<std::uint64_t> DuplicateDigester::s_wholeDigests{0};

namespace {

// Large sequential reads into a buffer that stays in the processor's cache.
constexpr std::size_t kBufferBytes = std::size_t{256} * 1024;
// The length of the head digest, in bytes.
constexpr std::size_t kHead = 1024;

class OpenFile {
public:
    // With AT_FDCWD, openat resolves the path the way open would; a relative path is taken against
    // the working directory.
    explicit OpenFile(const std::string& path) : OpenFile(AT_FDCWD, path.c_str()) {}
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link; fd() is then
    // negative, and callers check for that.
    OpenFile(int folderFd, const char* name)
        : m_fd(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) {}
    int fd() const { return m_fd.get(); }

    // Reads up to size bytes; -1 on error.
    ssize_t read(unsigned char* buffer, std::size_t size) const {
        // Loops because read may return fewer bytes than asked, so a short count from this method
        // means end of file, not a partial read.
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(m_fd.get(), buffer + done, size - done);
            // A read interrupted by a signal is retried, not treated as an error.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return -1;
            }
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return static_cast<ssize_t>(done);
    }

private:
    UniqueFd m_fd;
};

} // namespace

// The buffer is allocated once and reused by every digest of this object.
DuplicateDigester::DuplicateDigester() : m_Buf(kBufferBytes) {}

std::uint64_t DuplicateDigester::getFileSize(const std::string& path) {
    struct stat info {};
    // 0 stands both for an empty file and for one whose attributes cannot be read.
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

bool DuplicateDigester::getMD5_1K(CandidateFile& item) {
    return firstKilobyte(item);
}

bool DuplicateDigester::getMD5(CandidateFile& item) {
    return wholeContent(item);
}

// The record's bare fileName is resolved against folderFd, not its full path.
bool DuplicateDigester::getMD5_1KIn(int folderFd, CandidateFile& item) {
    return firstKilobyte(folderFd, item.fileName.c_str(), item);
}

bool DuplicateDigester::firstKilobyte(CandidateFile& item) {
    return firstKilobyte(AT_FDCWD, item.filePathName.c_str(), item);
}

bool DuplicateDigester::firstKilobyte(int folderFd, const char* name, CandidateFile& item) {
    const OpenFile file(folderFd, name);
    if (file.fd() < 0) {
        Log::write("open file:%s failed", item.filePathName.c_str());
        return false;
    }
    // Reads at most 1024 bytes, although the buffer holds 256 KiB.
    const ssize_t got = file.read(m_Buf.data(), kHead);
    if (got < 0) {
        return false;
    }
    // For an empty file, got is 0 and the digest covers no bytes.
    item.md5_1k = Crc64::crc64(m_Buf.data(), static_cast<std::size_t>(got));
    // A file no longer than its head is digested whole already.
    if (got > 0 && static_cast<std::size_t>(got) < kHead &&
        item.fileSize == static_cast<std::uint64_t>(got)) {
        // For example, for a 600-byte file got is 600, which is below 1024 and equal to fileSize,
        // so md5 is set without a second read. A file of exactly 1024 bytes, or one whose recorded
        // size differs from what was read, still needs wholeContent.
        item.md5 = item.md5_1k;
    }
    return true;
}

bool DuplicateDigester::wholeContent(CandidateFile& item) {
    const OpenFile file(item.filePathName);
    struct stat info {};
    if (file.fd() < 0) {
        Log::write("open file :%s failed", item.filePathName.c_str());
        return false;
    }
    if (::fstat(file.fd(), &info) != 0) {
        Log::write("open file failed:%s", item.filePathName.c_str());
        return false;
    }
    // An empty file gets no whole digest, and md5 keeps its earlier value.
    if (info.st_size == 0) {
        return false;
    }
    // The hints are only given for files larger than the buffer, which take more than one read.
    if (static_cast<std::size_t>(info.st_size) > kBufferBytes) {
        // Read ahead eagerly and let the kernel drop these pages first: one pass, no reuse.
        ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
        ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_NOREUSE);
    }
    // Counted before reading, so a read that fails later is counted too.
    ++s_wholeDigests;
    std::uint64_t value = 0;
    bool first = true;
    // The chunks are chained: the first starts afresh and each later chunk continues value. A 600
    // KiB file reads 256, 256 and 88 KiB; a file of exactly 512 KiB needs a third read that
    // returns 0 bytes.
    for (;;) {
        const ssize_t got = file.read(m_Buf.data(), m_Buf.size());
        if (got < 0) {
            return false; // a read error: such a file is never put in a group
        }
        value = Crc64::crc64Buffer(m_Buf.data(), static_cast<std::size_t>(got), first, value);
        first = false;
        if (static_cast<std::size_t>(got) < m_Buf.size()) {
            break;
        }
    }
    // md5 is written only after every read has succeeded.
    item.md5 = value;
    return true;
}

FileItems DuplicateDigester::getDuplicateFile(const std::shared_ptr<CandidateFile>& referenceItem,
                                              const FileItems& candidates) {
    FileItems group;
    CandidateFile& reference = *referenceItem;
    // Nothing is opened when there is nothing to compare with.
    if (candidates.empty()) {
        return group;
    }
    // The reference's first kilobyte first: when no candidate shares it, its whole content
    // need not be read at all. A digest of 0 counts as not computed, as it always has.
    if (reference.md5_1k == 0 && !firstKilobyte(reference)) {
        // A reference whose head cannot be read gives no group at all.
        return group;
    }
    for (const auto& candidate : candidates) {
        // A candidate that cannot be opened is passed over; the others are still compared.
        if (candidate->md5_1k == 0 && !firstKilobyte(*candidate)) {
            continue;
        }
        if (candidate->md5_1k != reference.md5_1k) {
            continue;
        }
        // The reference is read whole only once some candidate's head matches it. A failure here
        // ends the pass with an empty group, since nothing can be compared against it.
        if (reference.md5 == 0 && !wholeContent(reference)) {
            return {};
        }
        if (candidate->md5 == 0 && !wholeContent(*candidate)) {
            continue;
        }
        if (candidate->md5 == reference.md5) {
            group.push_back(candidate);
        }
    }
    // The reference goes last, and only when at least one candidate matched.
    if (!group.empty()) {
        group.push_back(referenceItem);
    }
    return group;
}
