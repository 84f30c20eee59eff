// Writes a deterministic file tree for the benchmarks: nested folders, files of log-normal
// sizes with pseudo-random content, and some symbolic links to files and folders.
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

struct Folder {
    fs::path path;
    int depth;
};

class Generator {
public:
    Generator(fs::path root, std::uint64_t seed) : m_root(std::move(root)), m_random(seed) {}

    void run(std::size_t files) {
        makeFolders(files / 12 + 1);
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < files; ++i) {
            total += writeFile(pickFolder().path / ("file" + std::to_string(i) + extension(i)));
        }
        for (std::size_t i = 0; i < files / 100; ++i) {
            makeLink(i);
        }
        std::cout << files << " files, " << m_folders.size() << " folders, " << total
                  << " bytes in " << m_root << '\n';
    }

private:
    std::uint64_t below(std::uint64_t bound) { return m_random() % bound; }

    // Box-Muller, so the tree is the same with every standard library.
    double normal() {
        const double u1 = (static_cast<double>(m_random() >> 11) + 1.0) * 0x1p-53;
        const double u2 = static_cast<double>(m_random() >> 11) * 0x1p-53;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
    }

    // Median 2 KB, mean about 22 KB, capped at 256 MB.
    std::uint64_t logNormalSize() {
        const double size = std::exp(std::log(2000.0) + 2.2 * normal());
        return static_cast<std::uint64_t>(std::min(size, 256.0 * 1024 * 1024));
    }

    static const char* extension(std::size_t i) {
        static const char* const kinds[] = {".txt", ".jpg", ".pdf", ".mp3", ".log", ".dat"};
        return kinds[i % std::size(kinds)];
    }

    void makeFolders(std::size_t count) {
        fs::create_directories(m_root);
        m_folders.push_back({m_root, 0});
        while (m_folders.size() < count) {
            const Folder parent = m_folders[below(m_folders.size())];
            if (parent.depth >= 6) {
                continue;
            }
            const fs::path path = parent.path / ("dir" + std::to_string(m_folders.size()));
            fs::create_directory(path);
            m_folders.push_back({path, parent.depth + 1});
        }
    }

    const Folder& pickFolder() { return m_folders[below(m_folders.size())]; }

    std::uint64_t writeFile(const fs::path& path) {
        const std::uint64_t size = logNormalSize();
        std::ofstream out(path, std::ios::binary);
        std::vector<std::uint64_t> block(8192);
        for (std::uint64_t written = 0; written < size;) {
            for (auto& word : block) {
                word = m_random();
            }
            const std::uint64_t chunk = std::min<std::uint64_t>(size - written, block.size() * 8);
            out.write(reinterpret_cast<const char*>(block.data()),
                      static_cast<std::streamsize>(chunk));
            written += chunk;
        }
        return size;
    }

    void makeLink(std::size_t i) {
        const fs::path target = pickFolder().path;
        const fs::path link = pickFolder().path / ("link" + std::to_string(i));
        std::error_code ignored;
        fs::create_symlink(target, link, ignored);
    }

    fs::path m_root;
    std::mt19937_64 m_random;
    std::vector<Folder> m_folders;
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
    if (fs::exists(root)) {
        std::cerr << "tidewell-bench-tree: " << root << " already exists\n";
        return 2;
    }
    Generator(root, seed).run(files);
    return 0;
}
