#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "lookup/data_set.h"

namespace zipsearch::testing {

// The national data the build wrote beside the programs; the tests of the
// whole country skip where there are none.
class NationalData : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(ZIPSEARCH_NATIONAL_DATA) / "pref.txt")) {
            GTEST_SKIP() << "no national data beside the programs";
        }
    }

    DataSet data{ZIPSEARCH_NATIONAL_DATA};
};

}  // namespace zipsearch::testing
