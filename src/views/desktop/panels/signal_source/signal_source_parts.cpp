#include "views/desktop/panels/signal_source/signal_source_parts.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QColor kHistoryVoltageBlue(0x21, 0x96, 0xF3);
const QColor kHistoryCurrentGreen(0x4C, 0xAF, 0x50);

QString historyDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

}

SignalHistoryTableModel::SignalHistoryTableModel(
    const SignalSourceController& controller, int rowLimit, QString timeHeaderKey, QObject* parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
    , m_rowLimit(rowLimit)
    , m_timeHeaderKey(std::move(timeHeaderKey))
{
}

void SignalHistoryTableModel::refresh()
{
    beginResetModel();
    m_rows.clear();
    const int n = std::min(m_controller.historyCount(), m_rowLimit);
    m_rows.reserve(n);
    for (int i = 0; i < n; ++i)
        m_rows.append(m_controller.historyRow(i));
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
    QWidget* parent)
    : QStackedWidget(parent)
    , m_controller(controller)
    , m_model(new SignalHistoryTableModel(controller, rowLimit, timeHeaderKey, this))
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

SignalSourceStepDialog::SignalSourceStepDialog(
    SignalSourceController& controller, Style style, QWidget* parent)
    : QDialog(parent)
    , m_controller(controller)
    , m_style(style)
    , m_value(std::clamp(SignalSourceController::toTenths(controller.step()),
                  SignalSourceController::kMinStepTenths, SignalSourceController::kMaxStepTenths)
          / 10.0)
{
    const bool sheet = style == Style::Sheet;
    setObjectName(sheet ? QStringLiteral("signalSourceStepSheet") : QStringLiteral("signalSourceStepDialog"));
    setModal(true);
    if (sheet) {
        setFixedHeight(kSheetHeight);
        setMinimumWidth(420);
    } else {
        setFixedWidth(kDialogWidth);
    }
    const AppThemeExtension& ext = AppThemeExtension::current();
    setStyleSheet(
        QStringLiteral("#%1 { background: %2; }").arg(objectName(), cssColor(ext.cardBackgroundColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("stepTitle"));
    m_title->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    column->addWidget(m_title);
    column->addSpacing(10);
    if (sheet) {
        auto* line = new QWidget(this);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(cssColorAlpha(ext.textColor, 0.3)));
        column->addWidget(line);
        column->addSpacing(8);
    }
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("stepSlider"));
    m_slider->setRange(SignalSourceController::kMinStepTenths, SignalSourceController::kMaxStepTenths);
    m_slider->setPageStep(1);
    m_slider->setValue(SignalSourceController::toTenths(m_value));
    connect(m_slider, &QSlider::valueChanged, this, [this](int t) {
        m_value = t / 10.0;
        refresh();
    });
    auto* sliderRow = new QHBoxLayout();
    sliderRow->addWidget(m_slider, 1);
    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("stepValue"));
    m_valueLabel->setMinimumWidth(36);
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_valueLabel->setStyleSheet(QStringLiteral("font-size: 15px; color: %1;").arg(cssColor(ext.textColor)));
    sliderRow->addWidget(m_valueLabel);
    column->addLayout(sliderRow);
    column->addStretch(1);

    addButtons(column);
    refresh();
}

// The sheet's one button that completes the settings, or the dialog's cancel
// and confirm.
void SignalSourceStepDialog::addButtons(QVBoxLayout* column)
{
    const bool sheet = m_style == Style::Sheet;
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QString buttonStyle
        = QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 8px; }")
              .arg(cssColor(ext.buttonBackgroundColor), cssColor(ext.headerForegroundColor));
    const auto addButton = [&](const char* key, const QString& name, QBoxLayout* row) {
        auto* b = new QPushButton(tr_(key), this);
        b->setObjectName(name);
        b->setMinimumHeight(40);
        b->setStyleSheet(buttonStyle);
        row->addWidget(b, 1);
        return b;
    };
    if (sheet) {
        connect(addButton("complete_settings", QStringLiteral("completeSettings"), column),
            &QPushButton::clicked, this, &SignalSourceStepDialog::confirm);
    } else {
        column->addSpacing(12);
        auto* buttons = new QHBoxLayout();
        buttons->setSpacing(12);
        connect(addButton("cancel", QStringLiteral("cancel"), buttons), &QPushButton::clicked, this,
            &QDialog::reject);
        connect(addButton("confirm", QStringLiteral("confirm"), buttons), &QPushButton::clicked, this,
            &SignalSourceStepDialog::confirm);
        column->addLayout(buttons);
    }
}

void SignalSourceStepDialog::setValue(double value)
{
    m_value = value;
    const QSignalBlocker block(m_slider);
    m_slider->setValue(SignalSourceController::toTenths(value));
    refresh();
}

QString SignalSourceStepDialog::titleText() const
{
    return m_title->text();
}

void SignalSourceStepDialog::confirm()
{
    if (m_style == Style::Dialog && !(m_value >= 0.1 && m_value <= 5.0))
        return;
    if (m_controller.setStep(m_value) == SignalSourceController::StepResult::Sent)
        accept();
}

void SignalSourceStepDialog::refresh()
{
    const QString value = historyDecimal(m_value);
    m_title->setText(m_style == Style::Sheet
            ? trParams(QStringLiteral("set_step_value"), { { QStringLiteral("value"), value } })
            : tr_("set_step") + QStringLiteral(": ") + value);
    m_valueLabel->setText(value);
}
