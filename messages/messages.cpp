#include "messages/messages.h"

#include <libintl.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "runtime/application_directory.h"

namespace zipsearch::messages {
namespace {

constexpr const char* kDomain = "zipsearch";

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Done once, at the first message: a search that has nothing of its own to
// say never loads a locale.
bool bindCatalogue() {
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    const std::string beside = applicationDirectory() + "/locale";
    const std::string installed = applicationDirectory() + "/" + ZIPSEARCH_LOCALE_DIR_FROM_APP_DIR;
    bindtextdomain(kDomain, (isDirectory(beside) ? beside : installed).c_str());
    // Whatever the locale's character set, the programs write UTF-8.
    bind_textdomain_codeset(kDomain, "UTF-8");
    return true;
}

void bindOnce() {
    [[maybe_unused]] static const bool bound = bindCatalogue();
}

}  // namespace

const char* tr(const char* english) {
    // A message is often made from errno: the first one's setting up must
    // not change it.
    const int error = errno;
    bindOnce();
    const char* translated = dgettext(kDomain, english);
    errno = error;
    return translated;
}

std::string reason(int error) {
    bindOnce();  // the locale, for the system's wording too
    return std::strerror(error);
}

std::string format(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t n = i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 2] == '}'
                                  ? static_cast<std::size_t>(pattern[i + 1] - '1')
                                  : values.size();
        if (n < values.size()) {
            out += values.begin()[n];
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace zipsearch::messages
