#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "engine/list_document.h"
#include "list_window/print_settings.h"

// Which of a list's records a print takes: those the settings choose (the
// whole list, the selected rows, the rows of the tab shown, or a range),
// of them only those whose code is decided unless the user asks for the
// others too; the rest are left out. Blank lines and the header are
// neither.
struct PrintRecords {
    std::vector<std::size_t> printed;  // in the list's order
    std::vector<std::size_t> leftOut;
};
PrintRecords printRecords(const zipsearch::engine::ListDocument& document,
                          const PrintSettings& settings, std::vector<std::size_t> selected,
                          std::vector<std::size_t> shown);

// The records left out, one a line with why ("行 5: 複数候補").
QString leftOutText(const zipsearch::engine::ListDocument& document,
                    const std::vector<std::size_t>& leftOut);
