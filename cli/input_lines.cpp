/*
 * Reads an input stream line by line, dropping a leading byte-order mark and the line ends, and
 * can look ahead for the encoding. The look-ahead reads only before the first next(), and then
 * puts the stream back where it was. first_ and byteOrderMark_ tie the two together: next() sets
 * them and encodingAhead() goes by them.
 */
#include "cli/input_lines.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "messages/messages.h"

namespace zipsearch::cli {

// getline allocates and grows buffer_, so free() releases it; the stream stays the caller's to
// close.
InputLines::~InputLines() {
    std::free(buffer_);
}

std::optional<std::string> InputLines::next() {
    errno = 0;
    const ssize_t length = ::getline(&buffer_, &capacity_, input_);
    if (length < 0) {
        if (std::ferror(input_)) {
            // Saved before the message calls can change it.
            const int error = errno;
            throw ReadError{messages::format(messages::tr("cannot read {1}: {2}"),
                                             {name_, messages::reason(error)})};
        }
        return std::nullopt;
    }
    std::string line(buffer_, static_cast<std::size_t>(length));
    // Editors that save UTF-8 may mark it so: the mark is no part of the
    // first line.
    if (first_ && !byteOrderMarkOf(line).empty()) {
        line.erase(0, kByteOrderMark.size());
        byteOrderMark_ = true;
    }
    first_ = false;
    if (line.ends_with('\n')) {
        line.pop_back();
    }
    // Also takes the CR off a last line that has no LF.
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    return line;
}

std::optional<Encoding> InputLines::encodingAhead() {
    if (byteOrderMark_) {
        return Encoding::kUtf8;
    }
    struct stat status {};
    const long start = std::ftell(input_);
    if (!first_ || ::fstat(::fileno(input_), &status) != 0 || !S_ISREG(status.st_mode) ||
        start < 0) {
        return std::nullopt;
    }
    std::string ahead(std::size_t{64} << 10, '\0');
    ahead.resize(std::fread(ahead.data(), 1, ahead.size(), input_));
    // A short file sets the end-of-file flag and a failed read the error flag. An error flag left
    // set would make next() report the plain end of the input as a read error.
    std::clearerr(input_);
    if (std::fseek(input_, start, SEEK_SET) != 0) {
        return std::nullopt;
    }
    if (!byteOrderMarkOf(ahead).empty()) {
        return Encoding::kUtf8;
    }
    // The last line read ahead may stop inside a character: it is left out.
    std::string_view lines(ahead);
    // A line that reads in both encodings, or in neither, shows nothing, and the search goes on to
    // the next.
    for (std::size_t end; (end = lines.find('\n')) != std::string_view::npos;
         lines.remove_prefix(end + 1)) {
        if (const std::optional<Encoding> shown = encodingShownBy(lines.substr(0, end))) {
            return shown;
        }
    }
    return std::nullopt;
}

}  // namespace zipsearch::cli
