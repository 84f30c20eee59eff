/*
 * Checks the srm option parser and its overwrite machinery without running the binary.
 * SrmOptions::parse turns an argument list into a scheme, flags and targets, each target
 * optionally carrying expected identities. PassScheme::passes expands a scheme into its list of
 * passes. FileOverwriter writes those passes over a file's data extents and calls back after each
 * pass. The block test uses that callback to capture the content on disk after every pass and
 * compare it, 512 bytes at a time, with the original.
 */
#include "FileOverwriter.h"
#include "SrmOptions.h"
#include "support/TempTree.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Kind = PassScheme::Kind;

// Each row pairs an option string with whether it is accepted and, when it is, the scheme it
// selects; the two paths after the option must become two targets.
TEST(SrmOptions, ReadsTheFourOptionStringsAndRejectsOthers) {
    struct Case {
        std::string_view option;
        bool valid;
        Kind scheme;
    };
    // The accepted strings differ only in the letter after f: s gives one random pass, E three
    // passes, m seven, and none of the three gives the 35-pass scheme. Two scheme letters, an
    // unknown letter, a missing leading dash and a bare dash are refused.
    for (const Case& c :
         {Case{"-fsvrz", true, Kind::OneRandom}, Case{"-fEvrz", true, Kind::ThreePass},
          Case{"-fmvrz", true, Kind::DoD7}, Case{"-fvrz", true, Kind::Gutmann35},
          Case{"-fsEvrz", false, {}}, Case{"-fxvrz", false, {}}, Case{"fsvrz", false, {}},
          Case{"-", false, {}}}) {
        std::string error;
        const auto options = SrmOptions::parse({c.option, "a", "b"}, error);
        // The option is streamed into the failure message so that a failing row names itself.
        ASSERT_EQ(options.has_value(), c.valid) << c.option;
        if (c.valid) {
            EXPECT_EQ(options->scheme, c.scheme) << c.option;
            EXPECT_TRUE(options->force && options->verbose && options->recursive &&
                        options->zeroFill);
            ASSERT_EQ(options->targets.size(), 2U);
            EXPECT_EQ(options->targets[1].path, "b");
        } else {
            // A refusal must come with a message; an empty error string fails here.
            EXPECT_FALSE(error.empty());
        }
    }
    std::string error;
    // An option with no path after it is refused even though the option string itself is valid.
    EXPECT_FALSE(SrmOptions::parse({"-fsvrz"}, error)) << "no path";
}

// Identities go with the path after them; a value that looks like an option is a path only
// after "--".
TEST(SrmOptions, ExpectedIdentitiesAndTheEndOfOptions) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view firstPath; // empty: refused
    };
    // Only the first two rows are accepted. The rest are refused for one of these reasons: an
    // option-like value without a preceding "--", --expect with a single identity, a two-part
    // identity or trailing characters, --expect after a path, or --expect with no value.
    for (const Case& c :
         {Case{{"-fsvrz", "--expect", "1:2:3,1:4:3", "--", "-a"}, "-a"},
          Case{{"-fsvrz", "--expect", "1:2:3,1:4:3", "a", "b"}, "a"}, Case{{"-fsvrz", "-a"}, ""},
          Case{{"-fsvrz", "--all"}, ""}, Case{{"-fsvrz", "--expect", "1:2:3", "a"}, ""},
          Case{{"-fsvrz", "--expect", "1:2,1:4:3", "a"}, ""},
          Case{{"-fsvrz", "--expect", "1:2:3x,1:4:3", "a"}, ""},
          Case{{"-fsvrz", "a", "--expect", "1:2:3,1:4:3"}, ""}, Case{{"-fsvrz", "--expect"}, ""}}) {
        std::string error;
        const auto options = SrmOptions::parse(c.args, error);
        // The last argument labels the row in a failure, since the rows share their leading
        // arguments.
        ASSERT_EQ(options.has_value(), !c.firstPath.empty()) << c.args.back();
        if (!options) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        const SrmOptions::Target& first = options->targets.front();
        EXPECT_EQ(first.path, c.firstPath);
        // Both accepted rows expect the same pair, so the first identity becomes the target's
        // parent and the second its item.
        EXPECT_EQ(first.parent, (FileIdentity{1, 2, 3}));
        EXPECT_EQ(first.item, (FileIdentity{1, 4, 3}));
        if (options->targets.size() > 1) {
            // In the second row, "b" follows "a" and must carry no parent identity of its own.
            EXPECT_FALSE(options->targets[1].parent) << "identities go with one path only";
        }
    }
}

TEST(PassScheme, PassCountsAndTheirZeroFill) {
    for (const auto& [kind, count] :
         {std::pair{Kind::OneRandom, 1u}, std::pair{Kind::ThreePass, 3u}, std::pair{Kind::DoD7, 7u},
          std::pair{Kind::Gutmann35, 35u}}) {
        // Without zero fill the count is the scheme's own; with it one pass of zero bytes is
        // appended, so the three-pass scheme gives 4 passes.
        EXPECT_EQ(PassScheme::passes(kind, false).size(), count);
        const auto zeroed = PassScheme::passes(kind, true);
        ASSERT_EQ(zeroed.size(), count + 1);
        EXPECT_EQ(zeroed.back(), Pass::byte(0));
    }
    const auto three = PassScheme::passes(Kind::ThreePass, false);
    EXPECT_TRUE(three[0].random);
    // An XOR of 0xFF between the first bytes means every bit of pass 2 is the inverse of pass 1,
    // as with 0x55 and 0xAA.
    EXPECT_EQ(std::to_integer<unsigned>(three[1].pattern[0] ^ three[2].pattern[0]), 0xFFu)
        << "a pattern and its complement";
}

// The file's content as it stands on disk after each pass, read back through the same
// descriptor.
std::vector<std::string> contentAfterEachPass(const std::filesystem::path& file,
                                              const std::vector<Pass>& passes) {
    std::vector<std::string> seen;
    RandomStream random;
    // The callback reads the whole file with pread at offset 0 on the overwriter's own descriptor,
    // so it sees what the pass wrote without reopening the file.
    FileOverwriter overwriter(random, [&](int fd, std::size_t) {
        std::string content(std::filesystem::file_size(file), '\0');
        EXPECT_EQ(::pread(fd, content.data(), content.size(), 0),
                  static_cast<ssize_t>(content.size()));
        seen.push_back(std::move(content));
    });
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    // The extents come from dataExtents for the file's current size. A result other than 0 fails
    // the test, but what was captured is still returned.
    EXPECT_EQ(overwriter.overwrite(
                  fd, FileOverwriter::dataExtents(fd, std::filesystem::file_size(file)), passes),
              0);
    ::close(fd);
    return seen;
}

// A length that spans several writes and ends in a partial block.
constexpr std::size_t kFileBytes = 2 * FileOverwriter::kChunkBytes + 4096 + 17;

std::string secretContent() {
    std::string content;
    // Each line carries its own offset, so the content changes from place to place instead of
    // repeating one block.
    while (content.size() < kFileBytes) {
        content += "TIDEWELL-SECRET-" + std::to_string(content.size()) + "\n";
    }
    // The loop can overshoot by up to one line, so the string is cut back to exactly kFileBytes.
    content.resize(kFileBytes);
    return content;
}

std::string patternOf(const Pass& pass, std::size_t size) {
    std::string expected(size, '\0');
    for (std::size_t at = 0; at < size; ++at) {
        // Fixed patterns repeat every three bytes, so byte at takes pattern[at % 3]; for example,
        // byte 4 takes pattern[1].
        expected[at] = static_cast<char>(pass.pattern[at % 3]);
    }
    return expected;
}

// No 512-byte block of the original survives any pass, and each pass writes what it says.
TEST(FileOverwriter, EveryPassReplacesEveryBlock) {
    TempTree tree;
    const std::string secret = secretContent();
    for (const Kind kind : {Kind::OneRandom, Kind::ThreePass, Kind::DoD7, Kind::Gutmann35}) {
        // The file is rewritten for each scheme so that every scheme starts from the secret.
        const auto file = tree.write("secret.txt", secret);
        const auto passes = PassScheme::passes(kind, true);
        const auto seen = contentAfterEachPass(file, passes);
        ASSERT_EQ(seen.size(), passes.size());
        std::string previous = secret;
        for (std::size_t p = 0; p < passes.size(); ++p) {
            const std::string& now = seen[p];
            ASSERT_EQ(now.size(), secret.size());
            for (std::size_t at = 0; at < now.size(); at += 512) {
                // compare clamps the count to what is left, so the last step also checks the
                // shorter tail; a match anywhere means an original block outlived the pass.
                ASSERT_NE(now.compare(at, 512, secret, at, 512), 0)
                    << "pass " << p << " left a block at " << at;
            }
            if (passes[p].random) {
                // A random pass cannot be predicted, so it is only required to differ from the
                // content before it.
                EXPECT_NE(now, previous) << "pass " << p;
            } else {
                // A fixed pass, the final zero pass included, must leave exactly its repeated
                // pattern across the whole file.
                EXPECT_TRUE(now == patternOf(passes[p], now.size())) << "pass " << p;
            }
            previous = now;
        }
    }
}

} // namespace
