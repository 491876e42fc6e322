#include "runtime/application_directory.h"

#include <filesystem>

namespace zipsearch {

std::string applicationDirectory() {
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    return executable.parent_path().string();
}

}  // namespace zipsearch
