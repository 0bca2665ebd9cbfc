#include "widgets/panel/mobile_panel_cards.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/hint_bubble.h"
#include "widgets/speech_bubble.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The cards stand on the page's gradient as white at 20 % over it; a
// placeholder's texts take the page's own background colour, the selected
// segment of a tab switch a light blue. Sizes are design units.
QString styleText()
{
    const QString scaffold = AppTheme::current().scaffoldBackground.name();
    return QStringLiteral(
        "MobilePanelCard, QWidget#mobileCardNotes { background: rgba(255,255,255,0.2); border-radius: 8px; }"
        "MobilePanelCard QLabel, QWidget#mobileCardNotes QLabel { color: white; background: transparent; }"
        "QLabel[role=\"secondary\"] { color: rgba(255,255,255,0.8); }"
        "QLabel[role=\"value\"] { font-weight: bold; font-size: %1px; }"
        "QLabel[role=\"unit\"] { font-size: %2px; }"
        "QLabel[role=\"value\"][valueSize=\"22\"] { font-size: %3px; }"
        "QLabel[role=\"unit\"][valueSize=\"22\"] { font-size: %4px; }"
        "QLabel[role=\"value\"][enlarged=\"true\"] { font-size: %5px; }"
        "QLabel[role=\"unit\"][enlarged=\"true\"] { font-size: %6px; }"
        "QLabel[role=\"value\"][inline=\"true\"], QLabel[role=\"line\"] { font-weight: bold; font-size: "
        "%7px; }"
        "QLabel[role=\"unit\"][inline=\"true\"] { font-size: %7px; }"
        "QLabel[role=\"line\"][compact=\"true\"] { font-size: %8px; }"
        "QLabel[role=\"bar\"] { font-weight: bold; font-size: %8px; }"
        "QLabel[role=\"badge\"][phase=\"true\"] { color: black; }"
        "QLabel[role=\"badge\"] { background: rgba(255,255,255,0.4); border-radius: 3px; font-weight: bold;"
        " font-size: %9px; padding: 0 4px; }"
        "QLabel[role=\"limit\"] { font-size: %10px; color: rgba(255,255,255,0.8); }"
        "QLabel[role=\"label\"] { font-size: %10px; color: rgba(255,255,255,0.8); }"
        "QLabel[role=\"title\"] { font-size: %11px; color: rgba(255,255,255,0.8); }"
        "QLabel[role=\"title\"][inline=\"true\"] { font-size: %10px; color: rgba(255,255,255,0.9); }"
        "QLabel[alarm=\"true\"] { color: #FFEB3B; }"
        "QWidget#mobileCardEmpty QLabel { color: %12; }"
        "QWidget#mobileCardNotes QLabel { font-size: 13px; }"
        "QWidget#mobileCardNotes QToolButton, MobilePanelCard QToolButton { color: white;"
        " background: transparent; border: none; font-size: 20px; min-width: 36px; min-height: 36px; }"
        "QWidget#mobileCardTabs QPushButton { color: rgba(255,255,255,0.7); background: "
        "rgba(255,255,255,0.2);"
        " border: none; padding: 0 12px; font-size: 13px; min-height: %13px; max-height: %13px; }"
        "QWidget#mobileCardTabs QPushButton:checked { color: white; background: #42A5F5; font-weight: bold; "
        "}")
        .arg(ScreenUtil::spPx(25))
        .arg(ScreenUtil::spPx(18))
        .arg(ScreenUtil::spPx(22))
        .arg(ScreenUtil::spPx(16))
        .arg(ScreenUtil::spPx(32))
        .arg(ScreenUtil::spPx(22))
        .arg(ScreenUtil::spPx(15))
        .arg(ScreenUtil::spPx(13))
        .arg(ScreenUtil::spPx(11))
        .arg(ScreenUtil::spPx(12))
        .arg(ScreenUtil::spPx(16))
        .arg(scaffold)
        .arg(ScreenUtil::hPx(MobilePanelCards::kTabHeight));
}

// A phase's letter in black on the phase's colour (white reads under
// 4.5 : 1 on all three); 0: the card's faint ground.
QString phaseGround(quint32 argb)
{
    return argb ? QStringLiteral("background: %1;")
                      .arg(QColor::fromRgba((argb & 0x00FFFFFFu) | 0xE6000000u).name(QColor::HexArgb))
                : QString();
}

QLabel* makeLabel(const char* role, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setProperty("role", QLatin1String(role));
    return l;
}

}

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
    m_badge = makeLabel("badge", this);
    m_top->addWidget(m_badge, 0, Qt::AlignLeft | Qt::AlignTop);
    m_top->addStretch(1);
    column->addLayout(m_top);

    m_valueRow = new QWidget(this);
    m_valueLayout = new QHBoxLayout(m_valueRow);
    m_valueLayout->setContentsMargins(0, 0, 0, 0);
    m_valueLayout->setSpacing(4);
    m_valueLayout->addStretch(1);
    m_value = makeLabel("value", m_valueRow);
    m_unit = makeLabel("unit", m_valueRow);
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
    m_label = makeLabel("title", this);
    m_label->setWordWrap(true);
    bottom->addWidget(m_label, 1, Qt::AlignVCenter);
    m_foot = makeLabel("label", this);
    bottom->addWidget(m_foot, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* limits = new QVBoxLayout;
    limits->setSpacing(0);
    m_upper = makeLabel("limit", this);
    m_lower = makeLabel("limit", this);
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
    m_emptyLabel = makeLabel("secondary", m_empty);
    m_noData = makeLabel("secondary", m_empty);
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
    m_barLabel = makeLabel("label", m_bar);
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
        c.text = makeLabel("bar", c.box);
        c.text->setAlignment(Qt::AlignCenter);
        v->addWidget(c.text);
        c.limits = new QWidget(c.box);
        auto* h = new QHBoxLayout(c.limits);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        c.upper = makeLabel("limit", c.limits);
        c.lower = makeLabel("limit", c.limits);
        h->addStretch(1);
        h->addWidget(c.upper);
        h->addWidget(c.lower);
        h->addStretch(1);
        v->addWidget(c.limits);
        bar->addWidget(c.box, 1);
        m_barColumns.append(c);
    }
    m_cycle->setVisible(cell.cycles);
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
        m_badge->setStyleSheet(phaseGround(cell.badgeArgb));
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
}

// A value card's value, unit and limits, each in the alarm colour past its limit.
void MobilePanelCard::setValueTexts(const PanelCardCell& cell)
{
    m_value->setText(cell.text.value);
    m_unit->setText(cell.text.unit);
    m_unit->setVisible(!cell.text.unit.isEmpty());
    m_upper->setText(QStringLiteral("↑ ") + cell.text.upper);
    m_lower->setText(QStringLiteral("↓ ") + cell.text.lower);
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
        auto* caption = makeLabel("label", row);
        caption->setObjectName(QStringLiteral("lineCaption"));
        auto* badge = makeLabel("badge", row);
        badge->setObjectName(QStringLiteral("lineBadge"));
        auto* text = makeLabel("line", row);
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
        // smaller size that keeps them on the small card's one line; a long
        // text ("Not connected") would rather break between its words than
        // push the row past the phone.
        text->setWordWrap(cell.compact);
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
        const QString look = phaseGround(l.badgeArgb);
        if (badge->styleSheet() != look)
            badge->setStyleSheet(look);
        QLabel* caption = m_lineRows[i]->findChild<QLabel*>(QStringLiteral("lineCaption"));
        caption->setText(l.caption);
        caption->setVisible(!l.caption.isEmpty());
    }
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
    return m_upper->isHidden() ? QString() : m_upper->text().mid(2);
}
QString MobilePanelCard::lowerText() const
{
    return m_lower->isHidden() ? QString() : m_lower->text().mid(2);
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

MobilePanelCards::MobilePanelCards(MeasuringPanelBase& core, Build build, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_build(std::move(build))
{
    setObjectName(QStringLiteral("mobilePanelCards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(ScreenUtil::hPx(kGap));

    m_tabBar = new QWidget(this);
    m_tabBar->setObjectName(QStringLiteral("mobileCardTabs"));
    auto* tabs = new QHBoxLayout(m_tabBar);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(0);
    // The switch stands centred.
    tabs->addStretch(1);
    tabs->addStretch(1);
    m_tabs = new QButtonGroup(this);
    connect(m_tabs, &QButtonGroup::idClicked, this, &MobilePanelCards::setTab);
    m_tabBar->hide();
    column->addWidget(m_tabBar);

    m_grid = new QVBoxLayout;
    m_grid->setSpacing(ScreenUtil::hPx(kGap));
    column->addLayout(m_grid);

    m_notes = new QWidget(this);
    m_notes->setObjectName(QStringLiteral("mobileCardNotes"));
    m_notes->setAttribute(Qt::WA_StyledBackground);
    auto* notes = new QHBoxLayout(m_notes);
    notes->setContentsMargins(8, 2, 12, 2);
    notes->setSpacing(15);
    m_refresh = new QToolButton(m_notes);
    m_refresh->setObjectName(QStringLiteral("notesRefresh"));
    m_refresh->setText(QStringLiteral("↻"));
    m_refresh->setToolTip(tr_("refresh_outage_params"));
    m_refresh->setAccessibleName(tr_("refresh_outage_params"));
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (m_notesRefresh)
            m_notesRefresh();
    });
    notes->addWidget(m_refresh);
    column->addWidget(m_notes);

    m_hint = new HintBubble(130, kHintMs, this);
    // A hint never covers a value: no text of the cards (a value, a limit, a
    // line) nor of the page around them (the status band's, a title).
    m_hint->setAvoid([](const QWidget* window) {
        QList<QRect> out;
        for (const QLabel* l : window->findChildren<QLabel*>())
            if (l->isVisibleTo(window) && !l->text().isEmpty()
                && !qobject_cast<const SpeechBubble*>(l->parent()))
                out << QRect(l->mapTo(window, QPoint(0, 0)), l->size());
        return out;
    });
    connect(&core, &MeasuringPanelBase::redraw, this, &MobilePanelCards::refresh);
    connect(&core, &MeasuringPanelBase::stateChanged, this, &MobilePanelCards::refresh);
    connect(&core, &MeasuringPanelBase::deviceChanged, this, &MobilePanelCards::refresh);
    applyTheme();
    refresh();
}

// The hint goes with the cards, before the cards it names.
MobilePanelCards::~MobilePanelCards()
{
    delete m_hint;
}

void MobilePanelCards::setTab(int tab)
{
    hideHint();
    m_requestedTab = tab;
    refresh();
}

void MobilePanelCards::setHintClock(std::unique_ptr<RedrawThrottle::Clock> clock)
{
    m_hint->setClock(std::move(clock));
}

void MobilePanelCards::showHint(QWidget* anchor, const QString& hint)
{
    m_hint->show(anchor, hint);
}

void MobilePanelCards::hideHint()
{
    m_hint->hide();
}

SpeechBubble* MobilePanelCards::hint() const
{
    return m_hint->bubble();
}

void MobilePanelCards::refresh()
{
    const PanelCardArea before = m_area;
    m_area = m_build(m_core, m_requestedTab);
    if (m_area.tabs != before.tabs)
        rebuildTabs();
    if (QAbstractButton* b = m_tabs->button(m_area.tab))
        b->setChecked(true);
    QList<QList<bool>> shape;
    for (const QList<PanelCardCell>& row : m_area.rows) {
        QList<bool> bars;
        for (const PanelCardCell& c : row)
            bars << (c.kind == PanelCardCell::Kind::Bar);
        shape << bars;
    }
    if (shape != m_barShape)
        rebuildGrid();
    m_barShape = shape;
    for (qsizetype r = 0; r < m_area.rows.size(); ++r)
        for (qsizetype c = 0; c < m_area.rows[r].size(); ++c) {
            MobilePanelCard* card = m_cards[r][c];
            card->setCell(m_area.rows[r][c]);
            card->setVisible(m_area.rows[r][c].kind != PanelCardCell::Kind::Blank);
        }
    auto* notes = static_cast<QHBoxLayout*>(m_notes->layout());
    while (m_noteLabels.size() > m_area.notes.size())
        delete m_noteLabels.takeLast();
    while (m_noteLabels.size() < m_area.notes.size()) {
        auto* l = makeLabel("secondary", m_notes);
        l->setWordWrap(true);
        notes->addWidget(l, 1);
        m_noteLabels.append(l);
    }
    for (qsizetype i = 0; i < m_area.notes.size(); ++i)
        m_noteLabels[i]->setText(m_area.notes[i]);
    m_notes->setVisible(!m_area.notes.isEmpty());
    m_refresh->setVisible(m_area.refreshNotes);
}

void MobilePanelCards::rebuildTabs()
{
    for (QAbstractButton* b : m_tabs->buttons()) {
        m_tabs->removeButton(b);
        delete b;
    }
    for (qsizetype i = 0; i < m_area.tabs.size(); ++i) {
        auto* b = new QPushButton(m_area.tabs[i], m_tabBar);
        b->setCheckable(true);
        b->setObjectName(QStringLiteral("cardTab%1").arg(i));
        auto* tabs = static_cast<QHBoxLayout*>(m_tabBar->layout());
        tabs->insertWidget(tabs->count() - 1, b);
        m_tabs->addButton(b, int(i));
    }
    m_tabBar->setVisible(!m_area.tabs.isEmpty());
}

void MobilePanelCards::rebuildGrid()
{
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        if (QLayout* row = item->layout())
            while (QLayoutItem* inner = row->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        delete item;
    }
    m_cards.clear();
    for (const QList<PanelCardCell>& cells : m_area.rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(ScreenUtil::wPx(kGap));
        QList<MobilePanelCard*> cards;
        // A card alone stands centred at the width of one of two; a bar, or
        // a small card of lines side by side, takes the whole row.
        const bool centred = cells.size() == 1 && cells.first().kind != PanelCardCell::Kind::Bar
            && !(cells.first().compact && cells.first().kind == PanelCardCell::Kind::Lines);
        if (centred)
            row->addStretch(1);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            auto* card = new MobilePanelCard(this);
            card->setObjectName(QStringLiteral("mobileCard_%1_%2").arg(m_cards.size()).arg(c));
            QSizePolicy keep = card->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            card->setSizePolicy(keep);
            connect(card, &MobilePanelCard::cycled, this, &MobilePanelCards::cycled);
            connect(card, &MobilePanelCard::hintAsked, this, &MobilePanelCards::showHint);
            row->addWidget(card, centred ? 3 : 1);
            cards.append(card);
        }
        if (centred)
            row->addStretch(1);
        m_grid->addLayout(row);
        m_cards.append(cards);
    }
}

MobilePanelCard* MobilePanelCards::card(int row, int column) const
{
    return m_cards.value(row).value(column);
}

QList<QAbstractButton*> MobilePanelCards::tabButtons() const
{
    return m_tabs->buttons();
}

QStringList MobilePanelCards::noteTexts() const
{
    QStringList out;
    for (const QLabel* l : m_noteLabels)
        out << l->text();
    return out;
}

void MobilePanelCards::applyTheme()
{
    m_applying = true;
    m_appliedTheme = int(AppTheme::currentIsDark());
    setStyleSheet(styleText());
    m_applying = false;
}

void MobilePanelCards::changeEvent(QEvent* e)
{
    // Our own style sheet raises these events too: restyle only when the theme changed.
    if (!m_applying && (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark()))
        applyTheme();
    QWidget::changeEvent(e);
}
