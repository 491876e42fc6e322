#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The programs' own messages (usage, files they cannot read, what zipdata
// did) in the user's language, through gettext: Japanese where the locale's
// language is Japanese, the English of the source otherwise. The search's
// and the window's texts are Japanese always and do not come through here.
namespace zipsearch::messages {

// The message in the user's language. The catalogue is found on first use:
// the "locale" folder beside the program (a build, a portable copy), or the
// system's, where an installation puts it.
const char* tr(const char* english);

// The system's reason for an errno value, in the user's language.
std::string reason(int error);

// The pattern with {1}, {2}, ... replaced by the values, so that a
// translation may put them in the order its language needs.
std::string format(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace zipsearch::messages
