#pragma once

#include <utility>

namespace zipsearch::address {

// Place names are written in old and new forms of the same kanji, and in
// variant forms that code page 932 holds beside the common ones (髙, 﨑 in
// the IBM extensions). Each pair is a form people or data write and the
// form both are read as. The pairs are the traditional forms the Cabinet's
// list of kanji for general use (常用漢字表) gives in brackets beside the
// forms in use, and the variants of the Ministry of Justice's list of
// kanji for personal names (人名用漢字) that place names carry.
inline constexpr std::pair<char32_t, char32_t> kKanjiVariants[] = {
    {U'\uFA10', U'塚'}, {U'﨑', U'崎'}, {U'嵜', U'崎'}, {U'髙', U'高'}, {U'澤', U'沢'},
    {U'濱', U'浜'},     {U'邊', U'辺'}, {U'邉', U'辺'}, {U'龍', U'竜'}, {U'德', U'徳'},
    {U'國', U'国'},     {U'廣', U'広'}, {U'齋', U'斎'}, {U'齊', U'斉'}, {U'藏', U'蔵'},
    {U'榮', U'栄'},     {U'櫻', U'桜'}, {U'澁', U'渋'}, {U'淺', U'浅'}, {U'檜', U'桧'},
    {U'嶋', U'島'},     {U'嶌', U'島'}, {U'峯', U'峰'}, {U'冨', U'富'}, {U'曾', U'曽'},
    {U'惠', U'恵'},     {U'應', U'応'}, {U'關', U'関'}, {U'鐵', U'鉄'}, {U'驛', U'駅'},
    {U'舊', U'旧'},     {U'戶', U'戸'}, {U'彌', U'弥'}, {U'萬', U'万'}, {U'與', U'与'},
    {U'寶', U'宝'},     {U'來', U'来'}, {U'會', U'会'}, {U'條', U'条'}, {U'壽', U'寿'},
    {U'當', U'当'},     {U'縣', U'県'}, {U'瀨', U'瀬'}, {U'眞', U'真'}, {U'將', U'将'},
    {U'實', U'実'},     {U'黑', U'黒'}, {U'莊', U'荘'}, {U'發', U'発'}, {U'歸', U'帰'},
    {U'燈', U'灯'},     {U'圓', U'円'}, {U'靑', U'青'}, {U'淸', U'清'}, {U'槇', U'槙'},
    {U'籠', U'篭'},     {U'增', U'増'}, {U'穗', U'穂'}, {U'惡', U'悪'}, {U'兒', U'児'},
    {U'溪', U'渓'},     {U'谿', U'渓'}, {U'邨', U'村'}, {U'嶽', U'岳'}, {U'禮', U'礼'},
    {U'壹', U'壱'},     {U'驒', U'騨'}, {U'鷗', U'鴎'}, {U'搜', U'捜'}, {U'橫', U'横'},
    {U'鄕', U'郷'},     {U'祿', U'禄'}, {U'藪', U'薮'}, {U'蘆', U'芦'}, {U'樂', U'楽'},
    {U'辨', U'弁'},     {U'瓣', U'弁'}, {U'辯', U'弁'}, {U'佛', U'仏'}, {U'賣', U'売'},
    {U'廳', U'庁'},     {U'學', U'学'}, {U'團', U'団'}, {U'區', U'区'}, {U'臺', U'台'},
    {U'豐', U'豊'},     {U'竈', U'竃'}, {U'鹽', U'塩'}, {U'瀧', U'滝'},
};

}  // namespace zipsearch::address
