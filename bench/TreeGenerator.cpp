// Writes a deterministic file tree for the benchmarks: nested folders, files of log-normal
// sizes with pseudo-random content, some symbolic links to files and folders, and what a
// duplicate search must tell apart: copies, equal sizes with other content, equal first
// kilobytes with other tails, empty files, and application bundles (two of them identical).
//
//   tidewell-bench-tree DIR [--files N] [--seed S]

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A created folder and its nesting level below the root, which is 0; makeFolders never nests
// deeper than 6.
struct Folder {
    fs::path path;
    int depth;
};

// Every choice comes from m_random, seeded once, so the same seed and file count give the same
// tree. run builds folders first, then files, links and the duplicate cases, and the duplicate
// cases copy and measure files already written.
class Generator {
public:
    Generator(fs::path root, std::uint64_t seed) : m_root(std::move(root)), m_random(seed) {}

    void run(std::size_t files) {
        // One folder per 12 files, plus one; 150000 files gives 12,501 folders with the root.
        makeFolders(files / 12 + 1);
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < files; ++i) {
            total += writeFile(pickFolder().path / ("file" + std::to_string(i) + extension(i)));
        }
        // One symbolic link per 100 files, added after every folder exists.
        for (std::size_t i = 0; i < files / 100; ++i) {
            makeLink(i);
        }
        addDuplicateCases(files);
        // m_written.size() - files counts the files addDuplicateCases added; links are never
        // recorded in m_written.
        std::cout << files << " files and " << m_written.size() - files << " more for the "
                  << "duplicate search, " << m_folders.size() << " folders, " << total
                  << " bytes of originals in " << m_root << '\n';
    }

private:
    // Takes a 64-bit draw modulo bound, so bound must be non-zero.
    std::uint64_t below(std::uint64_t bound) { return m_random() % bound; }

    // Box-Muller, so the tree is the same with every standard library.
    double normal() {
        // The top 53 bits become a double in [0, 1); adding 1 shifts u1 into (0, 1], so std::log
        // never receives 0.
        const double u1 = (static_cast<double>(m_random() >> 11) + 1.0) * 0x1p-53;
        const double u2 = static_cast<double>(m_random() >> 11) * 0x1p-53;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
    }

    // Median 2 KB, mean about 22 KB, capped at 256 MB.
    std::uint64_t logNormalSize() {
        // Log-normal with median 2000 bytes and sigma 2.2; when normal() returns 1 the size is
        // 2000 × e^2.2, about 18,050 bytes.
        const double size = std::exp(std::log(2000.0) + 2.2 * normal());
        return static_cast<std::uint64_t>(std::min(size, 256.0 * 1024 * 1024));
    }

    static const char* extension(std::size_t i) {
        static const char* const kinds[] = {".txt", ".jpg", ".pdf", ".mp3", ".log", ".dat"};
        // Cycles by index, so files i and i + 6 share an extension.
        return kinds[i % std::size(kinds)];
    }

    void makeFolders(std::size_t count) {
        fs::create_directories(m_root);
        m_folders.push_back({m_root, 0});
        // Grows from random existing parents; a pick already at depth 6 is simply drawn again, and
        // numbering by current size keeps every folder name unique.
        while (m_folders.size() < count) {
            // Copied, because push_back below may reallocate m_folders.
            const Folder parent = m_folders[below(m_folders.size())];
            if (parent.depth >= 6) {
                continue;
            }
            const fs::path path = parent.path / ("dir" + std::to_string(m_folders.size()));
            fs::create_directory(path);
            m_folders.push_back({path, parent.depth + 1});
        }
    }

    // The reference stays valid because only makeFolders grows m_folders.
    const Folder& pickFolder() { return m_folders[below(m_folders.size())]; }

    std::uint64_t writeFile(const fs::path& path) { return writeFile(path, logNormalSize(), {}); }

    // size bytes of pseudo-random content after head (which may be empty).
    std::uint64_t writeFile(const fs::path& path, std::uint64_t size, const std::string& head) {
        // The intended size is recorded first, so pickWritten can choose this file later.
        m_written.push_back({path, size});
        std::ofstream out(path, std::ios::binary);
        out << head;
        // The head counts toward size: 5000 bytes with a 1024-byte head writes the head and then
        // 3976 random bytes.
        size -= std::min<std::uint64_t>(size, head.size());
        // 8192 words, 64 KiB, are refilled from the generator for each chunk.
        std::vector<std::uint64_t> block(8192);
        for (std::uint64_t written = 0; written < size;) {
            for (auto& word : block) {
                word = m_random();
            }
            // The last chunk is cut to what remains.
            const std::uint64_t chunk = std::min<std::uint64_t>(size - written, block.size() * 8);
            out.write(reinterpret_cast<const char*>(block.data()),
                      static_cast<std::streamsize>(chunk));
            written += chunk;
        }
        return size + head.size();
    }

    // Draws recorded files at random until one has at least minimumSize bytes.
    const fs::path& pickWritten(std::uint64_t minimumSize) {
        for (;;) {
            const auto& [path, size] = m_written[below(m_written.size())];
            if (size >= minimumSize) {
                return path;
            }
        }
    }

    static std::string firstBytes(const fs::path& path, std::size_t count) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(count, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        // gcount trims the result when the file is shorter than count.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return bytes;
    }

    void addDuplicateCases(std::size_t files) {
        // Taken before any copy is added, so only the original files are copied.
        const std::size_t originals = m_written.size();
        for (std::size_t i = 0; i < files / 10; ++i) {
            const fs::path source = m_written[below(originals)].first;
            const fs::path copy =
                pickFolder().path / ("copy" + std::to_string(i) + "-" + source.filename().string());
            fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
            // The size is read back from the copy on disk.
            m_written.push_back({copy, fs::file_size(copy)});
        }
        // Same size as a non-empty file but with fresh random content.
        for (std::size_t i = 0; i < files / 100; ++i) {
            const fs::path source = pickWritten(1);
            writeFile(pickFolder().path / ("samesize" + std::to_string(i) + ".dat"),
                      fs::file_size(source), {});
        }
        for (std::size_t i = 0; i < files / 100; ++i) {
            // Sources of at least 4096 bytes, so the copied first 1024 bytes are followed by at
            // least 3 KB of different content.
            const fs::path source = pickWritten(4096);
            writeFile(pickFolder().path / ("samehead" + std::to_string(i) + ".dat"),
                      fs::file_size(source), firstBytes(source, 1024));
        }
        for (std::size_t i = 0; i < 100; ++i) {
            writeFile(pickFolder().path / ("empty" + std::to_string(i) + ".txt"), 0, {});
        }
        for (const char* bundle : {"Viewer.app", "Viewer copy.app"}) {
            // Reseeding restarts the generator, so both bundles get identical names, sizes and
            // bytes.
            m_random.seed(99); // the same content in both
            for (int file = 0; file < 10; ++file) {
                const fs::path folder =
                    m_root / bundle / "Contents" / (file % 2 ? "Resources" : "MacOS");
                fs::create_directories(folder);
                writeFile(folder / ("part" + std::to_string(file)), 1000 + 100 * file, {});
            }
        }
        // Same names and sizes as the Viewer bundles, but all in Contents and drawn from the
        // generator after the reseeded runs, so the content differs.
        for (int file = 0; file < 10; ++file) {
            const fs::path folder = m_root / "Other.app" / "Contents";
            fs::create_directories(folder);
            writeFile(folder / ("part" + std::to_string(file)), 1000 + 100 * file, {});
        }
    }

    // Target and link folder are drawn independently, so a link may point at its own folder or an
    // ancestor; a failed create_symlink is ignored.
    void makeLink(std::size_t i) {
        const fs::path target = pickFolder().path;
        const fs::path link = pickFolder().path / ("link" + std::to_string(i));
        std::error_code ignored;
        fs::create_symlink(target, link, ignored);
    }

    fs::path m_root;
    std::mt19937_64 m_random;
    std::vector<Folder> m_folders;
    // Every written or copied file, with the size recorded for it.
    std::vector<std::pair<fs::path, std::uint64_t>> m_written;
};

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes a deterministic benchmark tree", "tidewell-bench-tree"};
    std::string root;
    std::size_t files = 150000;
    std::uint64_t seed = 20261212;
    app.add_option("DIR", root, "Folder to create (must not exist)")->required();
    app.add_option("--files", files, "Number of files");
    app.add_option("--seed", seed, "Random seed");
    CLI11_PARSE(app, argc, argv);
    // Refuses an existing folder, so earlier content never mixes into the tree; the exit code is
    // 2.
    if (fs::exists(root)) {
        std::cerr << "tidewell-bench-tree: " << root << " already exists\n";
        return 2;
    }
    Generator(root, seed).run(files);
    return 0;
}
