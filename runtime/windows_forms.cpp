/*
 * Maps each character to exactly one, so length and offsets hold.
 */
#include "runtime/windows_forms.h"

namespace zipsearch {

Text toWindowsForms(TextView text) {
    Text forms(text);
    for (char32_t& c : forms) {
        c = toWindowsForm(c);
    }
    return forms;
}

}  // namespace zipsearch
