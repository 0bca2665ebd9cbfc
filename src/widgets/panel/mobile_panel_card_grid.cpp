#include "widgets/panel/mobile_panel_cards.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/hint_bubble.h"
#include "widgets/panel/mobile_panel_card_look.h"
#include "widgets/speech_bubble.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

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
    // The row of notes: 16 across from the edges (the grid's own margin
    // gives it) and 8 up and down; the refresh button, 15, the first note,
    // 25, the next.
    auto* notes = new QHBoxLayout(m_notes);
    notes->setContentsMargins(0, ScreenUtil::hPx(8), 0, ScreenUtil::hPx(8));
    notes->setSpacing(0);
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
    notes->addSpacing(ScreenUtil::wPx(15));
    notes->addStretch(1);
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
    while (m_noteLabels.size() > m_area.notes.size()) {
        QLabel* last = m_noteLabels.takeLast();
        // The gap before it goes with it (the first keeps the button's).
        const int at = notes->indexOf(last);
        if (!m_noteLabels.isEmpty() && at > 0)
            delete notes->takeAt(at - 1);
        delete last;
    }
    while (m_noteLabels.size() < m_area.notes.size()) {
        auto* l = MobilePanelCardLook::makeLabel("secondary", m_notes);
        // Each takes the width its text needs, and breaks between its words
        // where two long ones would pass the row.
        l->setWordWrap(true);
        if (!m_noteLabels.isEmpty())
            notes->insertSpacing(notes->count() - 1, ScreenUtil::wPx(25));
        notes->insertWidget(notes->count() - 1, l);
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
        // As wide as its text in bold, which it is while selected: the
        // sheet's weight does not widen a button that is already laid out.
        b->ensurePolished();
        QFont bold = b->font();
        bold.setBold(true);
        const int padding = b->sizeHint().width() - b->fontMetrics().horizontalAdvance(b->text());
        b->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(b->text()) + std::max(padding, 0));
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
        const bool sized = !cells.isEmpty()
            && std::all_of(cells.begin(), cells.end(), [](const PanelCardCell& c) { return c.width > 0; });
        const bool centred = sized
            || (cells.size() == 1 && cells.first().kind != PanelCardCell::Kind::Bar
                && !(cells.first().compact && cells.first().kind == PanelCardCell::Kind::Lines));
        if (sized)
            row->setSpacing(0);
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
            if (sized) {
                // Cards of fixed widths keep them; the gaps between them give
                // way where the row is narrower than the cards and full gaps
                // (two of 155 in a 375 screen), so the page never runs past
                // the screen's side.
                if (c > 0)
                    row->addSpacerItem(new QSpacerItem(
                        ScreenUtil::wPx(kGap), 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
                card->setFixedWidth(ScreenUtil::wPx(cells[c].width));
                row->addWidget(card);
            } else {
                row->addWidget(card, centred ? 3 : 1);
            }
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
    setStyleSheet(MobilePanelCardLook::styleText());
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
