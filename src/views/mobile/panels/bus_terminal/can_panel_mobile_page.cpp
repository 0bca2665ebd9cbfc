#include "views/mobile/panels/bus_terminal/can_panel_mobile_page.h"

#include "controllers/language_controller.h"
#include "controllers/terminal/can_terminal.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"
#include "views/mobile/cloud_records/cloud_can_data_mobile_page.h"
#include "widgets/bottom_sheet.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/cached_text_delegate.h"
#include "widgets/terminal/can_frame_table_model.h"
#include "widgets/terminal/can_frame_table_view.h"
#include "widgets/terminal/can_settings_page.h"
#include "widgets/terminal/counter_label.h"
#include "widgets/terminal/send_lists.h"
#include "widgets/terminal/terminal_link.h"
#include "widgets/terminal/terminal_page_sync.h"
#include "widgets/terminal/terminal_widgets.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

CanPanelMobilePage::CanPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobileBusTerminalPage(
        device, services,
        [this](SubPageStack* stack) -> QWidget* {
            return new CloudCanDataMobilePage(m_terminal->device(), m_services.language, stack);
        },
        parent)
    , m_terminal(new CanTerminal(device, panelTerminalLink(services), this))
{
    setObjectName(QStringLiteral("CanPanelMobilePage"));
    m_baud = new QComboBox(header().frame);
    m_baud->setObjectName(QStringLiteral("baudRate"));
    for (const TerminalCodec::CanBaud& b : TerminalCodec::canBaudRates())
        m_baud->addItem(b.name, b.code);
    connect(m_baud, &QComboBox::activated, this, [this](int i) {
        m_terminal->selectBaudRate(m_baud->itemData(i).toInt());
        refresh();
    });
    header().second->insertWidget(0, m_baud);

    addPanels([this](QWidget* content) { return buildControlPanel(content); },
        [this](QWidget* content) { return buildReceiveArea(content); });

    applyTheme();
    m_sync = { m_baud, m_filter, m_cycle, m_selectors.value(QStringLiteral("txFormat")),
        m_selectors.value(QStringLiteral("txType")), m_selectors.value(QStringLiteral("rxFormat")),
        m_selectors.value(QStringLiteral("rxType")), m_fields };
    TerminalPageSync::startCan(
        *m_terminal, this, m_sync, [this] { refresh(); }, [this] { m_countersRefresh.request(); });
    refresh();
    refreshCounters();
    refreshEmpty();
}

CanPanelMobilePage::~CanPanelMobilePage() = default;

QLineEdit* CanPanelMobilePage::hexField(
    const QString& key, const char* label, int length, QWidget* parent, QLayout* into)
{
    QLineEdit* e = TerminalWidgets::hexEdit(length, parent);
    e->setObjectName(key);
    e->setMinimumWidth(0);
    m_fields.insert(key, e);
    into->addWidget(TerminalWidgets::labelledField(tr_(label), e, parent));
    return e;
}

QComboBox* CanPanelMobilePage::kindSelector(
    const QString& key, const char* first, const char* second, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(key);
    c->addItem(tr_(first), 0);
    c->addItem(tr_(second), 1);
    c->setMinimumWidth(0);
    c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_selectors.insert(key, c);
    return c;
}

QWidget* CanPanelMobilePage::buildControlPanel(QWidget* parent)
{
    m_controls = new QWidget(parent);
    m_controls->setObjectName(QStringLiteral("controlPanel"));
    auto* column = new QVBoxLayout(m_controls);
    column->setContentsMargins(
        ScreenUtil::wPx(10), ScreenUtil::hPx(8), ScreenUtil::wPx(10), ScreenUtil::hPx(8));
    column->setSpacing(ScreenUtil::hPx(6));
    connect(hexField(QStringLiteral("frameId"), "frame_id", 8, m_controls, column), &QLineEdit::textChanged,
        this, [this](const QString& t) { m_terminal->setFrameIdText(t); });
    connect(hexField(QStringLiteral("data"), "data", 16, m_controls, column), &QLineEdit::textChanged, this,
        [this](const QString& t) { m_terminal->setDataText(t); });
    auto* kinds = new QHBoxLayout;
    QComboBox* format
        = kindSelector(QStringLiteral("txFormat"), "standard_frame", "extended_frame", m_controls);
    QComboBox* type = kindSelector(QStringLiteral("txType"), "data_frame", "remote_frame", m_controls);
    connect(format, &QComboBox::activated, this, [this](int i) { m_terminal->setTxFrameFormat(i); });
    connect(type, &QComboBox::activated, this, [this](int i) { m_terminal->setTxFrameType(i); });
    kinds->addWidget(TerminalWidgets::labelledCombo(tr_("frame_format"), format, m_controls));
    kinds->addWidget(TerminalWidgets::labelledCombo(tr_("frame_type"), type, m_controls));
    column->addLayout(kinds);

    auto* cycle = new QVBoxLayout;
    cycle->addWidget(MobileTerminalParts::switchRow(
        "cycle_send", [this](bool on) { m_terminal->setCycleSending(on); }, m_switches, m_controls));
    m_cycle = m_switches.value(QStringLiteral("cycle_send"));
    QLineEdit* period = nullptr;
    cycle->addWidget(TerminalWidgets::periodRow(
        tr_("milliseconds"), &period, [this](const QString& t) { m_terminal->editPeriod(t); }, m_controls));
    m_fields.insert(QStringLiteral("period"), period);
    cycle->addStretch(1);
    column->addLayout(MobileTerminalParts::actionsRow(
        cycle, [this] { m_terminal->sendNow(); }, [this] { showSendListBottomSheet(); },
        [this] { openOtherSettings(); }, &m_baudLabel, m_buttons, m_controls));
    // A thin line closes the open panel.
    auto* divider = new QFrame(m_controls);
    divider->setObjectName(QStringLiteral("controlPanelDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 60);"));
    column->addWidget(divider);
    return m_controls;
}

QWidget* CanPanelMobilePage::buildReceiveArea(QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* area = MobileTerminalParts::receiveArea(parent, kReceiveAreaHeight, &column);

    auto* settings = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(ScreenUtil::hPx(2));
    // The filter's fields take an edit as soon as it is hex; nothing is sent.
    QLineEdit* filterId = hexField(QStringLiteral("filterId"), "filter_frame_id", 8, area, left);
    QLineEdit* maskId = hexField(QStringLiteral("maskId"), "mask", 8, area, left);
    connect(
        filterId, &QLineEdit::textEdited, this, [this](const QString& t) { m_terminal->editFilterId(t); });
    connect(maskId, &QLineEdit::textEdited, this, [this](const QString& t) { m_terminal->editMaskId(t); });
    // The shorter label takes the longer one's width: the two inputs start
    // on one line.
    QLabel* filterLabel = filterId->parentWidget()->findChild<QLabel*>();
    QLabel* maskLabel = maskId->parentWidget()->findChild<QLabel*>();
    const int labelWidth = std::max(filterLabel->sizeHint().width(), maskLabel->sizeHint().width());
    filterLabel->setFixedWidth(labelWidth);
    maskLabel->setFixedWidth(labelWidth);
    QComboBox* format = kindSelector(QStringLiteral("rxFormat"), "standard_frame", "extended_frame", area);
    QComboBox* type = kindSelector(QStringLiteral("rxType"), "data_frame", "remote_frame", area);
    connect(format, &QComboBox::activated, this, [this](int i) { m_terminal->setRxFrameFormat(i); });
    connect(type, &QComboBox::activated, this, [this](int i) { m_terminal->setRxFrameType(i); });
    // Four rows on the left: the two fields, then the filter's frame format
    // and frame type.
    left->addWidget(format);
    left->addWidget(type);
    settings->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(MobileTerminalParts::switchRow(
        "filter", [this](bool on) { m_terminal->switchFilter(on); }, m_switches, area));
    m_filter = m_switches.value(QStringLiteral("filter"));
    right->addWidget(
        MobileTerminalParts::clearButton([this] { m_terminal->clearReceive(); }, m_buttons, area));
    right->addStretch(1);
    settings->addLayout(right);
    column->addLayout(settings);

    m_model = new CanFrameTableModel(*m_terminal, this);
    m_list = new CanFrameTableView(area);
    m_list->setObjectName(QStringLiteral("frameList"));
    m_list->showFrames(m_model, ScreenUtil::hPx(24));
    // The data is shown whole: narrower than its five columns, the list scrolls sideways.
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->fixColumns({ 0, 1, 2, 3, 4 });
    m_list->horizontalHeader()->setStretchLastSection(true);
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& i) { copyRow(i.row()); });
    m_listStack = new QStackedWidget(area);
    m_empty = new QLabel(m_listStack);
    m_empty->setObjectName(QStringLiteral("noData"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_listStack->addWidget(m_empty);
    m_listStack->addWidget(m_list);
    column->addWidget(m_listStack, 1);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CanPanelMobilePage::refreshEmpty);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CanPanelMobilePage::refreshEmpty);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CanPanelMobilePage::refreshEmpty);
    return area;
}

void CanPanelMobilePage::applyTheme()
{
    MobileTerminalParts::applyHeaderTheme(header(), "back_to_home");
    setStyleSheet(MobileTerminalParts::bodySheet());
    m_empty->setText(tr_("no_data"));
}

void CanPanelMobilePage::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) {
        applyTheme();
        refresh();
        refreshCounters();
    }
}

void CanPanelMobilePage::refresh()
{
    const CanTerminal& t = *m_terminal;
    TerminalPageSync::showCan(t, m_sync);
    m_baudLabel->setText(TerminalCodec::canBaudName(t.baudCode()));
    showControlPanel();
    refreshCounters();
}

void CanPanelMobilePage::refreshCounters()
{
    const CanTerminal& t = *m_terminal;
    // The word stands as the table gives it, whatever the count ("1 frames").
    const auto count = [](qint64 n) { return QString::number(n) + QLatin1Char(' ') + tr_("frames"); };
    header().counters->setText(tr_("sent") + QStringLiteral(": ") + count(t.txCount()) + QLatin1Char('\n')
        + tr_("received") + QStringLiteral(": ") + count(t.rxCount()));
}

void CanPanelMobilePage::refreshEmpty()
{
    m_listStack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget*>(m_empty) : m_list);
}

QString CanPanelMobilePage::countersText() const
{
    m_countersRefresh.now();
    return header().counters->text();
}

void CanPanelMobilePage::openOtherSettings()
{
    stack()->pushPage(CanSettingsPage::forTerminal(*m_terminal, stack()));
}

BottomSheet* CanPanelMobilePage::showSendListBottomSheet()
{
    return SendLists::openSheet(window(), SendLists::can(*m_terminal));
}

void CanPanelMobilePage::copyRow(int row)
{
    const auto& frames = m_terminal->frames();
    if (row < 0 || size_t(row) >= frames.size())
        return;
    QApplication::clipboard()->setText(frames[size_t(row)].copyText());
    ToastUtil::showSuccess(tr_("copied_to_clipboard"));
}
