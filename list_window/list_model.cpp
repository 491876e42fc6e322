#include "list_window/list_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTimer>
#include <algorithm>
#include <array>

#include "list_window/barcode_picture.h"

using zipsearch::engine::AddressStatus;
using zipsearch::engine::ListDocument;
using zipsearch::engine::RecordMatch;

namespace {

// Rows handed to the view at once where matching has not reached them:
// a few milliseconds of the filter's work.
constexpr int kRowsPerStep = 32768;

constexpr std::array kAdded = {ListModel::Added::kCode, ListModel::Added::kCount,
                               ListModel::Added::kStatus, ListModel::Added::kRest};

// A status's colour: none for a decided code, warmer the less the code can
// be trusted.
QVariant statusBackground(AddressStatus status) {
    switch (status) {
        case AddressStatus::kDecided:
        case AddressStatus::kOldName:
            return {};
        case AddressStatus::kAmbiguous:
        case AddressStatus::kCorrected:
            return QBrush(QColor(255, 244, 204));
        case AddressStatus::kMunicipality:
            return QBrush(QColor(255, 226, 196));
        case AddressStatus::kNotFound:
        case AddressStatus::kCodeDiffers:
            break;
    }
    return QBrush(QColor(255, 210, 210));
}

// The columns matching adds, then those a user added.
std::vector<ListModel::Added> addedColumnsOf(const zipsearch::engine::AddedColumns& added) {
    std::vector<ListModel::Added> columns(kAdded.begin(), kAdded.end());
    if (added.barcode) {
        columns.push_back(ListModel::Added::kBarcode);
    }
    if (added.parts) {
        columns.insert(columns.end(),
                       {ListModel::Added::kPrefecture, ListModel::Added::kMunicipality,
                        ListModel::Added::kTown, ListModel::Added::kAfterTown});
    }
    return columns;
}

}  // namespace

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListModel::setDocument(std::unique_ptr<ListDocument> document) {
    beginResetModel();
    document_ = std::move(document);
    shownRows_ = 0;
    ++resets_;
    endResetModel();
    emit countsChanged();
}

void ListModel::setLayout(const zipsearch::engine::ListLayout& layout) {
    beginResetModel();
    document_->setLayout(layout);
    shownRows_ = 0;
    ++resets_;
    endResetModel();
    emit countsChanged();
}

void ListModel::setAddedColumns(const zipsearch::engine::AddedColumns& added) {
    if (!document_ || document_->addedColumns() == added) {
        return;
    }
    // The columns a user added follow the fixed ones: those shown go, the
    // new ones come.
    const int first = static_cast<int>(document_->records()->widest() + kAdded.size());
    if (const int shown = columnCount(); shown > first) {
        beginRemoveColumns({}, first, shown - 1);
        document_->setAddedColumns({});
        endRemoveColumns();
    }
    const int count = static_cast<int>(addedColumnsOf(added).size() - kAdded.size());
    if (count > 0) {
        beginInsertColumns({}, first, first + count - 1);
    }
    document_->setAddedColumns(added);
    if (count > 0) {
        endInsertColumns();
    }
}

std::vector<ListModel::Added> ListModel::addedColumns() const {
    return addedColumnsOf(document_->addedColumns());
}

void ListModel::setMatches(std::size_t firstRecord, std::vector<RecordMatch> matches) {
    if (matches.empty()) {
        return;
    }
    const std::size_t last = firstRecord + matches.size() - 1;
    for (std::size_t record = firstRecord; record <= last; ++record) {
        document_->setMatch(record, std::move(matches[record - firstRecord]));
    }
    const int firstRow = std::max(rowOf(firstRecord), 0);
    const int lastShown = std::min(rowOf(last), shownRows_ - 1);
    if (lastShown >= firstRow) {
        emit dataChanged(index(firstRow, 0), index(lastShown, columnCount() - 1));
    }
    showRows(rowOf(last) + 1);
    emit countsChanged();
}

int ListModel::listRows() const {
    // The header is no row; an empty list has none to leave out.
    const std::size_t header = document_->layout().header && document_->size() > 0 ? 1 : 0;
    return static_cast<int>(document_->size() - header);
}

void ListModel::showRows(int rows) {
    rows = std::min(rows, listRows());
    if (rows <= shownRows_) {
        return;
    }
    beginInsertRows({}, shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
}

void ListModel::showAllRows() {
    if (!document_) {
        return;
    }
    showRows(shownRows_ + kRowsPerStep);
    if (shownRows_ < listRows()) {
        // Unless the rows were taken back meanwhile (another list, a new layout).
        QTimer::singleShot(0, this, [this, resets = resets_] {
            if (resets == resets_) {
                showAllRows();
            }
        });
    }
}

void ListModel::setMatching(bool matching) {
    matching_ = matching;
}

void ListModel::setField(std::size_t record, std::size_t column, std::optional<std::string> value,
                         std::optional<RecordMatch> match) {
    document_->setField(record, column, std::move(value));
    document_->setMatch(record, std::move(match));
    recordChanged(record);
}

void ListModel::choose(std::size_t record, std::optional<std::string> code) {
    document_->choose(record, std::move(code));
    recordChanged(record);
}

void ListModel::recordChanged(std::size_t record) {
    const int row = rowOf(record);
    if (row >= 0 && row < shownRows_) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    emit countsChanged();
}

std::size_t ListModel::recordAt(int row) const {
    return static_cast<std::size_t>(row) + (document_->layout().header ? 1 : 0);
}

int ListModel::rowOf(std::size_t record) const {
    return static_cast<int>(record) - (document_->layout().header ? 1 : 0);
}

std::size_t ListModel::listColumnAt(int column) const {
    const auto own = static_cast<std::size_t>(column) + 1;
    return own <= document_->records()->widest() ? own : 0;
}

std::optional<ListModel::Added> ListModel::addedAt(int column) const {
    if (listColumnAt(column) != 0) {
        return std::nullopt;
    }
    const std::size_t added = static_cast<std::size_t>(column) - document_->records()->widest();
    if (added == 0 && document_->layout().codeColumn != 0) {
        return Added::kFoundCode;
    }
    return addedColumns()[added];
}

int ListModel::codeColumn() const {
    if (document_->layout().codeColumn != 0) {
        return static_cast<int>(document_->layout().codeColumn) - 1;
    }
    return static_cast<int>(document_->records()->widest());
}

int ListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !document_) {
        return 0;
    }
    return shownRows_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !document_) {
        return 0;
    }
    return static_cast<int>(document_->records()->widest() + addedColumns().size());
}

bool ListModel::isAddressColumn(std::size_t column) const {
    const std::vector<std::size_t>& columns = document_->layout().columns;
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

QString ListModel::statusText(std::size_t record) const {
    if (document_->chosenCode(record)) {
        return QStringLiteral("手動選択");
    }
    const RecordMatch* match = document_->match(record);
    if (match == nullptr) {
        return {};
    }
    return QString::fromUtf8(zipsearch::engine::listStatusName(match->status));
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !document_) {
        return {};
    }
    const std::size_t record = recordAt(index.row());
    const RecordMatch* match = document_->match(record);
    switch (role) {
        case kStatusRole:
            return match == nullptr ? QVariant() : QVariant(static_cast<int>(match->status));
        case kChangedByHandRole:
            return document_->changedByHand(record);
        case kBlankRole:
            return document_->isBlank(record);
        case kCandidatesRole: {
            QStringList candidates;
            if (match != nullptr) {
                for (const zipsearch::engine::ListCandidate& candidate : match->candidates) {
                    candidates << QString::fromUtf8(candidate.code) + QStringLiteral("　") +
                                      QString::fromUtf8(candidate.address);
                }
            }
            return candidates;
        }
        case kCandidateCodesRole: {
            QStringList codes;
            if (match != nullptr) {
                for (const zipsearch::engine::ListCandidate& candidate : match->candidates) {
                    codes << QString::fromUtf8(candidate.code);
                }
            }
            return codes;
        }
        default:
            break;
    }
    if (const std::size_t column = listColumnAt(index.column()); column != 0) {
        return listData(record, column, role);
    }
    return addedData(record, *addedAt(index.column()), role);
}

QVariant ListModel::listData(std::size_t record, std::size_t column, int role) const {
    const bool codeColumn = column == document_->layout().codeColumn;
    const RecordMatch* match = document_->match(record);
    const std::optional<std::string> value = document_->field(record, column);
    // Only a decided code, or one the user chose, goes into the list's own
    // code column, as the list is written.
    const bool filled = codeColumn && match != nullptr && !match->code.empty() &&
                        (document_->chosenCode(record) ||
                         (value && value->empty() && zipsearch::engine::isDecided(match->status)));
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (filled) {
                return QString::fromUtf8(document_->chosenCode(record).value_or(match->code));
            }
            return value ? QString::fromUtf8(*value) : QStringLiteral("（文字コードが違います）");
        case Qt::FontRole:
            if (filled ||
                (isAddressColumn(column) && document_->changedFields(record).size() > 0)) {
                QFont font;
                font.setItalic(true);
                return font;
            }
            return {};
        case Qt::BackgroundRole:
            return codeColumn && match != nullptr ? statusBackground(match->status) : QVariant();
        case Qt::ToolTipRole:
            if (filled) {
                return QStringLiteral("空欄に照合結果の郵便番号を入れて保存します");
            }
            if (codeColumn && match != nullptr && match->notACode) {
                return QStringLiteral("郵便番号ではありません");
            }
            if (codeColumn && match != nullptr && match->status == AddressStatus::kCodeDiffers) {
                return QStringLiteral("住所の郵便番号 %1 と違います")
                    .arg(QString::fromUtf8(match->code));
            }
            return {};
        default:
            return {};
    }
}

QVariant ListModel::addedData(std::size_t record, Added added, int role) const {
    const RecordMatch* match = document_->match(record);
    if (match == nullptr || document_->isBlank(record)) {
        return {};
    }
    if (added >= Added::kBarcode) {
        return userAddedData(record, added, role);
    }
    if (role == Qt::BackgroundRole && added != Added::kRest) {
        return document_->chosenCode(record) ? QVariant() : statusBackground(match->status);
    }
    if (role == Qt::ToolTipRole) {
        switch (match->kind) {
            case RecordMatch::Kind::kTooShort:
                return QStringLiteral("住所の列がない行です");
            case RecordMatch::Kind::kNotText:
                return QStringLiteral("住所がこの一覧の文字コードで読めません");
            case RecordMatch::Kind::kHeader:
            case RecordMatch::Kind::kBlank:
            case RecordMatch::Kind::kAddress:
                break;
        }
        // An old name's address today, or the one a slip was read as, for
        // the user to take (ListEdits::takeRevisedAddresses).
        if (const std::string revised = zipsearch::engine::revisedAddress(*match);
            added == Added::kStatus && !revised.empty()) {
            return (match->status == AddressStatus::kOldName ? QStringLiteral("今日の住所: %1")
                                                             : QStringLiteral("読み取った住所: %1"))
                .arg(QString::fromUtf8(revised));
        }
        return data(index(rowOf(record), 0), kCandidatesRole).toStringList().join(u'\n');
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    switch (added) {
        case Added::kCode:
            return QString::fromUtf8(document_->chosenCode(record).value_or(match->code));
        case Added::kFoundCode:
            return match->status == AddressStatus::kCodeDiffers && !document_->chosenCode(record)
                       ? QString::fromUtf8(match->code)
                       : QString();
        case Added::kCount:
            return static_cast<qulonglong>(match->codes);
        case Added::kStatus:
            return statusText(record);
        default:
            break;
    }
    return QString::fromUtf8(match->rest);
}

QVariant ListModel::userAddedData(std::size_t record, Added added, int role) const {
    const RecordMatch& match = *document_->match(record);
    const std::optional<std::string>& chosen = document_->chosenCode(record);
    if (added == Added::kBarcode && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        const zipsearch::engine::BarcodeData barcode =
            zipsearch::engine::recordBarcode(match, chosen);
        return role == Qt::ToolTipRole ? barcodeToolTip(barcode)
                                       : QString::fromStdString(barcode.data);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const std::array parts = zipsearch::engine::addressParts(match, chosen);
    return QString::fromUtf8(
        parts[static_cast<std::size_t>(added) - static_cast<std::size_t>(Added::kPrefecture)]);
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !document_) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (orientation == Qt::Vertical) {
        // The record's number in the list, counted as a spreadsheet counts
        // its data rows (a cell of two lines takes one).
        return section + 1;
    }
    if (const std::size_t column = listColumnAt(section); column != 0) {
        if (document_->layout().header) {
            if (const std::optional<std::string> name = document_->field(0, column)) {
                return QString::fromUtf8(*name);
            }
        }
        return QStringLiteral("%1列目").arg(column);
    }
    switch (*addedAt(section)) {
        case Added::kCode:
            return QStringLiteral("郵便番号");
        case Added::kFoundCode:
            return QStringLiteral("見つかった郵便番号");
        case Added::kCount:
            return QStringLiteral("候補数");
        case Added::kStatus:
            return QStringLiteral("状態");
        case Added::kRest:
            return QStringLiteral("地名以外の部分");
        case Added::kBarcode:
            return QStringLiteral("カスタマバーコード");
        case Added::kPrefecture:
            return QStringLiteral("都道府県");
        case Added::kMunicipality:
            return QStringLiteral("市区町村");
        case Added::kTown:
            return QStringLiteral("町域");
        case Added::kAfterTown:
            break;
    }
    return QStringLiteral("番地以降");
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || matching_) {
        return flags;
    }
    const std::size_t record = recordAt(index.row());
    const RecordMatch* match = document_->match(record);
    if (match == nullptr || document_->isBlank(record)) {
        return flags;
    }
    if (index.column() == codeColumn()) {
        return match->candidates.size() > 1 ? flags | Qt::ItemIsEditable : flags;
    }
    // A short record's missing address fields may be given too.
    if (isAddressColumn(listColumnAt(index.column()))) {
        return flags | Qt::ItemIsEditable;
    }
    return flags;
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    const std::size_t record = recordAt(index.row());
    if (index.column() == codeColumn()) {
        emit codeChosen(record, value.toString());
    } else {
        emit fieldEdited(record, listColumnAt(index.column()), value.toString());
    }
    return true;
}
