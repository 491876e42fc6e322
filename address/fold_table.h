#pragma once

namespace zipsearch::address {

// Every character of the Basic Multilingual Plane folded (foldCharacter of
// its widthForm, address/fold_character.h), generated at build time
// (tools/fold_table): made once by the build, not at every program's start.
extern const char16_t kFoldTable[0x10000];

}  // namespace zipsearch::address
