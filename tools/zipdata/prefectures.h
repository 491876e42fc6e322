#pragma once

#include <array>
#include <string_view>

#include "runtime/text.h"

namespace zipsearch::zipdata {

struct Prefecture {
    int code;               // JIS X 0401, 1 to 47
    TextView name;          // 北海道 ... 沖縄県
    std::string_view stem;  // data file name without ".txt", e.g. 20nagano
};

// The 47 prefectures in JIS order.
const std::array<Prefecture, 47>& prefectures();

const Prefecture* prefectureNamed(TextView name);

// The prefecture whose name the address begins with.
const Prefecture* prefectureAtStartOf(TextView address);

}  // namespace zipsearch::zipdata
