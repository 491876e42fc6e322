#pragma once

#include <QString>
#include <optional>

#include "engine/address_list.h"

// The layout a user chose for a list (encoding, header, the address's and
// the code's columns), remembered by the list's file name, so that the
// list opens the same way the next time.
std::optional<zipsearch::engine::ListLayout> rememberedLayout(const QString& path);
void rememberLayout(const QString& path, const zipsearch::engine::ListLayout& layout);
