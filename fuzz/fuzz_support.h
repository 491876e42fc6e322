#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zipsearch::fuzzing {

// One scratch directory for the whole fuzzing run, in the temporary
// directory (fuzz/run.sh points TMPDIR at a folder of its own, in memory
// where it can, and removes it at the end).
inline const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path directory = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zipsearch-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    return directory;
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The input cut at each byte 0xFF (which never occurs in code page 932 text)
// into at most `parts` pieces; missing pieces are empty.
inline std::vector<std::string_view> splitInput(const std::uint8_t* data, std::size_t size,
                                                std::size_t parts) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < parts) {
        const std::size_t cut = input.find('\xFF');
        if (cut == std::string_view::npos) {
            break;
        }
        pieces.push_back(input.substr(0, cut));
        input.remove_prefix(cut + 1);
    }
    pieces.push_back(input);
    pieces.resize(parts);
    return pieces;
}

}  // namespace zipsearch::fuzzing
