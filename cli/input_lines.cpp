#include "cli/input_lines.h"

#include <cerrno>
#include <cstdlib>

#include "messages/messages.h"

namespace zipsearch::cli {

InputLines::~InputLines() {
    std::free(buffer_);
}

std::optional<std::string> InputLines::next() {
    errno = 0;
    const ssize_t length = ::getline(&buffer_, &capacity_, input_);
    if (length < 0) {
        if (std::ferror(input_)) {
            const int error = errno;
            throw ReadError{messages::format(messages::tr("cannot read {1}: {2}"),
                                             {name_, messages::reason(error)})};
        }
        return std::nullopt;
    }
    std::string line(buffer_, static_cast<std::size_t>(length));
    // Editors that save UTF-8 may mark it so: the mark is no part of the
    // first line.
    if (first_ && line.starts_with("\xEF\xBB\xBF")) {
        line.erase(0, 3);
    }
    first_ = false;
    if (line.ends_with('\n')) {
        line.pop_back();
    }
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    return line;
}

}  // namespace zipsearch::cli
