/*
 * Turns print settings into a paper layout, and carries them to and from QSettings between runs.
 * Both directions work in a print group nested in the list's own group from listGroup, so names
 * such as columns and nameColumn do not collide with those of the list's layout. rememberPrinting
 * writes the keys that rememberedPrinting later looks for, and the layout's key also tells whether
 * anything was remembered.
 */
#include "list_window/print_settings.h"

#include <QSettings>

#include "list_window/remembered_layouts.h"

using zipsearch::print::Layout;

Layout PrintSettings::paper() const {
    // A name that layoutNamed does not know, custom or one no longer offered, falls through to the
    // user's own sheet.
    if (const std::optional<Layout> named = zipsearch::print::layoutNamed(layout.toStdString())) {
        return *named;
    }
    return zipsearch::print::customSheet(custom);
}

namespace {

// The keys of the settings, in the list's group.
constexpr const char* kLayout = "print/layout";

}  // namespace

// Neither the choice of records nor the range is stored, so they start again from the struct's
// defaults: the whole list, and 1 to 1.
std::optional<PrintSettings> rememberedPrinting(const QString& path) {
    QSettings settings;
    settings.beginGroup(listGroup(path));
    // kLayout already carries the print/ prefix, so it is tested before that group is entered;
    // inside it the key would resolve to print/print/layout and not be found.
    if (!settings.contains(QLatin1String(kLayout))) {
        return std::nullopt;
    }
    settings.beginGroup(QStringLiteral("print"));
    // The fallback stands in for a missing key only; stored text that is no number reads as 0.
    const auto number = [&](const char* key, double otherwise) {
        return settings.value(QLatin1String(key), otherwise).toDouble();
    };
    // A column that is missing or no number reads as 0.
    const auto column = [&](const char* key) {
        return static_cast<std::size_t>(settings.value(QLatin1String(key)).toUInt());
    };
    PrintSettings remembered;
    remembered.layout = settings.value(QStringLiteral("layout")).toString();
    zipsearch::print::SheetGeometry& custom = remembered.custom;
    // The fallbacks 2 and 6 repeat the defaults of PrintSettings::custom, so a change to one
    // belongs in the other too; the measures below take theirs from the struct itself.
    custom.columns = static_cast<std::size_t>(number("columns", 2));
    custom.rows = static_cast<std::size_t>(number("rows", 6));
    custom.labelWidth = number("labelWidth", custom.labelWidth);
    custom.labelHeight = number("labelHeight", custom.labelHeight);
    custom.left = number("left", custom.left);
    custom.top = number("top", custom.top);
    custom.columnPitch = number("columnPitch", custom.columnPitch);
    custom.rowPitch = number("rowPitch", custom.rowPitch);
    zipsearch::engine::PieceChoices& piece = remembered.piece;
    piece.columns = {column("nameColumn"), column("companyColumn"), column("departmentColumn"),
                     column("honorificColumn")};
    // Stored as the enumerator's number, so renumbering Honorific would change the meaning of
    // settings already saved.
    piece.honorific = static_cast<zipsearch::engine::Honorific>(
        settings.value(QStringLiteral("honorific")).toInt());
    piece.todayAddress = settings.value(QStringLiteral("todayAddress")).toBool();
    zipsearch::print::PrintOptions& options = remembered.options;
    options.numbers = settings.value(QStringLiteral("sideways")).toBool()
                          ? zipsearch::print::VerticalNumbers::kSideways
                          : zipsearch::print::VerticalNumbers::kKanji;
    // Stored the other way round: plainPaper true means no printed code boxes. A missing key reads
    // as false, which leaves printedCodeBoxes true.
    options.printedCodeBoxes = !settings.value(QStringLiteral("plainPaper")).toBool();
    options.offsetX = number("offsetX", 0);
    options.offsetY = number("offsetY", 0);
    remembered.undecidedToo = settings.value(QStringLiteral("undecidedToo")).toBool();
    return remembered;
}

// Each key must keep the name and sense rememberedPrinting gives it, including the reversed
// plainPaper.
void rememberPrinting(const QString& path, const PrintSettings& remembered) {
    QSettings settings;
    settings.beginGroup(listGroup(path));
    settings.beginGroup(QStringLiteral("print"));
    settings.setValue(QStringLiteral("layout"), remembered.layout);
    const zipsearch::print::SheetGeometry& custom = remembered.custom;
    // Cast because QVariant takes a uint but not std::size_t on every platform; the column numbers
    // below are cast for the same reason.
    settings.setValue(QStringLiteral("columns"), static_cast<uint>(custom.columns));
    settings.setValue(QStringLiteral("rows"), static_cast<uint>(custom.rows));
    settings.setValue(QStringLiteral("labelWidth"), custom.labelWidth);
    settings.setValue(QStringLiteral("labelHeight"), custom.labelHeight);
    settings.setValue(QStringLiteral("left"), custom.left);
    settings.setValue(QStringLiteral("top"), custom.top);
    settings.setValue(QStringLiteral("columnPitch"), custom.columnPitch);
    settings.setValue(QStringLiteral("rowPitch"), custom.rowPitch);
    const zipsearch::engine::AddresseeColumns& columns = remembered.piece.columns;
    settings.setValue(QStringLiteral("nameColumn"), static_cast<uint>(columns.name));
    settings.setValue(QStringLiteral("companyColumn"), static_cast<uint>(columns.company));
    settings.setValue(QStringLiteral("departmentColumn"), static_cast<uint>(columns.department));
    settings.setValue(QStringLiteral("honorificColumn"), static_cast<uint>(columns.honorific));
    settings.setValue(QStringLiteral("honorific"), static_cast<int>(remembered.piece.honorific));
    settings.setValue(QStringLiteral("todayAddress"), remembered.piece.todayAddress);
    settings.setValue(QStringLiteral("sideways"),
                      remembered.options.numbers == zipsearch::print::VerticalNumbers::kSideways);
    settings.setValue(QStringLiteral("plainPaper"), !remembered.options.printedCodeBoxes);
    settings.setValue(QStringLiteral("offsetX"), remembered.options.offsetX);
    settings.setValue(QStringLiteral("offsetY"), remembered.options.offsetY);
    settings.setValue(QStringLiteral("undecidedToo"), remembered.undecidedToo);
}
