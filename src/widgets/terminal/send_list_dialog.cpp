/*
 * Shows the common and the history send lists as two tabs of rows, in a panel that can stand alone
 * or fill a modal dialog. The panel keeps no records: it reads them through the callbacks in
 * Setup, and a row knows only its list and its index. A tap on a row closes and sends, holding a
 * common row asks to delete it, and the button on a history row adds it to the common list. Each
 * list's changed() signal rebuilds its whole tab, which keeps the indices in the rows in step with
 * the records.
 */
#include "widgets/terminal/send_list_dialog.h"

#include "controllers/terminal/send_list_store.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// A list row: a tap runs `tap`; held for half a second or right-clicked, `hold`.
class SendListRowWidget : public QFrame
{
public:
    // The timer decides between tap and hold: a press starts it, the release stops it, and if it
    // runs out first the press has become a hold.
    SendListRowWidget(std::function<void()> tap, std::function<void()> hold, QWidget* parent)
        : QFrame(parent)
        , m_tap(std::move(tap))
        , m_hold(std::move(hold))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(500);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // Set before `m_hold` runs, so that the release still to come is not taken for a tap.
            m_held = true;
            if (m_hold)
                m_hold();
        });
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Each press starts afresh by clearing `m_held`. A right click is a hold at once and needs no
    // timer.
    void mousePressEvent(QMouseEvent* e) override
    {
        m_held = false;
        if (e->button() == Qt::RightButton) {
            m_held = true;
            if (m_hold)
                m_hold();
            return;
        }
        // Without a hold action the timer stays off, so a long press is still a tap: two seconds
        // on a history row sends it on release, while on a common row the question comes up after
        // half a second.
        if (m_hold)
            m_timer.start();
    }
    // A tap needs a left release inside the row and no hold before it, so sliding off the row
    // cancels. Released at 200 ms, the timer is stopped and `m_tap` runs; at 700 ms the timer has
    // already fired, `m_held` is true and nothing more happens.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        m_timer.stop();
        if (!m_held && e->button() == Qt::LeftButton && rect().contains(e->pos()) && m_tap)
            m_tap();
    }

private:
    std::function<void()> m_tap;
    std::function<void()> m_hold;
    QTimer m_timer;
    bool m_held = false;
};

}

SendListDialog::SendListDialog(Setup setup, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("sendListDialog"));
    setWindowTitle(tr_("send_list"));
    setModal(true);
    setFixedSize(520, 460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The window closes before the send: a toast of the send shows over the page.
    const bool closeIcon = setup.closeIconInDialog;
    // The move empties `setup`, which is why its close icon flag was read beforehand.
    m_panel = new SendListPanel(std::move(setup), { [this] { accept(); }, closeIcon, 360 }, this);
    column->addWidget(m_panel);
}

// Callbacks in `setup` may be empty. Without `addCommon` or `clearHistory` the button is not made
// at all, so the click handlers call them unchecked.
SendListPanel::SendListPanel(Setup setup, Look look, QWidget* parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
    , m_look(std::move(look))
{
    setObjectName(QStringLiteral("sendListPanel"));
    auto* column = new QVBoxLayout(this);
    auto* head = new QHBoxLayout();
    if (m_setup.addCommon) {
        auto* add = new QPushButton(tr_("add_common"), this);
        add->setObjectName(QStringLiteral("addCommon"));
        add->setFlat(true);
        connect(add, &QPushButton::clicked, this, [this] { m_setup.addCommon(); });
        head->addWidget(add);
    }
    head->addStretch(1);
    auto* title = new QLabel(tr_("send_list"), this);
    title->setObjectName(QStringLiteral("sendListTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    head->addWidget(title);
    head->addStretch(1);
    if (m_setup.clearHistory) {
        auto* clear = new QPushButton(tr_("clear_history"), this);
        clear->setObjectName(QStringLiteral("clearHistory"));
        clear->setFlat(true);
        clear->setStyleSheet(QStringLiteral("color: #F44336;"));
        connect(clear, &QPushButton::clicked, this, [this] { m_setup.clearHistory(); });
        head->addWidget(clear);
    }
    if (m_look.closeIcon) {
        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("closeSendList"));
        close->setText(QStringLiteral("✕"));
        close->setAutoRaise(true);
        connect(close, &QToolButton::clicked, this, [this] {
            if (m_look.done)
                m_look.done();
        });
        head->addWidget(close);
        // The title stays centred on the window: as much room at the left.
        if (!m_setup.addCommon && !m_setup.clearHistory) {
            auto* ghost = new QToolButton(this);
            ghost->setText(close->text());
            ghost->setAutoRaise(true);
            // A hidden widget normally gives up its place in a layout; this policy makes the ghost
            // keep it. It has the close button's text and style, so both ends of the head are
            // equally wide.
            QSizePolicy keep = ghost->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            ghost->setSizePolicy(keep);
            ghost->hide();
            head->insertWidget(0, ghost);
        }
    }
    column->addLayout(head);

    m_tabs = new QTabWidget(this);
    // Index 0 is the common list and 1 the history, the same order rebuild() uses to pick from
    // `m_lists`.
    for (int h = 0; h < 2; ++h) {
        auto* scroll = new QScrollArea(m_tabs);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        if (m_look.fitRow)
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget(scroll);
        m_lists[h] = new QVBoxLayout(body);
        m_lists[h]->setContentsMargins(0, 0, 0, 0);
        m_lists[h]->setSpacing(0);
        scroll->setWidget(body);
        m_tabs->addTab(scroll, tr_(h ? "history_list" : "common_list"));
    }
    column->addWidget(m_tabs, 1);
    // Without a signal object the list is filled once, below, and not refreshed from here.
    if (m_setup.common)
        connect(m_setup.common, &SendListSignals::changed, this, [this] { rebuild(false); });
    if (m_setup.history)
        connect(m_setup.history, &SendListSignals::changed, this, [this] { rebuild(true); });
    // The first filling has to follow the loop above, since rebuild() writes into the layouts made
    // there.
    rebuild(false);
    rebuild(true);
}

// Empties the tab and makes every row anew; nothing is carried over from the old rows.
void SendListPanel::rebuild(bool history)
{
    QVBoxLayout* list = m_lists[history ? 1 : 0];
    // takeAt() hands over the layout item but not its widget, so both are disposed of; the closing
    // stretch is an item without a widget. The widgets go by deleteLater() because a rebuild may
    // be set off by a click in one of these rows, whose handler is still running.
    while (QLayoutItem* item = list->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const int n = m_setup.count ? m_setup.count(history) : 0;
    const QString& emptyKey = history ? m_setup.emptyHistoryKey : m_setup.emptyCommonKey;
    // The notice takes the whole tab, hence its stretch and the early return. With no key given,
    // an empty list is simply blank.
    if (n == 0 && !emptyKey.isEmpty()) {
        auto* empty = new QLabel(tr_(emptyKey), list->parentWidget());
        empty->setObjectName(QStringLiteral("emptyList"));
        empty->setAlignment(Qt::AlignCenter);
        list->addWidget(empty, 1);
        return;
    }
    const AppThemeExtension& ext = AppThemeExtension::current();
    for (int i = 0; i < n; ++i) {
        const Row r = m_setup.row(history, i);
        // `i` is copied into the row's actions. History rows get an empty hold, so only common
        // rows can be deleted by holding.
        auto* w = new SendListRowWidget([this, history, i] { activateRow(history, i); },
            history ? std::function<void()>() : std::function<void()>([this, i] { askDelete(i); }),
            list->parentWidget());
        w->setObjectName(QStringLiteral("sendListRow"));
        // The full text, since the label below may show it cut.
        w->setProperty("rowText", r.text);
        // Rows alternate: 0, 2, 4 in the card colour, 1, 3, 5 in the input colour. The selector by
        // name keeps the background off the labels inside.
        w->setStyleSheet(QStringLiteral("#sendListRow { background: %1; }")
                             .arg(cssColor(i % 2 ? ext.inputBackgroundColor : ext.cardBackgroundColor)));
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(8, 6, 8, 6);
        auto* tag = new QLabel(r.tag, w);
        tag->setStyleSheet(
            QStringLiteral("color: white; background: %1; border-radius: 4px; padding: 1px 6px;")
                .arg(cssColor(r.tagColor)));
        row->addWidget(tag, 0, Qt::AlignVCenter);
        auto* text = new QLabel(w);
        // Set before the lines are measured, as the cutting below uses this font's metrics.
        text->setFont(QFont(QStringLiteral("monospace")));
        // A record that looks like markup is shown as it was typed; by default a label would guess
        // and might render it.
        text->setTextFormat(Qt::PlainText);
        // Each line is cut by itself, so a long first line does not hide the ones after it.
        const QStringList lines = r.text.split(QLatin1Char('\n'));
        QStringList shown;
        // When the row must fit, the tag's width comes off the text's, but at least 40 pixels
        // remain: a width of 300 with a tag of 50 leaves 250, while 70 with the same tag would
        // leave 20 and gets 40.
        const int room
            = m_look.fitRow ? std::max(40, m_look.textWidth - tag->sizeHint().width()) : m_look.textWidth;
        for (const QString& line : lines)
            shown << text->fontMetrics().elidedText(line, Qt::ElideRight, room);
        text->setText(shown.join(QLatin1Char('\n')));
        row->addWidget(text, 1);
        if (history) {
            // The button takes its own clicks, so adding a record does not also send it. The arrow
            // label of a common row lets them through to the row.
            auto* add = new QToolButton(w);
            add->setObjectName(QStringLiteral("addToCommon"));
            add->setText(QStringLiteral("⊕"));
            add->setAutoRaise(true);
            connect(add, &QToolButton::clicked, this, [this, i] { addRowToCommon(i); });
            row->addWidget(add);
        } else {
            row->addWidget(new QLabel(QStringLiteral("➤"), w));
        }
        list->addWidget(w);
    }
    list->addStretch(1);
}

// `done` comes first so that the window is closed when the send runs. It must not delete the panel
// on the spot, as `m_setup` is still read after it; the dialog's accept() only closes.
void SendListPanel::activateRow(bool history, int index)
{
    if (m_look.done)
        m_look.done();
    if (m_setup.send)
        m_setup.send(history, index);
}

// Asks without blocking: open() returns at once, so the row's timer handler ends while the
// question is still up, and the removal runs from accepted(). Cancelling changes nothing.
void SendListPanel::askDelete(int index)
{
    QPointer<SendListPanel> self(this);
    ConfirmDialog::Options o;
    o.title = tr_("delete_this_record");
    o.message = m_setup.deleteText ? m_setup.deleteText(index) : QString();
    o.confirmText = tr_("confirm");
    o.cancelText = tr_("cancel");
    o.destructive = true;
    auto* dialog = new ConfirmDialog(o, this);
    // The question frees itself once closed, as nothing here keeps a pointer to it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [self, index] {
        if (self && self->m_setup.removeCommon)
            self->m_setup.removeCommon(index);
    });
    dialog->open();
}

// Does not call `done`, unlike a tap on the row, so the list stays open for adding more.
void SendListPanel::addRowToCommon(int index)
{
    if (m_setup.addToCommon)
        m_setup.addToCommon(index);
}

// Reads the records from the source, not from the widgets, so the texts are whole even where the
// rows show them cut. Without a `count` callback the result is empty.
QStringList SendListPanel::rowTexts(bool history) const
{
    QStringList out;
    const int n = m_setup.count ? m_setup.count(history) : 0;
    for (int i = 0; i < n; ++i)
        out << m_setup.row(history, i).text;
    return out;
}
