/*
 * Holds the fixed table of prefectures and finds an entry by its whole name or by the start of an
 * address. Both lookups walk the table in order and return a pointer into it, or null when nothing
 * matches, so callers must test the result.
 */
#include "tools/zipdata/prefectures.h"

namespace zipsearch::zipdata {

const std::array<Prefecture, 47>& prefectures() {
    // Static, so pointers to its entries stay good for the whole run. The rows stand in code
    // order: code n is at index n - 1, so 長野県 with code 20 is at index 19.
    static constexpr std::array<Prefecture, 47> kPrefectures{{
        {1, U"北海道", "01hokkaido"},   {2, U"青森県", "02aomori"},
        {3, U"岩手県", "03iwate"},      {4, U"宮城県", "04miyagi"},
        {5, U"秋田県", "05akita"},      {6, U"山形県", "06yamagata"},
        {7, U"福島県", "07fukushima"},  {8, U"茨城県", "08ibaraki"},
        {9, U"栃木県", "09tochigi"},    {10, U"群馬県", "10gunma"},
        {11, U"埼玉県", "11saitama"},   {12, U"千葉県", "12chiba"},
        {13, U"東京都", "13tokyo"},     {14, U"神奈川県", "14kanagawa"},
        {15, U"新潟県", "15niigata"},   {16, U"富山県", "16toyama"},
        {17, U"石川県", "17ishikawa"},  {18, U"福井県", "18fukui"},
        {19, U"山梨県", "19yamanashi"}, {20, U"長野県", "20nagano"},
        {21, U"岐阜県", "21gifu"},      {22, U"静岡県", "22shizuoka"},
        {23, U"愛知県", "23aichi"},     {24, U"三重県", "24mie"},
        {25, U"滋賀県", "25shiga"},     {26, U"京都府", "26kyoto"},
        {27, U"大阪府", "27osaka"},     {28, U"兵庫県", "28hyogo"},
        {29, U"奈良県", "29nara"},      {30, U"和歌山県", "30wakayama"},
        {31, U"鳥取県", "31tottori"},   {32, U"島根県", "32shimane"},
        {33, U"岡山県", "33okayama"},   {34, U"広島県", "34hiroshima"},
        {35, U"山口県", "35yamaguchi"}, {36, U"徳島県", "36tokushima"},
        {37, U"香川県", "37kagawa"},    {38, U"愛媛県", "38ehime"},
        {39, U"高知県", "39kochi"},     {40, U"福岡県", "40fukuoka"},
        {41, U"佐賀県", "41saga"},      {42, U"長崎県", "42nagasaki"},
        {43, U"熊本県", "43kumamoto"},  {44, U"大分県", "44oita"},
        {45, U"宮崎県", "45miyazaki"},  {46, U"鹿児島県", "46kagoshima"},
        {47, U"沖縄県", "47okinawa"},
    }};
    return kPrefectures;
}

// The whole name must match, its last character included: 長野県 is found, 長野 gives null.
const Prefecture* prefectureNamed(TextView name) {
    for (const Prefecture& prefecture : prefectures()) {
        if (prefecture.name == name) {
            return &prefecture;
        }
    }
    return nullptr;
}

const Prefecture* prefectureAtStartOf(TextView address) {
    // No prefecture's name begins another's, so the first hit is the only one.
    for (const Prefecture& prefecture : prefectures()) {
        // substr cuts to what is there, so an address shorter than the name, even an empty one,
        // compares unequal and does not throw. 長野県岡谷市 is cut to three characters for 長野県 and to
        // four for 神奈川県.
        if (address.substr(0, prefecture.name.size()) == prefecture.name) {
            return &prefecture;
        }
    }
    return nullptr;
}

}  // namespace zipsearch::zipdata
