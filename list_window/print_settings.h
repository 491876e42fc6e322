#pragma once

#include <QString>

#include "engine/mail_piece.h"
#include "print/layouts.h"
#include "print/piece_painter.h"

// What a user chose to print a list on, remembered by the list's file
// name as its layout is, so that the list prints the same way next time.
struct PrintSettings {
    // Which of the list's records are printed; of those, only the ones
    // whose code is decided unless undecidedToo.
    enum class Records { kList, kSelected, kShown, kRange };

    QString layout = QStringLiteral("a4-12");  // a standard layout's name, or "custom"
    zipsearch::print::SheetGeometry custom{2, 6, 86.4, 42.3, 18.6, 21.6, 86.4, 42.3};
    zipsearch::engine::PieceChoices piece;
    zipsearch::print::PrintOptions options;
    Records records = Records::kList;
    int first = 1;  // kRange: the records from first to last, counted from 1
    int last = 1;
    bool undecidedToo = false;
    // The first page's first label, from 0, for a sheet half used; not
    // remembered, as the next sheet is a whole one.
    std::size_t firstLabel = 0;

    // The paper: the layout named, or the user's own sheet.
    zipsearch::print::Layout paper() const;
};

// The settings remembered for a list; nothing before it was first printed.
std::optional<PrintSettings> rememberedPrinting(const QString& path);
void rememberPrinting(const QString& path, const PrintSettings& settings);
