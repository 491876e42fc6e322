#pragma once

#include <algorithm>
#include <utility>

namespace zipsearch::address {

// Kanji that are different characters but look nearly alike, as a hand
// copying an address or a reader of a fax mistakes one for the other
// (末 and 未, 栗 and 粟, 輪 and 輸). A name of two characters written with
// one of them in place of the other is offered for a person to check;
// names of three or more are offered for any one character wrong.
inline constexpr std::pair<char32_t, char32_t> kLookAlikeKanji[] = {
    {U'末', U'未'}, {U'土', U'士'}, {U'己', U'已'}, {U'己', U'巳'}, {U'已', U'巳'}, {U'人', U'入'},
    {U'人', U'八'}, {U'入', U'八'}, {U'刀', U'力'}, {U'大', U'太'}, {U'大', U'犬'}, {U'太', U'犬'},
    {U'千', U'干'}, {U'日', U'曰'}, {U'天', U'夭'}, {U'王', U'玉'}, {U'綱', U'網'}, {U'輪', U'輸'},
    {U'栗', U'粟'}, {U'崇', U'祟'}, {U'鳥', U'烏'}, {U'鳥', U'島'}, {U'貝', U'見'}, {U'間', U'問'},
    {U'折', U'祈'}, {U'田', U'由'}, {U'田', U'甲'}, {U'由', U'甲'}, {U'由', U'申'}, {U'甲', U'申'},
    {U'矢', U'失'}, {U'牛', U'午'}, {U'堀', U'掘'}, {U'坂', U'板'}, {U'緑', U'縁'}, {U'徴', U'微'},
    {U'績', U'積'}, {U'侯', U'候'}, {U'瓜', U'爪'}, {U'宮', U'官'}, {U'崎', U'埼'}, {U'塚', U'琢'},
    {U'柿', U'杮'}, {U'旦', U'且'}, {U'幸', U'辛'}, {U'斤', U'斥'}, {U'衛', U'衝'}, {U'茂', U'戊'},
    {U'戌', U'戍'}, {U'鋼', U'網'}, {U'蓮', U'連'}, {U'沖', U'仲'}, {U'陳', U'陣'}, {U'墳', U'噴'},
    {U'汐', U'沙'}, {U'免', U'兎'}, {U'楊', U'揚'}, {U'橋', U'僑'}, {U'清', U'晴'}, {U'賀', U'貿'},
};

// Whether a and b are two kanji that look nearly alike, either way round.
constexpr bool lookAlike(char32_t a, char32_t b) {
    return std::any_of(std::begin(kLookAlikeKanji), std::end(kLookAlikeKanji),
                       [a, b](const std::pair<char32_t, char32_t>& pair) {
                           return (pair.first == a && pair.second == b) ||
                                  (pair.first == b && pair.second == a);
                       });
}

}  // namespace zipsearch::address
