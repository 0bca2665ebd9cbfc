#include "widgets/panel/signal_source_view_parts.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace
{

const QColor kHistoryVoltageBlue(0x21, 0x96, 0xF3);
const QColor kHistoryCurrentGreen(0x4C, 0xAF, 0x50);

QString historyDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

}

SignalHistoryTableModel::SignalHistoryTableModel(const SignalSourceController& controller, int rowLimit,
    QString timeHeaderKey, SignalHistoryColours colours, QObject* parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
    , m_rowLimit(rowLimit)
    , m_timeHeaderKey(std::move(timeHeaderKey))
    , m_colours(colours)
{
}

void SignalHistoryTableModel::refresh()
{
    beginResetModel();
    m_rows = m_controller.newestHistory(m_rowLimit);
    endResetModel();
}

int SignalHistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SignalHistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant SignalHistoryTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return tr_(m_timeHeaderKey);
    case 1:
        return tr_("voltage_v");
    case 2:
        return tr_("current_ma");
    default:
        return {};
    }
}

QVariant SignalHistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SignalSourceController::HistoryRow& r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? r.dateTime
                                   : historyDecimal(index.column() == 1 ? r.voltage : r.currentMa);
    case Qt::ForegroundRole:
        if (m_colours == SignalHistoryColours::Text)
            return AppThemeExtension::current().textColor;
        if (index.column() == 1)
            return kHistoryVoltageBlue;
        if (index.column() == 2)
            return kHistoryCurrentGreen;
        return AppThemeExtension::current().textColor;
    case Qt::BackgroundRole: {
        QColor c = AppThemeExtension::current().textColor;
        c.setAlphaF(index.row() % 2 ? 0.05f : 0.0f);
        return c;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

Qt::ItemFlags SignalHistoryTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

SignalHistoryView::SignalHistoryView(const SignalSourceController& controller, int rowLimit,
    const QString& timeHeaderKey, const QString& emptyText, int headerFontPx, int headerSidePadding,
    QWidget* parent, SignalHistoryColours colours)
    : QStackedWidget(parent)
    , m_controller(controller)
    , m_model(new SignalHistoryTableModel(controller, rowLimit, timeHeaderKey, colours, this))
    , m_table(new QTableView(this))
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* empty = new QLabel(emptyText, this);
    empty->setObjectName(QStringLiteral("historyEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: %1;").arg(cssColorAlpha(ext.textColor, 0.5)));
    addWidget(empty);
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->setModel(m_model);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none; padding: 6px %3px; "
                       "font-size: %4px; font-weight: bold; }")
            .arg(cssColor(ext.inputBackgroundColor), cssColor(ext.textColor))
            .arg(headerSidePadding)
            .arg(headerFontPx));
    m_table->setStyleSheet(
        QStringLiteral("QTableView { background: transparent; color: %1; }").arg(cssColor(ext.textColor)));
    addWidget(m_table);
}

void SignalHistoryView::refresh()
{
    m_model->refresh();
    setCurrentIndex(m_controller.historyCount() > 0 ? 1 : 0);
    if (m_sharedColumns)
        sizeColumns();
}

void SignalHistoryView::shareColumnsByWidth()
{
    if (m_sharedColumns)
        return;
    m_sharedColumns = true;
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->viewport()->installEventFilter(this);
    sizeColumns();
}

void SignalHistoryView::sizeColumns()
{
    const int w = m_table->viewport()->width();
    if (w <= 0)
        return;
    QHeaderView* header = m_table->horizontalHeader();
    header->resizeSection(0, int(std::floor(0.55 * w)));
    header->resizeSection(1, int(std::floor(0.22 * w)));
    header->resizeSection(2, int(std::floor(0.23 * w)));
}

bool SignalHistoryView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_sharedColumns && event->type() == QEvent::Resize && watched == m_table->viewport())
        sizeColumns();
    return QStackedWidget::eventFilter(watched, event);
}

void connectDragRelease(QSlider* slider, QObject* context, std::function<bool(int)> drag,
    std::function<bool(int)> release, std::function<void()> restore)
{
    QObject::connect(slider, &QSlider::valueChanged, context, [slider, drag, release, restore](int v) {
        if (!(slider->isSliderDown() ? drag(v) : release(v)))
            restore();
    });
    QObject::connect(slider, &QSlider::sliderReleased, context, [slider, release, restore] {
        if (!release(slider->value()))
            restore();
    });
}
