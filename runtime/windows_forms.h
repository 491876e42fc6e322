#pragma once

#include "runtime/text.h"

namespace zipsearch {

// The character code page 932 decodes to where Unicode text from elsewhere
// writes another for the same character: WAVE DASH, MINUS SIGN, DOUBLE
// VERTICAL LINE, EM DASH, CENT, POUND and NOT SIGN become the full-width
// tilde, hyphen-minus, parallel sign, horizontal bar and full-width cent,
// pound and not signs. Linux input methods type the former; Japanese
// Windows text, and so every data file, holds the latter.
constexpr char32_t toWindowsForm(char32_t c) {
    switch (c) {
        case U'\u301C':
            return U'\uFF5E';
        case U'\u2212':
            return U'\uFF0D';
        case U'\u2016':
            return U'\u2225';
        case U'\u2014':
            return U'\u2015';
        case U'\u00A2':
            return U'\uFFE0';
        case U'\u00A3':
            return U'\uFFE1';
        case U'\u00AC':
            return U'\uFFE2';
        default:
            return c;
    }
}

Text toWindowsForms(TextView text);

}  // namespace zipsearch
