/*
 * Lays out a page that sends and receives CAN frames and ties its controls to a CanTerminal, which
 * holds the state. What the user enters goes to the terminal's setters; the way back runs through
 * TerminalPageSync, which is given refresh() and a counter request as callbacks. refresh() writes
 * the state into the controls, the top bar and the filter button. The build methods register
 * fields and buttons in shared hashes by key, so they have to run before the sync set is filled
 * and before the first refresh(). Settings and cloud pages are pushed onto the page's stack.
 */
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"

#include "controllers/terminal/can_terminal.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"
#include "views/desktop/cloud_records/cloud_can_data_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/cached_text_delegate.h"
#include "widgets/terminal/can_frame_table_model.h"
#include "widgets/terminal/can_frame_table_view.h"
#include "widgets/terminal/can_settings_page.h"
#include "widgets/terminal/counter_label.h"
#include "widgets/terminal/send_list_dialog.h"
#include "widgets/terminal/send_lists.h"
#include "widgets/terminal/terminal_link.h"
#include "widgets/terminal/terminal_page_frame.h"
#include "widgets/terminal/terminal_page_sync.h"
#include "widgets/terminal/terminal_widgets.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The receive filter's four parts: side by side where the pane is wide,
// two by two where it is not.
class CanFilterRow : public QWidget
{
public:
    explicit CanFilterRow(QWidget* parent)
        : QWidget(parent)
        , m_grid(new QGridLayout(this))
    {
        m_grid->setContentsMargins(0, 0, 0, 0);
    }
    void addPart(QWidget* part)
    {
        m_parts << part;
        place();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        const int columns = width() >= 640 ? 4 : 2;
        // Lays out again only when the column count changes, at 640 px of the row's own width.
        // m_columns starts at 4, so a first width below that moves the parts to two by two.
        if (columns != m_columns) {
            m_columns = columns;
            place();
        }
    }

private:
    // Empties the old cells before filling the new ones: with two columns part 3 goes to row 1,
    // column 1. The stretch loop runs over four columns even then, because columns 2 and 3 would
    // otherwise keep their share of the width.
    void place()
    {
        for (QWidget* p : m_parts)
            m_grid->removeWidget(p);
        for (int i = 0; i < m_parts.size(); ++i)
            m_grid->addWidget(m_parts[i], i / m_columns, i % m_columns);
        // Parts of one width.
        for (int c = 0; c < 4; ++c)
            m_grid->setColumnStretch(c, c < m_columns ? 1 : 0);
    }

    QGridLayout* m_grid;
    QList<QWidget*> m_parts;
    int m_columns = 4;
};

// The send pane is 450 wide while the receive pane keeps the room its
// header and filter row need; a narrower window (800) takes what they lack
// from it, down to 340.
constexpr int kSendPaneWidth = 450;
// With the gap already taken off, the panes need 340 + 426 = 766 px; below that the send pane
// stays at 340 and the receive pane is the one left short.
constexpr int kSendPaneLeast = 340;
constexpr int kReceivePaneLeast = 426;
constexpr int kPaneGap = 10;

// A filter field under its label ("Filter Frame ID 0x"), as the selectors
// beside it stand under theirs: each of the row's four equal parts shows its
// eight digits whole.
QWidget* labelledAbove(const QString& label, QLineEdit* field, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(new QLabel(label + QStringLiteral(" 0x"), w));
    field->setParent(w);
    col->addWidget(field);
    return w;
}

QComboBox* canChoiceCombo(const char* first, const char* second, QWidget* parent)
{
    // The index doubles as the value: the page passes the activated index on to the terminal as
    // the format or type, so the order of the two texts matters.
    auto* c = new QComboBox(parent);
    c->addItem(tr_(first), 0);
    c->addItem(tr_(second), 1);
    return c;
}

}

CanPanelDesktopPage::CanPanelDesktopPage(const DeviceModel& device, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_terminal(new CanTerminal(device, panelTerminalLink(services), this))
    , m_language(services.language)
{
    setObjectName(QStringLiteral("CanPanelDesktopPage"));
    const TerminalPageFrame frame
        = TerminalPageFrame::build(this, m_terminal->device(), services.mqtt, [this] { openCloudData(); });
    m_stack = frame.stack;
    m_topBar = frame.topBar;
    buildTopBar();
    auto* main = new QHBoxLayout();
    main->setSpacing(kPaneGap);
    m_sendPane = buildSendPane();
    main->addWidget(m_sendPane);
    m_receivePane = buildReceivePane();
    main->addWidget(m_receivePane, 1);
    frame.column->addLayout(main, 1);
    m_column = frame.column;
    // The send pane's width depends on the body, not on this whole page, so the filter watches the
    // column's parent widget. m_column is set first because eventFilter() reads it without a null
    // check.
    if (QWidget* body = m_column->parentWidget())
        body->installEventFilter(this);
    frame.column->addWidget(buildButtonRow());

    // Takes the control pointers and the field hash as they stand now, so each build method must
    // have run: a field added to m_fields afterwards would be missing here.
    m_sync = { m_baud, m_filter, m_cycle, m_txFormat, m_txType, m_rxFormat, m_rxType, m_fields };
    TerminalPageSync::startCan(
        *m_terminal, this, m_sync, [this] { refresh(); }, [this] { m_countersRefresh.request(); });
    refresh();
    refreshCounters();
}

CanPanelDesktopPage::~CanPanelDesktopPage() = default;

bool CanPanelDesktopPage::eventFilter(QObject* watched, QEvent* e)
{
    // The two panes share the width of the page's body: each time it is
    // resized, the send pane takes its width from what the body holds.
    if (watched == m_column->parentWidget() && e->type() == QEvent::Resize) {
        // For a room of 800 px the send pane gets 800 - 426 = 374. From 876 up it stays at 450 and
        // the receive pane gains the rest; at 766 or less it stays at 340.
        const QMargins margins = m_column->contentsMargins();
        const int room
            = static_cast<QWidget*>(watched)->width() - margins.left() - margins.right() - kPaneGap;
        m_sendPane->setFixedWidth(std::clamp(room - kReceivePaneLeast, kSendPaneLeast, kSendPaneWidth));
    }
    return QWidget::eventFilter(watched, e);
}

void CanPanelDesktopPage::buildTopBar()
{
    m_counters = new CounterLabel(m_topBar);
    m_counters->label()->setObjectName(QStringLiteral("canCounters"));
    m_counters->label()->setStyleSheet(
        QStringLiteral("padding: 4px 8px; border: 1px solid rgba(128,128,128,80);"
                       " border-radius: 6px;"));
    // It stands on the bar's own colour: a new count repaints it alone.
    m_counters->followBackdrop([] { return AppThemeExtension::current().cardBackgroundColor; });
    // The name on one line over the box of the rate and the counts; no network item.
    m_topBar->showIdentityAsLine(false);
    m_topBar->addUnderIdentity(m_counters);
}

// Builds the send card with a first width of 450, which eventFilter() then adapts to the body. The
// frame texts go to the terminal at each change, so sendNow() needs no arguments.
QWidget* CanPanelDesktopPage::buildSendPane()
{
    QFrame* pane = TerminalWidgets::card(this);
    // One width at every window size: the receive pane takes what is left.
    pane->setFixedWidth(kSendPaneWidth);
    auto* column = new QVBoxLayout(pane);
    QWidget* head = TerminalWidgets::header(QStringLiteral("➤"), tr_("send_control"), pane);
    m_baud = new QComboBox(head);
    m_baud->setObjectName(QStringLiteral("baudRate"));
    for (const TerminalCodec::CanBaud& b : TerminalCodec::canBaudRates())
        m_baud->addItem(b.name, b.code);
    // activated fires only for a user's choice, so a selection set from code doesn't come back
    // here. The item data turns the list index into the baud code, and refresh() then renews the
    // rate shown in the top bar.
    connect(m_baud, &QComboBox::activated, this, [this](int i) {
        m_terminal->selectBaudRate(m_baud->itemData(i).toInt());
        refresh();
    });
    head->layout()->addWidget(m_baud);
    column->addWidget(head);
    // Registers the edit under its key in m_fields, where field() and the sync set find it, and
    // returns it so that the caller can connect it.
    auto addField = [&](const QString& key, const char* label, int length) {
        QLineEdit* e = TerminalWidgets::hexEdit(length, pane);
        e->setObjectName(key);
        m_fields.insert(key, e);
        column->addWidget(TerminalWidgets::labelledField(tr_(label), e, pane));
        return e;
    };
    connect(addField(QStringLiteral("frameId"), "frame_id", 8), &QLineEdit::textChanged, this,
        [this](const QString& t) { m_terminal->setFrameIdText(t); });
    // Two hex digits make a byte, so 16 digits hold 8 bytes, the most a classic CAN frame carries.
    connect(addField(QStringLiteral("data"), "data", 16), &QLineEdit::textChanged, this,
        [this](const QString& t) { m_terminal->setDataText(t); });
    auto* kinds = new QHBoxLayout();
    m_txFormat = canChoiceCombo("standard_frame", "extended_frame", pane);
    m_txType = canChoiceCombo("data_frame", "remote_frame", pane);
    connect(m_txFormat, &QComboBox::activated, this, [this](int i) { m_terminal->setTxFrameFormat(i); });
    connect(m_txType, &QComboBox::activated, this, [this](int i) { m_terminal->setTxFrameType(i); });
    kinds->addWidget(TerminalWidgets::labelledCombo(tr_("frame_format"), m_txFormat, pane));
    kinds->addWidget(TerminalWidgets::labelledCombo(tr_("frame_type"), m_txType, pane));
    column->addLayout(kinds);
    // "cycle_send", its switch, then the period with its unit, on one row.
    auto* cycle = new QHBoxLayout();
    cycle->addWidget(TerminalWidgets::switchRow(
        tr_("cycle_send"), &m_cycle, [this](bool on) { m_terminal->setCycleSending(on); }, pane));
    // periodRow() hands the edit back through this pointer, so the insert into m_fields has to
    // follow the call; before it the hash would keep null.
    QLineEdit* period = nullptr;
    cycle->addWidget(TerminalWidgets::periodRow(
        tr_("milliseconds"), &period, [this](const QString& t) { m_terminal->editPeriod(t); }, pane));
    m_fields.insert(QStringLiteral("period"), period);
    column->addLayout(cycle);
    column->addWidget(TerminalWidgets::sendButtons(
        [this] { m_terminal->sendNow(); }, [this] { showSendListDialog(); }, m_buttons, pane));
    column->addStretch(1);
    return pane;
}

QWidget* CanPanelDesktopPage::buildReceivePane()
{
    QFrame* pane = TerminalWidgets::card(this);
    auto* column = new QVBoxLayout(pane);
    QWidget* head = TerminalWidgets::header(QStringLiteral("⬇"), tr_("receive_data"), pane);
    head->layout()->addWidget(TerminalWidgets::switchRow(
        tr_("filter"), &m_filter, [this](bool on) { m_terminal->switchFilter(on); }, head));
    head->layout()->addWidget(
        TerminalWidgets::clearReceiveButton([this] { m_terminal->clearReceive(); }, m_buttons, head));
    column->addWidget(head);

    // Kept in a typed local for addPart(); m_filterRow is a plain QWidget because the header can't
    // name a class from this unnamed namespace.
    auto* filter = new CanFilterRow(pane);
    m_filterRow = filter;
    auto addFilterField = [&](const QString& key, const char* label) {
        QLineEdit* e = TerminalWidgets::hexEdit(8, m_filterRow);
        e->setObjectName(key);
        m_fields.insert(key, e);
        filter->addPart(labelledAbove(tr_(label), e, m_filterRow));
        return e;
    };
    // textEdited, unlike the textChanged used for the send fields, stays silent when code sets the
    // text, so only the user's edits reach editFilterId() and editMaskId().
    connect(addFilterField(QStringLiteral("filterId"), "filter_frame_id"), &QLineEdit::textEdited, this,
        [this](const QString& t) { m_terminal->editFilterId(t); });
    connect(addFilterField(QStringLiteral("maskId"), "mask"), &QLineEdit::textEdited, this,
        [this](const QString& t) { m_terminal->editMaskId(t); });
    m_rxFormat = canChoiceCombo("standard_frame", "extended_frame", m_filterRow);
    m_rxType = canChoiceCombo("data_frame", "remote_frame", m_filterRow);
    connect(m_rxFormat, &QComboBox::activated, this, [this](int i) { m_terminal->setRxFrameFormat(i); });
    connect(m_rxType, &QComboBox::activated, this, [this](int i) { m_terminal->setRxFrameType(i); });
    // Added after the two fields, so with two columns the fields share the first row and the
    // selectors the second.
    filter->addPart(TerminalWidgets::labelledCombo(tr_("frame_format"), m_rxFormat, m_filterRow));
    filter->addPart(TerminalWidgets::labelledCombo(tr_("frame_type"), m_rxType, m_filterRow));
    column->addWidget(m_filterRow);

    m_model = new CanFrameTableModel(*m_terminal, this);
    auto* table = new CanFrameTableView(pane);
    m_table = table;
    m_table->setObjectName(QStringLiteral("frameTable"));
    table->showFrames(m_model, 24);
    m_table->setTextElideMode(Qt::ElideRight);
    // Direction 60, time 80, frame type 100 and frame ID 90 wide, the data
    // in the rest; never narrower than 650: a narrow pane scrolls sideways,
    // its bars in sight (a click on the data copies the row whole).
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setProperty("elidesCells", true);
    m_table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    // The four fixed columns add up to 330 px, so at the least total of 650 the data column still
    // gets 320.
    table->setColumnWidths({ 60, 80, 100, 90 }, 650);
    m_table->setMinimumWidth(200);
    // Column 4 is the data, counted from 0 after the four fixed ones; clicks elsewhere copy
    // nothing.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == 4)
            copyRow(i.row());
    });
    column->addWidget(m_table, 1);
    return pane;
}

QWidget* CanPanelDesktopPage::buildButtonRow()
{
    auto* w = new QWidget(this);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto* other = new QPushButton(QStringLiteral("⚙ ") + tr_("other_settings"), w);
    other->setObjectName(QStringLiteral("other_settings"));
    other->setMinimumHeight(40);
    connect(other, &QPushButton::clicked, this, &CanPanelDesktopPage::openOtherSettings);
    // Made without a text: refresh() writes it, as it depends on m_showFilter, and finds the
    // button through m_buttons.
    auto* toggle = new QPushButton(w);
    toggle->setObjectName(QStringLiteral("toggle_filter"));
    toggle->setMinimumHeight(40);
    connect(toggle, &QPushButton::clicked, this, [this] {
        // Changes only whether the filter row is seen; filtering itself is switched in the
        // terminal by the receive header's switch.
        m_showFilter = !m_showFilter;
        refresh();
    });
    m_buttons.insert(QStringLiteral("other_settings"), other);
    m_buttons.insert(QStringLiteral("toggle_filter"), toggle);
    row->addWidget(other, 1);
    row->addWidget(toggle, 1);
    return w;
}

// Writes the terminal's state into the page. It uses the toggle_filter button without a null
// check, so buildButtonRow() has to come before the first call.
void CanPanelDesktopPage::refresh()
{
    const CanTerminal& t = *m_terminal;
    const QString baud = TerminalCodec::canBaudName(t.baudCode());
    m_topBar->setStatusItems({ QStringLiteral("▣ CAN"), QStringLiteral("⇌ ") + baud });
    TerminalPageSync::showCan(t, m_sync);
    m_filterRow->setVisible(m_showFilter);
    QPushButton* toggle = m_buttons.value(QStringLiteral("toggle_filter"));
    toggle->setText(QStringLiteral("⛛ ") + tr_(m_showFilter ? "hide_filter" : "show_filter"));
    // Drawn as active while the filter row is hidden.
    toggle->setProperty("active", !m_showFilter);
    toggle->setStyleSheet(m_showFilter ? QString() : QStringLiteral("background: #555; color: white;"));
    refreshCounters();
}

void CanPanelDesktopPage::refreshCounters()
{
    const CanTerminal& t = *m_terminal;
    // Two lines in one string: the rate, then both counts, as in "sent: 12 frames   received: 40
    // frames" with the words translated.
    m_counters->setText(tr_("baud_rate") + QStringLiteral(": ") + TerminalCodec::canBaudName(t.baudCode())
        + QStringLiteral("\n") + tr_("sent") + QStringLiteral(": ") + QString::number(t.txCount())
        + QStringLiteral(" ") + tr_("frames") + QStringLiteral("   ") + tr_("received") + QStringLiteral(": ")
        + QString::number(t.rxCount()) + QStringLiteral(" ") + tr_("frames"));
}

QWidget* CanPanelDesktopPage::filterRow() const
{
    return m_filterRow;
}

QString CanPanelDesktopPage::countersText() const
{
    // The label follows the terminal with a delay, so the update is called for before the text is
    // read. m_countersRefresh is mutable because this method is const.
    m_countersRefresh.now();
    return m_counters->text();
}

void CanPanelDesktopPage::openOtherSettings()
{
    m_stack->pushPage(CanSettingsPage::forTerminal(*m_terminal, m_stack));
}

void CanPanelDesktopPage::openCloudData()
{
    // m_language is a QPointer, so it reads as null here if the language controller has been
    // destroyed since the page was built.
    m_stack->pushPage(new CloudCanDataDesktopPage(m_terminal->device(), m_language, m_stack));
}

void CanPanelDesktopPage::copyRow(int row)
{
    const auto& frames = m_terminal->frames();
    // The row indexes the terminal's frames directly, so the table must show them in the same
    // order. A row below 0 or past the end copies nothing and shows no message.
    if (row < 0 || size_t(row) >= frames.size())
        return;
    QApplication::clipboard()->setText(frames[size_t(row)].copyText());
    ToastUtil::showSuccess(tr_("copied_to_clipboard"));
}

// Makes a new dialog on each call. open() returns at once and the dialog deletes itself when
// closed, so the returned pointer is good only until then.
SendListDialog* CanPanelDesktopPage::showSendListDialog()
{
    auto* dialog = new SendListDialog(SendLists::can(*m_terminal), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
