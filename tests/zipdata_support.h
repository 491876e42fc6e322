#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata::testing {

// The message a build fails with; a test failure when it does not fail.
inline std::string buildError(const std::function<void()>& build) {
    try {
        build();
    } catch (const BuildError& error) {
        return error.what();
    }
    ADD_FAILURE() << "the build did not fail";
    return {};
}

}  // namespace zipsearch::zipdata::testing
