/*
 * Reduces company names to the part that tells them apart. One pass erases legal forms wherever
 * they stand, after a cheap test of first characters; another drops whatever is in brackets. The
 * two are independent, and the second answers with an empty string when it has no usable shorter
 * name.
 */
#include "address/company_name.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace zipsearch::address {
namespace {

// Folded, as names are compared: full-width brackets have become ASCII.
constexpr std::u32string_view kLegalForms[] = {U"株式会社", U"有限会社", U"合同会社", U"(株)",
                                               U"(有)",     U"(同)",     U"㈱",       U"㈲"};

// Every legal form begins with one of these.
bool beginsLegalForm(char32_t c) {
    // A form added to kLegalForms with a new first character needs it here too, or names holding
    // it are returned untouched.
    return c == U'株' || c == U'有' || c == U'合' || c == U'(' || c == U'㈱' || c == U'㈲';
}

}  // namespace

bool mayHoldLegalForm(TextView name) {
    // True is only a hint: an ordinary name containing 合 passes as well.
    return std::any_of(name.begin(), name.end(), beginsLegalForm);
}

template <typename String>
String withoutLegalForm(String name) {
    const bool any = std::any_of(name.begin(), name.end(),
                                 [](auto c) { return beginsLegalForm(static_cast<char32_t>(c)); });
    if (!any) {
        return name;
    }
    using Char = typename String::value_type;  // every form's characters fit
    for (const std::u32string_view form : kLegalForms) {
        const auto first = static_cast<Char>(form.front());
        for (auto at = std::find(name.begin(), name.end(), first); at != name.end();
             at = std::find(at, name.end(), first)) {
            const bool here = static_cast<std::size_t>(name.end() - at) >= form.size() &&
                              std::equal(form.begin(), form.end(), at, [](char32_t a, Char b) {
                                  return a == static_cast<char32_t>(b);
                              });
            // erase returns the place after the removed form, so the search goes on there and
            // repeated forms all go.
            at = here ? name.erase(at, at + static_cast<std::ptrdiff_t>(form.size())) : at + 1;
        }
    }
    return name;
}

// The template's body is visible only here, so each string type callers use must be instantiated
// explicitly.
template std::u16string withoutLegalForm(std::u16string name);

std::u16string withoutBracketedParts(std::u16string_view name) {
    std::u16string bare;
    if (name.find(u'(') == std::u16string_view::npos) {
        return bare;  // most names: nothing is built for them
    }
    std::size_t depth = 0;
    for (const char16_t c : name) {
        if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth > 0) {
            // Depth counts nesting: あさひ(本店(東))銀行 gives あさひ銀行. A closing bracket with none open is
            // kept as text.
            --depth;
        } else if (depth == 0) {
            bare += c;
        }
    }
    // An unclosed bracket would have swallowed the rest of the name, and a single character is too
    // little to compare.
    if (depth != 0 || bare.size() < 2) {
        bare.clear();
    }
    return bare;
}
template Text withoutLegalForm(Text name);

}  // namespace zipsearch::address
