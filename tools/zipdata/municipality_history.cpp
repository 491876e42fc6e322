#include "tools/zipdata/municipality_history.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "tools/zipdata/csv_text.h"
#include "tools/zipdata/source_file.h"

namespace zipsearch::zipdata {
namespace {

constexpr std::size_t kColumns = 8;

// A municipality as the record names one: its code and its name at the
// time (a rename keeps the code).
using Place = std::pair<Text, Text>;

struct Token {
    Place place;
    std::size_t begin;
    std::size_t end;
};

struct Edge {
    Place to;
    std::string date;
};

bool isLocalCode(TextView text) {
    return text.size() == 5 &&
           std::all_of(text.begin(), text.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

bool contains(TextView text, std::u32string_view part) {
    return text.find(part) != TextView::npos;
}

// The municipalities a sentence names as 名前(01234), or 名前(よみ、01234)
// where it gives the reading; a 郡's code (稗貫郡(03340)の廃止) names no
// municipality and is passed over. The name is the longest of the code's
// names that the text before the bracket ends with.
std::vector<Token> tokensOf(TextView sentence, const std::map<Text, std::vector<Text>>& names) {
    std::vector<Token> tokens;
    for (std::size_t open = 0; open < sentence.size(); ++open) {
        if (sentence[open] != U'(' && sentence[open] != U'（') {
            continue;
        }
        const std::size_t close = sentence.find_first_of(U")）", open);
        if (close == TextView::npos) {
            break;
        }
        TextView inner = sentence.substr(open + 1, close - open - 1);
        if (const std::size_t comma = inner.rfind(U'、'); comma != TextView::npos) {
            inner.remove_prefix(comma + 1);
        }
        const auto known = names.find(Text(inner));
        if (!isLocalCode(inner) || known == names.end()) {
            continue;
        }
        const TextView before = sentence.substr(0, open);
        const Text* longest = nullptr;
        for (const Text& name : known->second) {
            if (before.ends_with(name) && (longest == nullptr || name.size() > longest->size())) {
                longest = &name;
            }
        }
        if (longest != nullptr) {
            tokens.push_back({{Text(inner), *longest}, open - longest->size(), close + 1});
        }
    }
    return tokens;
}

// The sentences of a change's text: its lines, and a ward reorganisation's
// parts each up to its に再編.
std::vector<TextView> sentencesOf(TextView text) {
    std::vector<TextView> sentences;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == TextView::npos) {
            end = text.size();
        }
        const std::u32string_view reorganised = U"に再編";
        for (TextView line = text.substr(start, end - start); !line.empty();) {
            const std::size_t cut = line.find(reorganised);
            const std::size_t length =
                cut == TextView::npos ? line.size() : cut + reorganised.size();
            sentences.push_back(line.substr(0, length));
            line.remove_prefix(length);
        }
        start = end + 1;
    }
    return sentences;
}

// Where the municipalities a sentence names went: none for a sentence
// that abolishes, creates or splits without ending a name (の廃止, の新設,
// 分離, 分割, a change of status).
void addEdges(TextView sentence, const Place& recorded, const std::string& date,
              const std::map<Text, std::vector<Text>>& names,
              std::map<Place, std::vector<Edge>>& edges) {
    const std::vector<Token> tokens = tokensOf(sentence, names);
    if (tokens.empty() || contains(sentence, U"分割") || contains(sentence, U"分離")) {
        return;
    }
    // 浜松市(22202)の浜松市(22130)への政令指定都市施行: the city's new code,
    // which its wards hold today.
    if (contains(sentence, U"政令指定都市")) {
        if (tokens.size() >= 2) {
            edges[tokens[0].place].push_back({tokens[1].place, date});
        }
        return;
    }
    const std::size_t created = sentence.find(U"を新設");
    if (contains(sentence, U"の廃止") || contains(sentence, U"移行") ||
        (contains(sentence, U"の新設") && created == TextView::npos)) {
        return;
    }
    Place target = tokens.back().place;
    if (created != TextView::npos) {
        const auto named =
            std::find_if(tokens.begin(), tokens.end(),
                         [created](const Token& token) { return token.end == created; });
        if (named != tokens.end()) {
            target = named->place;
        } else {
            // …が合併し、今治市を新設: the new municipality named without its
            // code keeps that of the one of its name.
            const std::size_t comma = sentence.rfind(U'、', created);
            const Text name(sentence.substr(comma == TextView::npos ? 0 : comma + 1,
                                            created - (comma == TextView::npos ? 0 : comma + 1)));
            const auto same = std::find_if(tokens.begin(), tokens.end(), [&](const Token& token) {
                return token.place.second == name;
            });
            if (same != tokens.end()) {
                target = same->place;
            } else if (recorded.second == name) {
                target = recorded;
            } else {
                return;
            }
        }
    }
    for (const Token& token : tokens) {
        // 浜松市（22130）の区の再編: the city whose wards change stays.
        if (token.place == target || sentence.substr(token.end).starts_with(U"の区の再編")) {
            continue;
        }
        edges[token.place].push_back({target, date});
    }
}

// A municipality's name without its 郡, as KEN_ALL writes towns and
// villages (東磐井郡東山町 as 東山町).
TextView withoutDistrict(TextView name) {
    const std::size_t district = name.find(U'郡');
    return district == TextView::npos ? name : name.substr(district + 1);
}

}  // namespace

std::vector<OldName> oldNamesFromHistory(const std::string& path, const SourceData& addresses,
                                         std::string_view since) {
    const Text text = decodeCsvText(path, readSourceFile(path).bytes);
    struct Record {
        Place place;
        Text prefecture;
        Text group;  // 郡, or a ward's designated city; a Hokkaido 支庁 otherwise
        std::string date;
        Text change;
    };
    std::vector<Record> records;
    std::map<Text, std::vector<Text>> names;  // code → every name it has had
    eachCsvRecord(text, [&](std::vector<Text>& fields, std::int64_t line) {
        if (fields.size() != kColumns) {
            failColumns(path, line, fields.size(), kColumns);
        }
        if (!isLocalCode(fields[0])) {
            return;  // the header
        }
        const bool city = fields[4].empty();  // a designated city's own record
        Text& name = city ? fields[2] : fields[4];
        std::vector<Text>& known = names[fields[0]];
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            known.push_back(name);
        }
        records.push_back({{fields[0], name},
                           fields[1],
                           city ? Text() : fields[2],
                           toUtf8(fields[6]),
                           std::move(fields[7])});
    });

    std::map<Place, std::vector<Edge>> edges;
    std::map<Place, std::pair<Text, Text>> where;  // prefecture and group
    for (const Record& record : records) {
        where.emplace(record.place, std::pair{record.prefecture, record.group});
        for (const TextView sentence : sentencesOf(record.change)) {
            addEdges(sentence, record.place, record.date, names, edges);
        }
    }

    // Today's municipalities by code, as KEN_ALL writes them.
    std::map<Text, std::set<std::pair<Text, Text>>> today;
    std::set<std::pair<Text, Text>> inUse;  // prefecture, name without 郡
    for (const PostalRecord& record : addresses.records) {
        if (!record.localCode.empty()) {
            today[record.localCode].emplace(record.prefecture, record.city);
            inUse.emplace(record.prefecture, Text(withoutDistrict(record.city)));
        }
    }
    // Where a place's area is today: the municipalities its chain of changes
    // ends in; a designated city's code, which no address carries, is its
    // wards.
    std::set<Place> visiting;
    const std::function<void(const Place&, std::set<std::pair<Text, Text>>&)> successors =
        [&](const Place& place, std::set<std::pair<Text, Text>>& found) {
            if (!visiting.insert(place).second) {
                return;
            }
            if (const auto next = edges.find(place); next != edges.end()) {
                for (const Edge& edge : next->second) {
                    successors(edge.to, found);
                }
            } else if (const auto current = today.find(place.first); current != today.end()) {
                found.insert(current->second.begin(), current->second.end());
            } else if (const auto at = where.find(place);
                       at != where.end() && place.second.ends_with(U"市")) {
                for (const auto& [code, municipalities] : today) {
                    for (const auto& [prefecture, name] : municipalities) {
                        if (prefecture == at->second.first && name.starts_with(place.second) &&
                            name.ends_with(U"区")) {
                            found.emplace(prefecture, name);
                        }
                    }
                }
            }
            visiting.erase(place);
        };

    std::set<std::tuple<Text, Text, std::string, Text, Text>> named;
    for (const auto& [place, out] : edges) {
        const auto at = where.find(place);
        if (at == where.end()) {
            continue;
        }
        std::string date = out.front().date;
        for (const Edge& edge : out) {
            date = std::min(date, edge.date);
        }
        const auto& [prefecture, group] = at->second;
        const bool ward = group.ends_with(U"市");
        const Text written = ward || group.ends_with(U"郡") ? group + place.second : place.second;
        if (date < since || (!ward && inUse.contains({prefecture, place.second}))) {
            continue;
        }
        std::set<std::pair<Text, Text>> found;
        successors(place, found);
        // A name its successor bears, or whose wards bear it (さいたま市 of
        // さいたま市浦和区), is in use.
        const bool kept = std::any_of(found.begin(), found.end(), [&](const auto& municipality) {
            return withoutDistrict(municipality.second).starts_with(withoutDistrict(written));
        });
        if (kept) {
            continue;
        }
        for (const auto& [todayPrefecture, municipality] : found) {
            named.emplace(prefecture, written, date, todayPrefecture, municipality);
        }
    }
    std::vector<OldName> oldNames;
    for (const auto& [prefecture, name, date, todayPrefecture, municipality] : named) {
        oldNames.push_back({prefecture, name, date, todayPrefecture, municipality});
    }
    return oldNames;
}

}  // namespace zipsearch::zipdata
