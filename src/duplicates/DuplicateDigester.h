#pragma once

#include "duplicates/CandidateFile.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Digests of candidate files and the grouping of one reference with its equal-size
// candidates. One object per thread: it owns its read buffer.
class DuplicateDigester {
public:
    DuplicateDigester();

    // The CRC-64 of the first 1024 bytes into md5_1k; false when the file cannot be opened.
    bool getMD5_1K(CandidateFile& item);
    // The same for a file of the open folder folderFd, opened by its name alone.
    bool getMD5_1KIn(int folderFd, CandidateFile& item);
    // The CRC-64 of the whole content into md5; false for an empty or unreadable file.
    bool getMD5(CandidateFile& item);
    // A file's length from its attributes, or 0 when they cannot be read.
    static std::uint64_t getFileSize(const std::string& path);

    // One grouping pass: the candidates (records of the reference's size, in walk order,
    // the reference not among them) whose first kilobyte and then whole content equal the
    // reference's, followed by the reference; empty when none match. A candidate is digested
    // whole only after its first kilobyte matched.
    FileItems getDuplicateFile(const std::shared_ptr<CandidateFile>& reference,
                               const FileItems& candidates);

    // Whole-content digests computed by every object so far (tests check what was read).
    static std::uint64_t wholeDigestCount() { return s_wholeDigests.load(); }

private:
    bool firstKilobyte(CandidateFile& item);
    bool firstKilobyte(int folderFd, const char* name, CandidateFile& item);
    bool wholeContent(CandidateFile& item);

    std::vector<unsigned char> m_Buf;
    static std::atomic<std::uint64_t> s_wholeDigests;
};
