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
    return c == U'株' || c == U'有' || c == U'合' || c == U'(' || c == U'㈱' || c == U'㈲';
}

}  // namespace

bool mayHoldLegalForm(TextView name) {
    return std::any_of(name.begin(), name.end(), beginsLegalForm);
}

template <typename String>
String withoutLegalForm(String name) {
    const bool any = std::any_of(name.begin(), name.end(),
                                 [](auto c) { return beginsLegalForm(static_cast<char32_t>(c)); });
    if (!any) {
        return name;
    }
    for (const std::u32string_view form : kLegalForms) {
        for (std::size_t at = 0; at + form.size() <= name.size();) {
            const bool here =
                std::equal(form.begin(), form.end(), name.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char32_t a, auto b) { return a == static_cast<char32_t>(b); });
            if (here) {
                name.erase(at, form.size());
            } else {
                ++at;
            }
        }
    }
    return name;
}

template std::u16string withoutLegalForm(std::u16string name);
template Text withoutLegalForm(Text name);

}  // namespace zipsearch::address
