#pragma once

#include <QString>
#include <optional>

#include "engine/address_list.h"

// The settings' group of what is remembered for a list: one group a file,
// under its absolute path with the separators QSettings keeps for groups
// replaced.
QString listGroup(const QString& path);

// The layout a user chose for a list (encoding, header, the address's and
// the code's columns), remembered by the list's file name, so that the
// list opens the same way the next time.
std::optional<zipsearch::engine::ListLayout> rememberedLayout(const QString& path);
void rememberLayout(const QString& path, const zipsearch::engine::ListLayout& layout);

// The columns a user added to a list's table (the customer barcode, the
// address in its parts), remembered the same way.
std::optional<zipsearch::engine::AddedColumns> rememberedColumns(const QString& path);
void rememberColumns(const QString& path, const zipsearch::engine::AddedColumns& added);
