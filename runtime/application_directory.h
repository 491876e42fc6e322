#pragma once

#include <string>

namespace zipsearch {

// The directory that holds the running executable, without a trailing
// separator unless it is the root.
std::string applicationDirectory();

}  // namespace zipsearch
