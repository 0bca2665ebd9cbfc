/*
 * Serves the controller's rows to a Qt table view without keeping a copy: cells are read from the
 * controller when the view asks, and its rowsChanged signal becomes a full model reset. The look
 * given at construction decides colours and fonts, never the text. Two static helpers work beside
 * the table, one copying a row and one tying two filter lists to the controller.
 */
#include "widgets/cloud_records/can_record_table_model.h"

#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "platform/toast_util.h"
#include "widgets/app_theme.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>

namespace
{
const QColor kReceiveGreen(0xFF4CAF50);
const QColor kPhoneText(0xFF212121);

QFont monospace(int weight = QFont::Normal)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setWeight(QFont::Weight(weight));
    return f;
}

void fill(QComboBox* list, const char* zero, const char* one)
{
    list->clear();
    list->addItem(QString::fromUtf8("全部"), CloudCanDataController::kAll);
    list->addItem(QString::fromUtf8(zero), 0);
    list->addItem(QString::fromUtf8(one), 1);
}

// A choice without a value stands for every frame.
int chosen(const QComboBox* list, int index)
{
    // An index outside the list, such as -1, gives an invalid QVariant and so ends as kAll too.
    // The test is isValid and not the number, since 0 is a real choice.
    const QVariant v = list->itemData(index);
    return v.isValid() ? v.toInt() : CloudCanDataController::kAll;
}
}

CanRecordTableModel::CanRecordTableModel(CloudCanDataController& controller, Look look, QObject* parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
    , m_look(look)
{
    connect(&controller, &CloudCanDataController::rowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int CanRecordTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_controller.rows().size());
}

int CanRecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : CanCloudDataRow::kColumns;
}

QVariant CanRecordTableModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the controller's rows as they are now: they can shrink while the
    // view still holds an older index.
    if (!index.isValid() || index.row() >= m_controller.rows().size())
        return {};
    const CanCloudDataRow& r = m_controller.rows()[index.row()];
    const int column = index.column();
    if (role == Qt::DisplayRole)
        return r.cellText(column);
    // On the phone all roles but the text and its colour end here, so the fonts below are the
    // desktop's alone.
    if (m_look == Look::Phone) {
        // The phone's table is white in both themes.
        if (role == Qt::ForegroundRole)
            return kPhoneText;
        return {};
    }
    const CanCellLook look = CanCloudDataRow::columnLook(column);
    switch (role) {
    case Qt::ForegroundRole:
        return look == CanCellLook::Receive ? kReceiveGreen : AppThemeExtension::current().textColor;
    case Qt::FontRole:
        switch (look) {
        case CanCellLook::Receive: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case CanCellLook::MonoSemiBold:
            return monospace(QFont::DemiBold);
        case CanCellLook::Mono:
            return monospace();
        case CanCellLook::Plain:
            return {};
        }
        return {};
    default:
        return {};
    }
}

QVariant CanRecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QString title = CanCloudDataRow::columnTitle(section);
    return title.isEmpty() ? QVariant() : QVariant(title);
}

// A row out of range does nothing, so the toast appears just after a real copy.
void CanRecordTableModel::copyRow(const CloudCanDataController& controller, int row)
{
    if (row < 0 || row >= controller.rows().size())
        return;
    QApplication::clipboard()->setText(controller.rows()[row].copyText());
    ToastUtil::showSuccess(QString::fromUtf8("这条记录已复制到剪贴板"));
}

void CanRecordTableModel::bindFilters(QComboBox* format, QComboBox* type, CloudCanDataController& controller)
{
    fill(format, "标准帧", "扩展帧");
    fill(type, "数据帧", "远程帧");
    CloudCanDataController* c = &controller;
    QObject::connect(
        format, &QComboBox::activated, format, [c, format](int i) { c->setFrameFormat(chosen(format, i)); });
    QObject::connect(
        type, &QComboBox::activated, type, [c, type](int i) { c->setFrameType(chosen(type, i)); });
    // Looks the filter's value up rather than using it as a position: a filter of 0 stands at
    // index 1, after the entry for all. setCurrentIndex does not emit activated, so showing a
    // filter never sets it again.
    auto show = [c, format, type] {
        format->setCurrentIndex(format->findData(c->frameFormat()));
        type->setCurrentIndex(type->findData(c->frameType()));
    };
    // The connection ends with the format list but the slot uses the type list too, so both must
    // live equally long.
    QObject::connect(c, &CloudCanDataController::filtersChanged, format, show);
    show();
}
