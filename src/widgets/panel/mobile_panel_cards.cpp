#include "widgets/panel/mobile_panel_cards.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/flow_layout.h"
#include "widgets/panel/mobile_panel_card_look.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

MobilePanelCard::MobilePanelCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("mobileCard"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(ScreenUtil::hPx(MobilePanelCards::kCardHeight));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);

    m_top = new QHBoxLayout;
    m_badge = MobilePanelCardLook::makeLabel("badge", this);
    m_top->addWidget(m_badge, 0, Qt::AlignLeft | Qt::AlignTop);
    m_top->addStretch(1);
    column->addLayout(m_top);

    m_valueRow = new QWidget(this);
    m_valueLayout = new QHBoxLayout(m_valueRow);
    m_valueLayout->setContentsMargins(0, 0, 0, 0);
    m_valueLayout->setSpacing(4);
    m_valueLayout->addStretch(1);
    m_value = MobilePanelCardLook::makeLabel("value", m_valueRow);
    m_unit = MobilePanelCardLook::makeLabel("unit", m_valueRow);
    m_valueLayout->addWidget(m_value, 0, Qt::AlignBaseline);
    m_valueLayout->addWidget(m_unit, 0, Qt::AlignBaseline);
    m_valueLayout->addStretch(1);
    column->addWidget(m_valueRow);

    m_lines = new QBoxLayout(QBoxLayout::TopToBottom);
    m_lines->setSpacing(2);
    column->addLayout(m_lines);
    column->addStretch(1);

    column->addLayout(buildFoot());
    column->insertStretch(2, 1);
    column->insertWidget(3, buildEmpty());
    column->insertWidget(4, buildBar());
    // The badge keeps its room, so that the values of a row stand level.
    QSizePolicy keep = m_badge->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_badge->setSizePolicy(keep);
}

// The card's foot: its label, a second label at the right, the limits.
QHBoxLayout* MobilePanelCard::buildFoot()
{
    auto* bottom = new QHBoxLayout;
    m_footRow = bottom;
    bottom->setSpacing(6);
    m_label = MobilePanelCardLook::makeLabel("title", this);
    m_label->setWordWrap(true);
    bottom->addWidget(m_label, 1, Qt::AlignVCenter);
    m_foot = MobilePanelCardLook::makeLabel("label", this);
    bottom->addWidget(m_foot, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* limits = new QVBoxLayout;
    limits->setSpacing(0);
    m_upper = MobilePanelCardLook::makeLabel("limit", this);
    m_lower = MobilePanelCardLook::makeLabel("limit", this);
    limits->addWidget(m_upper, 0, Qt::AlignRight);
    limits->addWidget(m_lower, 0, Qt::AlignRight);
    bottom->addLayout(limits);
    return bottom;
}

// An empty card: its label over "no_data", in the middle of the card.
QWidget* MobilePanelCard::buildEmpty()
{
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("mobileCardEmpty"));
    auto* empty = new QBoxLayout(QBoxLayout::TopToBottom, m_empty);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(4);
    m_emptyLabel = MobilePanelCardLook::makeLabel("secondary", m_empty);
    m_noData = MobilePanelCardLook::makeLabel("secondary", m_empty);
    m_noData->setText(tr_("no_data"));
    for (QLabel* l : { m_emptyLabel, m_noData }) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        empty->addWidget(l);
    }
    return m_empty;
}

// A bar: the button and the label in a narrow column, then the columns.
QWidget* MobilePanelCard::buildBar()
{
    m_bar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(6);
    m_cycle = new QToolButton(m_bar);
    m_cycle->setObjectName(QStringLiteral("cardCycle"));
    m_cycle->setText(QStringLiteral("⇄"));
    connect(m_cycle, &QToolButton::clicked, this, &MobilePanelCard::cycled);
    bar->addWidget(m_cycle);
    m_barLabel = MobilePanelCardLook::makeLabel("label", m_bar);
    m_barLabel->setMinimumWidth(56);
    bar->addWidget(m_barLabel);
    m_bar->hide();
    return m_bar;
}

void MobilePanelCard::setState(QWidget* w, bool on)
{
    if (w->property("alarm").toBool() == on)
        return;
    w->setProperty("alarm", on);
    w->style()->unpolish(w);
    w->style()->polish(w);
}

void MobilePanelCard::setBar(const PanelCardCell& cell)
{
    auto* bar = static_cast<QHBoxLayout*>(m_bar->layout());
    while (m_barColumns.size() > cell.columns.size())
        delete m_barColumns.takeLast().box;
    while (m_barColumns.size() < cell.columns.size()) {
        BarColumn c;
        c.box = new QWidget(m_bar);
        auto* v = new QVBoxLayout(c.box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        c.text = MobilePanelCardLook::makeLabel("bar", c.box);
        c.text->setAlignment(Qt::AlignCenter);
        v->addWidget(c.text);
        c.limits = new QWidget(c.box);
        // Centred under the value, the lower part beside the upper one, or
        // under it where the column is narrower than both: a phone's column
        // never widens the page past the screen.
        auto* h = new FlowLayout(c.limits, 6, 0);
        h->setContentsMargins(0, 0, 0, 0);
        h->setRowAlignment(Qt::AlignHCenter);
        // A bar's limit line is fainter than a card's (70 % against 80 %).
        c.upper = MobilePanelCardLook::makeLabel("barLimit", c.limits);
        c.lower = MobilePanelCardLook::makeLabel("barLimit", c.limits);
        h->addWidget(c.upper);
        h->addWidget(c.lower);
        v->addWidget(c.limits);
        bar->addWidget(c.box, 1);
        m_barColumns.append(c);
    }
    m_cycle->setVisible(cell.cycles);
    if (cell.labelWidth > 0) {
        m_barLabel->setFixedWidth(ScreenUtil::wPx(cell.labelWidth));
    } else {
        m_barLabel->setMinimumWidth(56);
        m_barLabel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_barLabel->setText(cell.label);
    m_barLabel->setVisible(!cell.label.isEmpty() || !cell.cycles);
    for (qsizetype i = 0; i < cell.columns.size(); ++i) {
        const PanelCardText& t = cell.columns[i];
        const BarColumn& c = m_barColumns[i];
        const QString role = QLatin1String(cell.heading ? "label" : "bar");
        if (c.text->property("role").toString() != role) {
            c.text->setProperty("role", role);
            c.text->style()->unpolish(c.text);
            c.text->style()->polish(c.text);
        }
        c.text->setText(t.value);
        setState(c.text, t.exceeded());
        c.upper->setText(t.upper);
        c.lower->setText(t.lower);
        setState(c.upper, t.over);
        setState(c.lower, t.under);
        c.limits->setVisible(!t.upper.isEmpty() || !t.lower.isEmpty());
    }
}

void MobilePanelCard::setCell(const PanelCardCell& cell)
{
    const bool inlined = cell.compact && cell.kind == PanelCardCell::Kind::Value;
    restyleSize(cell, inlined);
    setInline(inlined);
    m_cell = cell;
    const bool bar = cell.kind == PanelCardCell::Kind::Bar;
    applyShape(cell);
    m_noData->setText(cell.emptyText.isEmpty() ? tr_("no_data") : cell.emptyText);
    // A small empty card shows its own text beside its label only when it
    // names one.
    m_noData->setVisible(!cell.compact || !cell.emptyText.isEmpty());
    if (m_empty->property("white").toBool() != cell.emptyInWhite) {
        m_empty->setProperty("white", cell.emptyInWhite);
        for (QLabel* l : { m_emptyLabel, m_noData }) {
            l->style()->unpolish(l);
            l->style()->polish(l);
        }
    }
    m_bar->setVisible(bar);
    if (bar)
        setBar(cell);
    setBadge(cell);
    showKindParts(cell);
    if (cell.kind == PanelCardCell::Kind::Value)
        setValueTexts(cell);
    m_foot->setText(cell.foot);
    m_foot->setVisible(!cell.foot.isEmpty());
    setLines(cell);
}

// The value's, the unit's and the label's sizes follow the cell's; restyled
// only when one of them changes.
void MobilePanelCard::restyleSize(const PanelCardCell& cell, bool inlined)
{
    if (cell.enlarged != m_cell.enlarged || cell.valueSize != m_cell.valueSize || inlined != m_inline
        || m_value->property("enlarged").isNull()) {
        for (QLabel* l : { m_value, m_unit, m_label }) {
            l->setProperty("enlarged", cell.enlarged);
            l->setProperty("valueSize", cell.valueSize);
            l->setProperty("inline", inlined);
            l->style()->unpolish(l);
            l->style()->polish(l);
        }
    }
}

void MobilePanelCard::applyShape(const PanelCardCell& cell)
{
    using Kind = PanelCardCell::Kind;
    const bool bar = cell.kind == Kind::Bar;
    // A bar is as high as its line unless its family gives it a height; a
    // blank takes no height of its own; the others the height their family
    // gives them, or the grid's. The badge keeps its room
    // on the cards but the small ones, so that their values stand level.
    if (cell.kind == Kind::Blank) {
        setFixedHeight(0);
    } else if (bar && !cell.height) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        const int units = cell.height ? cell.height
            : cell.compact            ? MobilePanelCards::kSmallCardHeight
                                      : MobilePanelCards::kCardHeight;
        setFixedHeight(ScreenUtil::hPx(units));
    }
    m_lines->setDirection(cell.compact ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    static_cast<QBoxLayout*>(m_empty->layout())
        ->setDirection(cell.compact ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    QSizePolicy keep = m_badge->sizePolicy();
    keep.setRetainSizeWhenHidden(!bar && !cell.compact);
    m_badge->setSizePolicy(keep);
}

void MobilePanelCard::setBadge(const PanelCardCell& cell)
{
    m_badge->setText(cell.badge);
    m_badge->setVisible(!cell.badge.isEmpty());
    // A phase's letter in black on the phase's colour: white reads under
    // 4.5 : 1 on all three. Restyled only when the colour changes.
    if (cell.badgeArgb != m_badgeArgb) {
        m_badgeArgb = cell.badgeArgb;
        const bool phase = cell.badgeArgb != 0;
        m_badge->setProperty("phase", phase);
        m_badge->setStyleSheet(MobilePanelCardLook::phaseGround(cell.badgeArgb));
    }
}

// The label's texts, and which parts the cell's kind shows.
void MobilePanelCard::showKindParts(const PanelCardCell& cell)
{
    using Kind = PanelCardCell::Kind;
    const bool bar = cell.kind == Kind::Bar;
    m_label->setText(cell.label);
    m_emptyLabel->setText(cell.label);
    m_noData->setText(cell.emptyText.isEmpty() ? tr_("no_data") : cell.emptyText);
    const bool value = cell.kind == Kind::Value;
    m_valueRow->setVisible(value);
    m_upper->setVisible(value);
    m_lower->setVisible(value);
    m_empty->setVisible(cell.kind == Kind::Empty);
    m_label->setVisible(cell.kind != Kind::Empty && !bar && !(cell.compact && cell.label.isEmpty()));
    // A small card has no room for limit lines: an arrow before its label
    // and the label in the alarm colour tell a broken limit.
    const bool compactAlarm = value && cell.compact && cell.text.exceeded();
    if (compactAlarm)
        m_label->setText((cell.text.over ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) + cell.label);
    setState(m_label, compactAlarm);
    if (m_label->property("strong").toBool() != cell.strongLabel) {
        m_label->setProperty("strong", cell.strongLabel);
        m_label->style()->unpolish(m_label);
        m_label->style()->polish(m_label);
    }
}

// A value card's value, unit and limits, each in the alarm colour past its limit.
void MobilePanelCard::setValueTexts(const PanelCardCell& cell)
{
    m_value->setText(cell.text.value);
    m_unit->setText(cell.text.unit);
    m_unit->setVisible(!cell.text.unit.isEmpty());
    // An arrow of its own size needs a line of two sizes.
    const auto limitLine = [&cell](const QString& arrow, const QString& text) {
        if (cell.arrowSize <= 0)
            return arrow + QLatin1Char(' ') + text;
        return QStringLiteral("<span style=\"font-size: %1px\">%2</span> %3")
            .arg(ScreenUtil::spPx(cell.arrowSize))
            .arg(arrow, text.toHtmlEscaped());
    };
    for (QLabel* l : { m_upper, m_lower })
        l->setTextFormat(cell.arrowSize > 0 ? Qt::RichText : Qt::PlainText);
    m_upper->setText(limitLine(QStringLiteral("↑"), cell.text.upper));
    m_lower->setText(limitLine(QStringLiteral("↓"), cell.text.lower));
    setState(m_value, cell.text.valueExceeded());
    setState(m_unit, cell.text.valueExceeded());
    setState(m_upper, cell.text.over);
    setState(m_lower, cell.text.under);
    m_upper->setVisible(!cell.compact);
    m_lower->setVisible(!cell.compact);
}

// A small value card draws its badge, label and value on one line; the
// others the badge over the value over the label.
void MobilePanelCard::setInline(bool on)
{
    if (on == m_inline)
        return;
    m_inline = on;
    m_top->removeWidget(m_badge);
    m_footRow->removeWidget(m_label);
    m_valueLayout->removeWidget(m_badge);
    m_valueLayout->removeWidget(m_label);
    if (on) {
        m_valueLayout->insertWidget(1, m_badge, 0, Qt::AlignVCenter);
        m_valueLayout->insertWidget(2, m_label, 0, Qt::AlignVCenter);
    } else {
        m_top->insertWidget(0, m_badge, 0, Qt::AlignLeft | Qt::AlignTop);
        m_footRow->insertWidget(0, m_label, 1, Qt::AlignVCenter);
    }
    m_label->setWordWrap(!on);
}

// Lines stacked, or on a small card side by side in equal columns; each its
// caption and a badge (on its phase's colour) before its text, the text in
// the alarm colour past a limit.
void MobilePanelCard::setLines(const PanelCardCell& cell)
{
    const QList<PanelCardLine> lines
        = cell.kind == PanelCardCell::Kind::Lines ? cell.lines : QList<PanelCardLine>();
    m_lines->setDirection(cell.compact ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    while (m_lineRows.size() > lines.size()) {
        delete m_lineRows.takeLast();
        m_lineLabels.removeLast();
        m_lineBadges.removeLast();
    }
    while (m_lineRows.size() < lines.size()) {
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto* caption = MobilePanelCardLook::makeLabel("label", row);
        caption->setObjectName(QStringLiteral("lineCaption"));
        auto* badge = MobilePanelCardLook::makeLabel("badge", row);
        badge->setObjectName(QStringLiteral("lineBadge"));
        auto* text = MobilePanelCardLook::makeLabel("line", row);
        h->addStretch(1);
        h->addWidget(caption, 0, Qt::AlignVCenter);
        h->addWidget(badge, 0, Qt::AlignVCenter);
        h->addWidget(text, 0, Qt::AlignVCenter);
        h->addStretch(1);
        m_lines->addWidget(row, 1);
        m_lineRows.append(row);
        m_lineLabels.append(text);
        m_lineBadges.append(badge);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PanelCardLine& l = lines[i];
        QLabel* text = m_lineLabels[i];
        text->setText(l.text);
        // Side by side the lines take the width their texts need, in a
        // smaller size that keeps them on the small card's one line
        // (fitCompactLines).
        m_lines->setStretchFactor(m_lineRows[i], cell.compact ? 0 : 1);
        if (text->property("compact").toBool() != cell.compact) {
            text->setProperty("compact", cell.compact);
            text->style()->unpolish(text);
            text->style()->polish(text);
        }
        setState(text, l.alarm);
        QLabel* badge = m_lineBadges[i];
        badge->setText(l.badge);
        badge->setVisible(!l.badge.isEmpty());
        const bool phase = l.badgeArgb != 0;
        if (badge->property("phase").toBool() != phase) {
            badge->setProperty("phase", phase);
            badge->style()->unpolish(badge);
            badge->style()->polish(badge);
        }
        const QString look = l.letterInColour ? MobilePanelCardLook::phaseLetter(l.badgeArgb)
                                              : MobilePanelCardLook::phaseGround(l.badgeArgb);
        if (badge->styleSheet() != look)
            badge->setStyleSheet(look);
        QLabel* caption = m_lineRows[i]->findChild<QLabel*>(QStringLiteral("lineCaption"));
        caption->setText(l.caption);
        caption->setVisible(!l.caption.isEmpty());
    }
    fitCompactLines();
}

// A small card's lines side by side stay on their one line: their type is
// set smaller, down to 8 px, until they fit the card's width ("功率因数 0.97"
// beside "频率 50.03 Hz"); only what does not fit even then breaks between
// its words.
void MobilePanelCard::fitCompactLines()
{
    const bool compact = m_cell.kind == PanelCardCell::Kind::Lines && m_cell.compact;
    const int base = ScreenUtil::spPx(13);
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    int px = base;
    const auto need = [&](int size) {
        QFont textFont = font();
        textFont.setBold(true);
        textFont.setPixelSize(size);
        QFont captionFont = font();
        captionFont.setPixelSize(std::max(7, size - 1));
        int total = 0;
        for (qsizetype i = 0; i < m_lineRows.size(); ++i) {
            const QString caption = m_cell.lines.value(i).caption;
            total += QFontMetrics(textFont).horizontalAdvance(m_lineLabels[i]->text()) + 12;
            if (!caption.isEmpty())
                total += QFontMetrics(captionFont).horizontalAdvance(caption) + 6;
            if (!m_cell.lines.value(i).badge.isEmpty())
                total += m_lineBadges[i]->sizeHint().width() + 6;
        }
        return total + int(std::max<qsizetype>(0, m_lineRows.size() - 1)) * m_lines->spacing();
    };
    if (compact && room > 0)
        while (px > 8 && need(px) > room)
            --px;
    const bool fits = !compact || room <= 0 || need(px) <= room;
    for (qsizetype i = 0; i < m_lineRows.size(); ++i) {
        QLabel* text = m_lineLabels[i];
        QLabel* caption = m_lineRows[i]->findChild<QLabel*>(QStringLiteral("lineCaption"));
        const QString textSheet
            = compact && px < base ? QStringLiteral("font-size: %1px;").arg(px) : QString();
        const QString captionSheet
            = compact && px < base ? QStringLiteral("font-size: %1px;").arg(std::max(7, px - 1)) : QString();
        if (text->styleSheet() != textSheet)
            text->setStyleSheet(textSheet);
        if (caption->styleSheet() != captionSheet)
            caption->setStyleSheet(captionSheet);
        text->setWordWrap(compact && !fits);
    }
}

void MobilePanelCard::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    fitCompactLines();
}

void MobilePanelCard::mouseReleaseEvent(QMouseEvent* e)
{
    QFrame::mouseReleaseEvent(e);
    for (qsizetype i = 0; i < m_lineRows.size() && i < m_cell.lines.size(); ++i)
        if (!m_cell.lines[i].hint.isEmpty() && m_lineRows[i]->geometry().contains(e->position().toPoint())) {
            emit hintAsked(m_lineRows[i], m_cell.lines[i].hint);
            return;
        }
    if (!m_cell.hint.isEmpty())
        emit hintAsked(this, m_cell.hint);
}

QString MobilePanelCard::valueText() const
{
    return m_cell.kind == PanelCardCell::Kind::Value ? m_value->text() : QString();
}
QString MobilePanelCard::unitText() const
{
    return m_cell.kind == PanelCardCell::Kind::Value ? m_unit->text() : QString();
}
QString MobilePanelCard::labelText() const
{
    return m_label->text();
}
QString MobilePanelCard::upperText() const
{
    return m_upper->isHidden() ? QString() : m_cell.text.upper;
}
QString MobilePanelCard::lowerText() const
{
    return m_lower->isHidden() ? QString() : m_cell.text.lower;
}
QString MobilePanelCard::badgeText() const
{
    return m_badge->isHidden() ? QString() : m_badge->text();
}
QStringList MobilePanelCard::barTexts() const
{
    QStringList out;
    if (m_cell.kind != PanelCardCell::Kind::Bar)
        return out;
    for (const BarColumn& c : m_barColumns) {
        out << c.text->text();
        if (!c.limits->isHidden())
            out << c.upper->text() << c.lower->text();
    }
    return out;
}

QStringList MobilePanelCard::lineTexts() const
{
    QStringList out;
    for (qsizetype i = 0; i < m_lineLabels.size(); ++i) {
        const QString caption = m_cell.lines.value(i).caption;
        out << (caption.isEmpty() ? m_lineLabels[i]->text()
                                  : caption + QLatin1Char(' ') + m_lineLabels[i]->text());
    }
    if (m_cell.kind == PanelCardCell::Kind::Empty && !m_cell.compact)
        out << m_noData->text();
    return out;
}
