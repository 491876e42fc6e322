#include "runtime/application_directory.h"

#include <unistd.h>

#include <stdexcept>

namespace zipsearch {

std::string applicationDirectory() {
    // Read straight from the system rather than through std::filesystem,
    // whose path conversions would bring the locale machinery into every
    // start of the command line.
    std::string executable(4096, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
        if (length < 0) {
            throw std::runtime_error("cannot find the program's own folder in /proc/self/exe");
        }
        if (static_cast<std::size_t>(length) < executable.size()) {
            executable.resize(static_cast<std::size_t>(length));
            break;
        }
        executable.resize(executable.size() * 2);
    }
    const std::size_t slash = executable.rfind('/');
    return slash == 0 ? "/" : executable.substr(0, slash);
}

}  // namespace zipsearch
