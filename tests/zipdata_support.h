#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// Writes a .zip archive of the files given (name, contents).
inline void writeZip(const std::filesystem::path& path,
                     const std::vector<std::pair<std::string, std::string>>& files) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, contents] : files) {
        zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

}  // namespace zipsearch::zipdata::testing
