/*
 * Builds the editors for upper and lower limits and keeps them in step with a LimitController. An
 * edit in a row goes to the controller under the row's channel and side; the controller's
 * limitChanged signal then brings the stored state back through refresh(). The regions arrange
 * pairs of such rows as cards per channel, cards per group, one wide section, or a card for the
 * selected gear. Constructors build the widgets, and refresh() decides what is visible and filled.
 * The controller is held by reference, so it must outlive these widgets.
 */
#include "widgets/limits/limit_channel_region.h"

#include "controllers/limits/limit_controller.h"
#include "controllers/limits/limit_live_binding.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/limits/limit_live_rows.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/toggle_switch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace Style = LimitPageStyle;

// Builds one limit's line: arrow, title, switch, field and unit, all starting in m_top, while
// m_bottom stays empty until setCompact() needs it. No values are filled in here; the row shows
// the controller's state after its first refresh().
LimitRowView::LimitRowView(LimitController& controller, QString channelName, bool upper, const QString& unit,
    LimitRowSize size, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_channelName(std::move(channelName))
    , m_upper(upper)
{
    setObjectName(upper ? QStringLiteral("limitRowUpper") : QStringLiteral("limitRowLower"));
    const bool large = size == LimitRowSize::Large;
    const bool roomy = size == LimitRowSize::Roomy;
    const int textSize = large ? 16 : roomy ? 15 : 14;
    // The row is as tall as its field: the gaps around it belong to the card.
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    m_top = new QHBoxLayout;
    m_top->setSpacing(large ? 12 : 8);
    m_bottom = new QHBoxLayout;
    m_bottom->setSpacing(8);
    lines->addLayout(m_top);
    lines->addLayout(m_bottom);
    // The arrow is an icon of 20 (24 on the roomier and the larger rows), 6
    // before its label.
    auto* lead = new QHBoxLayout;
    lead->setSpacing(large ? 12 : 6);
    const int arrowSize = roomy || large ? 24 : 20;
    m_arrow = new QLabel(upper ? QStringLiteral("↑") : QStringLiteral("↓"), this);
    m_arrow->setObjectName(QStringLiteral("limitArrow"));
    m_arrow->setAlignment(Qt::AlignCenter);
    m_arrow->setFixedSize(arrowSize, arrowSize);
    QFont arrowFont = m_arrow->font();
    arrowFont.setPixelSize(arrowSize);
    arrowFont.setBold(true);
    m_arrow->setFont(arrowFont);
    lead->addWidget(m_arrow);
    lead->addWidget(Style::title(tr_(upper ? "upper_limit" : "lower_limit"), this, textSize));
    m_top->addLayout(lead);
    m_top->addStretch(1);
    m_switch = new ToggleSwitch(this);
    m_switch->setObjectName(QStringLiteral("limitSwitch"));
    m_top->addWidget(m_switch);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("limitField"));
    m_field->setPlaceholderText(QStringLiteral("0.00"));
    Style::keepHintColour(m_field, QColor::fromRgba(Style::kGrey));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_field->setFixedSize(large ? QSize(160, 38) : roomy ? QSize(120, 40) : QSize(80, 36));
    // The text at 14 over a hint at 13, on the roomier rows at 15 over 14,
    // on the larger rows at 16 over 15.
    Style::setFieldType(m_field, large ? 16 : roomy ? 15 : 14, large ? 15 : roomy ? 14 : 13);
    m_unit = Style::title(unit, this, textSize);
    m_unit->setObjectName(QStringLiteral("limitUnit"));
    m_unit->setMinimumWidth(unit.isEmpty() ? 0 : 22);
    m_top->addWidget(m_field);
    m_top->addWidget(m_unit);

    // Each editor writes its own field; the field's change comes back to
    // this row only, under a signal blocker.
    connect(m_switch, &ToggleSwitch::toggled, this,
        [this](bool on) { m_controller.setLimitEnabled(m_channelName, m_upper, on); });
    // textEdited comes from the user's typing and not from setText(), so correcting the text here
    // does not call this handler again. The field is rewritten only when the filter changed
    // something, because setText() moves the cursor to the end; the filtered cursor position is
    // therefore put back afterwards. The controller gets the filtered text, never the raw input.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const LimitFieldText kept = filterLimitText(typed, m_field->cursorPosition());
        if (kept.text != typed) {
            m_field->setText(kept.text);
            m_field->setCursorPosition(kept.cursor);
        }
        m_controller.setLimitText(key(), kept.text);
    });
    // The signal reaches every row, so each picks out its own key and ignores the rest.
    connect(&m_controller, &LimitController::limitChanged, this, [this](const QString& changed) {
        if (changed == key())
            refresh();
    });
}

void LimitRowView::setCompact(bool compact)
{
    // Without this guard a repeated call would add the field and unit to a layout that already
    // holds them.
    if (compact == m_compact)
        return;
    m_compact = compact;
    // Narrow: the field and its unit move under the label and switch, at
    // the field's own width.
    QHBoxLayout* from = compact ? m_top : m_bottom;
    QHBoxLayout* to = compact ? m_bottom : m_top;
    from->removeWidget(m_field);
    from->removeWidget(m_unit);
    // The field and unit are gone from m_bottom by now, so what is left is the stretch added when
    // the row went compact. Removing it keeps stretches from piling up with each change of width;
    // takeAt() passes ownership, hence the delete.
    if (!compact)
        while (QLayoutItem* gap = m_bottom->takeAt(0))
            delete gap;
    to->addWidget(m_field);
    to->addWidget(m_unit);
    if (compact)
        to->addStretch(1);
}

int LimitRowView::oneLineWidth() const
{
    // The mode goes along because the field and unit are in m_top only while the row is not
    // compact. The regions compare this width with their room in either mode, to find out when a
    // compact row can go back to one line.
    return Style::oneLineWidth(*m_top, m_compact, *m_field, *m_unit);
}

// Meant for a freshly built row, with the field and unit still in m_top. Afterwards the line reads
// stretch, label, switch, field, unit, stretch.
void LimitRowView::setCentred()
{
    // Drop the stretch between the label and the switch and centre the line.
    for (int i = 0; i < m_top->count(); ++i) {
        if (m_top->itemAt(i)->spacerItem()) {
            delete m_top->takeAt(i);
            // Removing an item shifts the later indices, so the loop stops at the first stretch.
            break;
        }
    }
    m_top->setSpacing(12);
    m_top->insertStretch(0, 1);
    m_top->addStretch(1);
}

// This text ties the row to the controller: limitTexts() is looked up by it and limitChanged
// carries it. A channel named X gives X_upper and X_lower.
QString LimitRowView::key() const
{
    return m_channelName + (m_upper ? QStringLiteral("_upper") : QStringLiteral("_lower"));
}

// May be null when the controller has no such channel, so callers must check; refresh() treats
// that as switched off.
ChannelConfig* LimitRowView::row() const
{
    // Looked up on every use: a load replaces the rows by new records.
    return m_controller.channelRow(m_channelName);
}

bool LimitRowView::arrowIsRed() const
{
    // Reads the property that refresh() stores; before the first refresh it is unset and counts as
    // false.
    return m_arrow->property("on").toBool();
}

void LimitRowView::refresh()
{
    const ChannelConfig* r = row();
    const bool on = r && (m_upper ? r->upperEnabled : r->lowerEnabled);
    {
        // Without the blocker setChecked() would emit toggled and write the controller's own value
        // back to it.
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(on);
    }
    m_field->setEnabled(on);
    const QString text = m_controller.limitTexts().value(key());
    // While the user types, the change comes back here with the text already in the field;
    // skipping setText() then leaves the cursor where it is. A missing key gives an empty text and
    // brings up the hint.
    if (m_field->text() != text) {
        {
            const QSignalBlocker block(m_field);
            m_field->setText(text);
        }
        // With signals blocked nothing tied to the field's textChanged runs, so the type is fitted
        // here by hand.
        Style::fitFieldType(m_field);
    }
    // An unset property reads as false, so the isValid() test is what gets a row that starts
    // switched off its first grey. Later the style sheet is set only on a real change, as each one
    // makes Qt work out the style again.
    if (m_arrow->property("on").toBool() != on || !m_arrow->property("on").isValid()) {
        m_arrow->setProperty("on", on);
        const QColor arrow = on ? QColor::fromRgba(Style::kRed) : QColor::fromRgba(Style::kGrey);
        m_arrow->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(arrow)));
    }
}

namespace
{
// The upper row, a divider and the lower row, centred vertically.
QWidget* limitRowPair(LimitController& controller, const QString& channelName, const QString& unit,
    LimitRowSize size, QWidget* parent, QList<LimitRowView*>& rows, QWidget** dividerOut = nullptr)
{
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    // 16 round the rows and 16 either side of the divider.
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addStretch(1);
    auto* upper = new LimitRowView(controller, channelName, true, unit, size, body);
    auto* divider = Style::divider(body);
    auto* lower = new LimitRowView(controller, channelName, false, unit, size, body);
    column->addWidget(upper);
    column->addWidget(divider);
    column->addWidget(lower);
    column->addStretch(1);
    // The rows are appended, upper before lower, to a list that may already hold those of earlier
    // cards.
    rows << upper << lower;
    if (dividerOut)
        *dividerOut = divider;
    return body;
}

// The same pair of live rows over `rows()`.
QWidget* liveRowPair(LimitController& controller, const QString& prefix, const QString& unit,
    const std::function<QList<int>()>& rowsOf, const QStringList& chips, QWidget* parent,
    QList<LimitLiveRowView*>& rows)
{
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addStretch(1);
    // The row receives the function and not a fixed list of indices, so a card built before the
    // channels are loaded can still find its rows later.
    auto* upper = new LimitLiveRowView(
        controller, { prefix + QStringLiteral("_upper"), true, rowsOf, chips }, unit, body);
    auto* lower = new LimitLiveRowView(
        controller, { prefix + QStringLiteral("_lower"), false, rowsOf, chips }, unit, body);
    column->addWidget(upper);
    column->addWidget(Style::divider(body));
    column->addWidget(lower);
    column->addStretch(1);
    rows << upper << lower;
    return body;
}

QWidget* limitTitleStrip(const QString& title, QWidget* parent, const QString& hint = QString())
{
    auto* strip = Style::card(parent, QStringLiteral("limitStrip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 10, 16, 10);
    row->addWidget(Style::title(title, strip, 15));
    row->addStretch(1);
    if (!hint.isEmpty()) {
        auto* pale = Style::pale(hint, strip);
        QFont f = pale->font();
        f.setPixelSize(12);
        pale->setFont(f);
        row->addWidget(pale);
    }
    return strip;
}

// The strip and the thin line under it, at the top of a card's column.
QWidget* addTitleStrip(
    QVBoxLayout* column, const QString& title, QWidget* card, const QString& hint = QString())
{
    QWidget* strip = limitTitleStrip(title, card, hint);
    column->addWidget(strip);
    QWidget* line = Style::divider(card);
    line->setObjectName(QStringLiteral("limitStripLine"));
    column->addWidget(line);
    return strip;
}
}

LimitChannelCards::LimitChannelCards(
    LimitController& controller, const QList<LimitRow>& cards, QWidget* parent)
    : LimitChannelCards(controller, cards, LimitCardsLayout {}, parent)
{
}

// With no perLine given, the cards share one line. The outer max() keeps m_perLine at 1 or more
// even without cards, since it is a divisor in both the grid placement and resizeEvent().
LimitChannelCards::LimitChannelCards(
    LimitController& controller, const QList<LimitRow>& cards, LimitCardsLayout layout, QWidget* parent)
    : LimitChannelRegion(parent)
    , m_controller(controller)
    , m_perLine(std::max(1, layout.perLine > 0 ? layout.perLine : int(cards.size())))
{
    setObjectName(QStringLiteral("limitChannelCards"));
    // Narrow pages put each row's field under its label instead of widening the page.
    setMinimumWidth(300);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(16);
    for (int i = 0; i < cards.size(); ++i) {
        const LimitRow& c = cards[i];
        auto* cardWidget = Style::card(this);
        cardWidget->setProperty("channelName", c.channelName);
        auto* column = new QVBoxLayout(cardWidget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        addTitleStrip(column, tr_(c.titleKey), cardWidget);
        QWidget* body = nullptr;
        if (layout.live) {
            const QString titleKey = c.titleKey;
            // Finds the card's row at each call: first by its translated title, then by the card's
            // position, and failing that the first row. The third card (i = 2) over two channels
            // thus falls back to row 0, and with no channels the list is empty. titleKey and i are
            // captured by value because the function outlives this loop.
            const auto rowsOf = [&controller, titleKey, i]() -> QList<int> {
                const int named = controller.rowIndex(tr_(titleKey));
                if (named >= 0)
                    return { named };
                if (controller.channels().isEmpty())
                    return {};
                return { int(controller.channels().size()) > i ? i : 0 };
            };
            body = liveRowPair(controller, c.quantity, c.unit, rowsOf, {}, cardWidget, m_liveRows);
        } else {
            // m_rows collects the rows of every card, so this marks where the current card's
            // begin: 2 for the second card. Starting there centres each row once.
            const int before = int(m_rows.size());
            body = limitRowPair(controller, c.channelName, c.unit, layout.size, cardWidget, m_rows);
            if (layout.centredRows)
                for (int r = before; r < m_rows.size(); ++r)
                    m_rows[r]->setCentred();
        }
        column->addWidget(body, 1);
        m_bodies << body;
        grid->addWidget(cardWidget, i / m_perLine, i % m_perLine);
    }
    for (int col = 0; col < m_perLine; ++col)
        grid->setColumnStretch(col, 1);
}

void LimitChannelCards::resizeEvent(QResizeEvent* e)
{
    // A row whose parts do not fit on one line of its card (less the body's
    // 16 each side) puts its field and unit under its label; every row of
    // the region alike.
    const int perLine = std::max(1, std::min<int>(m_perLine, int(m_bodies.size())));
    // Three cards side by side in 1000 px: (1000 - 2 * 16) / 3 = 322 for a card, less 32 for the
    // body's margins, leaves 290 for a row.
    const int room = (e->size().width() - (perLine - 1) * 16) / perLine - 32;
    bool compact = false;
    // The rows are all measured before any is changed, because a single row that is too wide makes
    // the whole region compact.
    for (LimitRowView* r : m_rows)
        compact = compact || r->oneLineWidth() > room;
    for (LimitLiveRowView* r : m_liveRows)
        compact = compact || r->oneLineWidth() > room;
    for (LimitRowView* r : m_rows)
        r->setCompact(compact);
    for (LimitLiveRowView* r : m_liveRows)
        r->setCompact(compact);
    LimitChannelRegion::resizeEvent(e);
}

void LimitChannelCards::refresh()
{
    // Without channels just the bodies are hidden; the title strips stay, so the page keeps its
    // outline.
    const bool any = !m_controller.channels().isEmpty();
    for (QWidget* body : m_bodies)
        body->setVisible(any);
    for (LimitRowView* r : m_rows) {
        // A row is shown only while the controller holds a text for its key, which lets a channel
        // have one limit without the other.
        r->setVisible(m_controller.limitTexts().contains(r->key()));
        r->refresh();
    }
    if (any)
        for (LimitLiveRowView* r : m_liveRows)
            r->refresh();
}

LimitPhaseCards::LimitPhaseCards(
    LimitController& controller, const QList<LimitGroup>& groups, int spacing, QWidget* parent)
    : LimitChannelRegion(parent)
    , m_controller(controller)
    , m_groups(groups)
{
    setObjectName(QStringLiteral("limitPhaseCards"));
    // The cards rearrange themselves to the width they get (resizeEvent).
    setMinimumWidth(300);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(spacing);
    for (const LimitGroup& g : groups) {
        auto* cardWidget = Style::card(this);
        cardWidget->setProperty("group", g.key);
        auto* column = new QVBoxLayout(cardWidget);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        addTitleStrip(column, tr_(g.titleKey), cardWidget, tr_("click_to_switch_channel_A8"));
        const QStringList names = g.channelNames;
        // Gives one entry for each channel name in the group's order. A name that is not found
        // keeps its place with whatever rowIndex() returns, so the later entries do not shift.
        const auto rowsOf = [&controller, names]() {
            QList<int> rows;
            for (const QString& n : names)
                rows << controller.rowIndex(n);
            return rows;
        };
        QWidget* body = liveRowPair(controller, g.key, g.unit, rowsOf, g.chipLabels, cardWidget, m_rows);
        column->addWidget(body, 1);
        m_bodies << body;
        m_cards << cardWidget;
    }
    // Starts with the cards on one line, which sets m_columns before the first resize event
    // compares against it.
    place(int(m_cards.size()));
}

void LimitPhaseCards::place(int columns)
{
    m_columns = columns;
    // Taking a card out of the grid neither hides nor deletes it. All of them leave first, so no
    // cell holds two cards while they are moved.
    for (QWidget* card : m_cards)
        m_grid->removeWidget(card);
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards[i], i / columns, i % columns);
    // A QGridLayout does not give up columns it once had. Going from four to two, columns 2 and 3
    // must drop to stretch 0 or they would keep a share of the width.
    for (int col = 0; col < m_grid->columnCount(); ++col)
        m_grid->setColumnStretch(col, col < columns ? 1 : 0);
}

void LimitPhaseCards::resizeEvent(QResizeEvent* e)
{
    // A card holds its chips from about 200 px.
    const int n = int(m_cards.size());
    const int spacing = m_grid->spacing();
    // Counts how many cards of 200 px fit, then evens out the lines. Four cards in 700 px with a
    // spacing of 16: 716 / 216 gives 3 columns, which needs 2 lines, and 4 cards over 2 lines need
    // just 2 columns, so they stand two by two instead of three and one.
    int columns = std::clamp((e->size().width() + spacing) / (200 + spacing), 1, std::max(1, n));
    const int lines = (n + columns - 1) / columns;
    columns = lines > 0 ? (n + lines - 1) / lines : 1;
    // Cards are placed anew only when the number of columns changes, not at each step of a resize.
    if (columns != m_columns)
        place(columns);
    const int cardWidth = (e->size().width() - (columns - 1) * spacing) / std::max(1, columns);
    // A row keeps its field on its label's line while the card (less the
    // body's 16 each side) holds them.
    bool compact = false;
    for (LimitLiveRowView* r : m_rows)
        compact = compact || r->oneLineWidth() > cardWidth - 32;
    for (LimitLiveRowView* r : m_rows)
        r->setCompact(compact);
    LimitChannelRegion::resizeEvent(e);
}

void LimitPhaseCards::refresh()
{
    for (int i = 0; i < m_groups.size(); ++i) {
        // A group needs at least minRows channels. Below that its body is hidden and its rows are
        // left alone, while the title strip remains.
        const bool shown = m_controller.channels().size() >= m_groups[i].minRows;
        m_bodies[i]->setVisible(shown);
        // m_rows is one flat list over the groups, so the rows of this card are found through its
        // body.
        if (shown)
            for (LimitLiveRowView* r : m_bodies[i]->findChildren<LimitLiveRowView*>())
                r->refresh();
    }
}

LimitChannelSection::LimitChannelSection(
    LimitController& controller, const QString& titleKey, const QString& channelName, QWidget* parent)
    : LimitChannelRegion(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("limitChannelSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* cardWidget = Style::card(this);
    auto* column = new QVBoxLayout(cardWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    addTitleStrip(column, tr_(titleKey), cardWidget);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    m_body = limitRowPair(
        controller, channelName, QStringLiteral("V"), LimitRowSize::Large, cardWidget, m_rows, &m_divider);
    m_body->setMaximumWidth(500);
    // The stretch of 100 against 1 on either side gives the body nearly the whole width until it
    // reaches its maximum of 500; beyond that the sides take the rest and keep it centred.
    centre->addWidget(m_body, 100);
    centre->addStretch(1);
    column->addLayout(centre, 1);
    outer->addWidget(cardWidget);
}

void LimitChannelSection::refresh()
{
    m_body->setVisible(!m_controller.channels().isEmpty());
    bool bothShown = true;
    for (LimitRowView* r : m_rows) {
        const bool held = m_controller.limitTexts().contains(r->key());
        r->setVisible(held);
        bothShown = bothShown && held;
        r->refresh();
    }
    // The divider separates two rows, so it goes when either of them is hidden.
    m_divider->setVisible(bothShown);
}

LimitGearCard::LimitGearCard(LimitController& controller, QWidget* parent)
    : LimitChannelRegion(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("limitGearCard"));
    setMinimumWidth(300);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* cardWidget = Style::card(this);
    auto* column = new QVBoxLayout(cardWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The strip creates m_gears and the body creates m_body; connectGearList(), fillList() and
    // showGear() use them, so the building has to come first.
    column->addWidget(buildGearStrip(cardWidget));
    column->addLayout(buildGearBody(cardWidget), 1);
    outer->addWidget(cardWidget);
    connectGearList();
    fillList();
    showGear();
}

QWidget* LimitGearCard::buildGearStrip(QWidget* cardWidget)
{
    auto* strip = Style::card(cardWidget, QStringLiteral("limitStrip"));
    auto* stripLines = new QVBoxLayout(strip);
    stripLines->setContentsMargins(16, 10, 16, 10);
    stripLines->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // The header's texts are the same in every language.
    header->addWidget(Style::title(QStringLiteral("档位超限报警配置"), strip, 16));
    header->addStretch(1);
    stripLines->addLayout(header);
    m_caption = new QLabel(QStringLiteral("当前配置档位："), strip);
    m_caption->setObjectName(QStringLiteral("limitText"));
    QFont captionFont = m_caption->font();
    captionFont.setPixelSize(14);
    m_caption->setFont(captionFont);
    header->addWidget(m_caption);
    m_gears = new LimitSelect(strip);
    m_gears->setFixedSize(180, 36);
    QFont listFont = m_gears->font();
    listFont.setPixelSize(14);
    m_gears->setFont(listFont);
    header->addWidget(m_gears);
    return strip;
}

QHBoxLayout* LimitGearCard::buildGearBody(QWidget* cardWidget)
{
    // The layout has no parent yet; the constructor's addLayout() takes it over. The rows' column
    // in m_body stays empty until showGear() fills it.
    auto* centre = new QHBoxLayout;
    const int margin = 32;
    centre->setContentsMargins(margin, margin, margin, margin);
    centre->addStretch(1);
    m_body = new QWidget(cardWidget);
    m_body->setObjectName(QStringLiteral("limitGearBody"));
    m_body->setMaximumWidth(500);
    auto* rows = new QVBoxLayout(m_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(24);
    centre->addWidget(m_body, 100);
    centre->addStretch(1);
    return centre;
}

void LimitGearCard::connectGearList()
{
    // activated is emitted for the user's choice and not for setCurrentIndex(), so fillList()
    // cannot set this off. The choice goes to the controller alone; the list and the rows follow
    // on gearChanged.
    connect(m_gears, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_controller.channels().size())
            return;
        m_controller.setSelectedGearIndex(index);
    });
    connect(&m_controller, &LimitController::gearChanged, this, [this] {
        fillList();
        showGear();
    });
}

// The first row of the family with the same exceedFun supplies the unit. Without a match it is
// empty, and the limit row then reserves no width for it.
QString LimitGearCard::unitFor(qint64 exceedFun) const
{
    for (const LimitRow& row : m_controller.family().rows)
        if (row.exceedFun == exceedFun)
            return row.unit;
    return QString();
}

void LimitGearCard::fillList()
{
    const QSignalBlocker block(m_gears);
    QStringList labels;
    for (const ChannelConfig& row : m_controller.channels())
        labels << m_controller.family().channelLabel(row.channelName);
    QStringList shown;
    for (int i = 0; i < m_gears->count(); ++i)
        shown << m_gears->itemText(i);
    // The entries are replaced only when the labels differ, so a mere change of gear leaves the
    // list itself untouched.
    if (shown != labels) {
        m_gears->clear();
        m_gears->addItems(labels);
    }
    const int at = m_controller.selectedGearIndex();
    // An index outside the labels shows no choice at all instead of a wrong gear.
    m_gears->setCurrentIndex(at >= 0 && at < labels.size() ? at : -1);
    // An empty list has nothing to open.
    m_gears->setEnabled(!labels.isEmpty());
}

void LimitGearCard::showGear()
{
    const int at = m_controller.selectedGearIndex();
    const bool valid = at >= 0 && at < m_controller.channels().size();
    const int row = valid ? at : -1;
    // The rows are rebuilt only when another gear is shown. A plain refresh keeps the widgets, and
    // with them the focus and the cursor of a field in use. An index out of range becomes -1,
    // which clears the body.
    if (row != m_shownRow) {
        m_shownRow = row;
        // Direct children only: deleting a row also deletes the widgets inside it, so a recursive
        // list would hold pointers already freed. m_rows is emptied at once for the same reason,
        // before the loop below walks it.
        qDeleteAll(m_body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        m_rows.clear();
        if (valid) {
            const ChannelConfig& gear = m_controller.channels()[at];
            const QString unit = unitFor(gear.exceedFun);
            // The cast holds because buildGearBody() gives m_body a QVBoxLayout; another kind of
            // layout there would break it.
            auto* column = static_cast<QVBoxLayout*>(m_body->layout());
            auto* upper
                = new LimitRowView(m_controller, gear.channelName, true, unit, LimitRowSize::Roomy, m_body);
            auto* lower
                = new LimitRowView(m_controller, gear.channelName, false, unit, LimitRowSize::Roomy, m_body);
            m_rows << upper << lower;
            column->addWidget(upper);
            column->addWidget(Style::divider(m_body));
            column->addWidget(lower);
        }
    }
    for (LimitRowView* r : m_rows) {
        r->setVisible(m_controller.limitTexts().contains(r->key()));
        r->refresh();
    }
}

void LimitGearCard::refresh()
{
    fillList();
    showGear();
}
