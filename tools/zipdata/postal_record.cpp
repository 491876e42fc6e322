#include "tools/zipdata/postal_record.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zipsearch::zipdata {

void failAt(const std::string& path, std::int64_t line, const std::string& what) {
    throw BuildError(path + ":" + std::to_string(line) + ": " + what);
}

std::string readFileBytes(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw BuildError(path + ": 読み込めるファイルではありません。");
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file && !file.eof()) {
        throw BuildError(path + ": 読み込みに失敗しました。");
    }
    return bytes;
}

}  // namespace zipsearch::zipdata
