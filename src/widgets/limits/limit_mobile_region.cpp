#include "widgets/limits/limit_mobile_region.h"

#include "controllers/limits/limit_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/limits/limit_channel_region.h"
#include "widgets/limits/limit_page_style.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Style = LimitPageStyle;

namespace limit_mobile_region
{
constexpr int kTabHeight = 25;
constexpr int kTabPx = 11;
constexpr quint32 kFieldHint = 0xFF757575; // the grey of an empty field's "0.000"

// The phone channel section's looks, the tabs' and the gear section's alike:
// the section on the highlight colour, its panel area on the card colour.
QString sectionStyle(const QString& section, const LimitFamily& family)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    return QStringLiteral(
        "#%9 { background: %1; border-radius: %10px; }"
        "QPushButton#limitTab { background: %1; color: %3; border: none; border-top-left-radius: 6px;"
        " border-top-right-radius: 6px; padding: 0 2px; }"
        "QPushButton#limitTab[selected=\"true\"] { background: %2; color: %4; font-weight: 500; }"
        "#limitPanelArea { background: %2; border-radius: 8px; }"
        "#limitDivider, #limitColumnRule { background: %11; }"
        "#limitHint { color: %3; font-size: 10px; background: transparent; }"
        "#limitHint[lead=\"true\"] { font-size: 11px; }"
        // The fields on the page's colour, in a frame of the text colour at 30 %.
        "QLineEdit#limitField { background: %5; border: 1px solid %6; }"
        "QLineEdit#limitField:focus { border: 1px solid %7; }"
        // A row's label at 13 in medium weight, its unit at 13.
        "#limitRowTitle { color: %8; font-size: 13px; font-weight: 500; background: transparent; }"
        "#limitRowUnit { color: %8; font-size: 13px; font-weight: normal; background: transparent; }"
        // A phase row's unit keeps its near-black in both themes.
        "#limitRowUnit[nearBlack=\"true\"] { color: rgba(0, 0, 0, 222); }")
        .arg(cssColor(ext.highlightBackgroundColor), cssColor(ext.cardBackgroundColor),
            cssColor(Style::withAlpha(ext.textColor, 0.8)), cssColor(ext.accentColor),
            cssColor(AppTheme::current().scaffoldBackground), cssColor(Style::withAlpha(ext.textColor, 0.3)),
            cssColor(QColor::fromRgba(Style::kBlue)), cssColor(ext.textColor))
        .arg(section, QString::number(family.sizes.blockRadius),
            cssColor(Style::withAlpha(ext.textColor, 0.1)));
}

// The phone's limit row: field 80 × 30 on the page's colour, the arrow on its
// badge, the family's hint and gap between the row's header and its field.
LimitLiveRowView::Look rowLook(const LimitFamily& family)
{
    LimitLiveRowView::Look look;
    look.fieldSize = { 80, 30 };
    look.hint = family.fieldHint;
    look.phoneChips = true;
    look.alwaysEditable = true;
    look.badge = true;
    look.lineGap = family.sizes.rowGap;
    look.chipGap = 14;
    look.hintColour = QColor::fromRgba(kFieldHint);
    return look;
}

// Where a panel's wrapped labels need more than the family's panel height at this width.
int panelHeightFor(const LimitFamily& family, QWidget* panel, int width)
{
    int need = family.sizes.panel;
    if (QLayout* l = panel->layout(); l && l->hasHeightForWidth())
        need = std::max(need, l->heightForWidth(width));
    return need;
}
}
using limit_mobile_region::kTabHeight;
using limit_mobile_region::kTabPx;

namespace LimitMobileRegions
{

Factory tabs(std::function<void(QList<LimitTab>& tabs, const std::optional<DeviceModel>& device)> adjust)
{
    return [adjust = std::move(adjust)](LimitController& controller, const std::optional<DeviceModel>& device,
               QWidget* parent) -> LimitChannelRegion* {
        QList<LimitTab> shown = controller.family().tabs;
        if (adjust)
            adjust(shown, device);
        return new LimitMobileChannelTabs(controller, shown, parent);
    };
}

Factory gears()
{
    return [](LimitController& controller, const std::optional<DeviceModel>&,
               QWidget* parent) -> LimitChannelRegion* {
        return new LimitMobileGearSection(controller, parent);
    };
}

}

LimitMobileChannelTabs::LimitMobileChannelTabs(
    LimitController& controller, const QList<LimitTab>& tabs, QWidget* parent)
    : LimitChannelRegion(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("limitMobileChannels"));
    setAttribute(Qt::WA_StyledBackground);
    const LimitFamily& family = controller.family();
    // Set once per build: a theme change builds the page's body anew.
    setStyleSheet(limit_mobile_region::sectionStyle(objectName(), family));
    auto* column = new QVBoxLayout(this);
    const auto& sizes = family.sizes;
    column->setContentsMargins(6, sizes.sectionPad, 6, sizes.sectionPad);
    column->setSpacing(sizes.headerGap);
    // The hint lines, and beside them what the page puts in the header.
    m_header = new QHBoxLayout;
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(6);
    auto* hints = new QVBoxLayout;
    hints->setSpacing(sizes.hintGap);
    for (const QString& key : family.hintKeys) {
        auto* hint = new QLabel(tr_(key), this);
        hint->setObjectName(QStringLiteral("limitHint"));
        hint->setProperty("lead", key == family.hintKeys.first()); // the first line a size larger
        hint->setWordWrap(true);
        hints->addWidget(hint);
        m_hints << hint;
    }
    m_header->addLayout(hints, 1);
    column->addLayout(m_header);
    // The tabs stand on the panel area: the selected one, in the area's
    // colour, joins the panel below it.
    auto* tabbed = new QVBoxLayout;
    tabbed->setSpacing(0);
    if (tabs.size() > 1)
        tabbed->addLayout(buildTabLine(tabs));
    column->addLayout(tabbed);
    m_area = new QStackedWidget(this);
    m_area->setObjectName(QStringLiteral("limitPanelArea"));
    m_area->setAttribute(Qt::WA_StyledBackground);
    // Fixed heights where the content allows; a taller content (a wrapped
    // label, a wide type) makes them grow rather than cut it.
    setMinimumHeight(family.sizes.block);
    m_area->setMinimumHeight(family.sizes.panel);
    m_area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (int p = 0; p < tabs.size(); ++p)
        m_area->addWidget(buildPanel(tabs[p], p));
    tabbed->addWidget(m_area);
    column->addStretch(1);
    connect(&controller, &LimitController::selectedChannelIndexChanged, this,
        &LimitMobileChannelTabs::showSelected);
    showSelected();
}

void LimitMobileChannelTabs::placeBesideHints(QWidget* side)
{
    side->setParent(this);
    // A narrow column: the hints keep the larger part of the line.
    side->setSizePolicy(QSizePolicy::Ignored, side->sizePolicy().verticalPolicy());
    m_header->addWidget(side, 1, Qt::AlignTop);
}

QHBoxLayout* LimitMobileChannelTabs::buildTabLine(const QList<LimitTab>& tabs)
{
    auto* tabLine = new QHBoxLayout;
    tabLine->setSpacing(3);
    tabLine->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < tabs.size(); ++i) {
        auto* tab = new QPushButton(tr_(tabs[i].labelKey), this);
        tab->setProperty("fullText", tab->text());
        tab->setObjectName(QStringLiteral("limitTab"));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        tab->setFixedHeight(kTabHeight);
        tabLine->addWidget(tab, 1);
        m_tabs << tab;
        connect(tab, &QPushButton::clicked, this, [this, i] { m_controller.setSelectedChannelIndex(i); });
    }
    return tabLine;
}

QWidget* LimitMobileChannelTabs::buildPanel(const LimitTab& tab, int p)
{
    auto* panel = new QWidget(m_area);
    auto* line = new QHBoxLayout(panel);
    line->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(panel);
    auto* bodyLine = new QHBoxLayout(body);
    const int margin = m_controller.family().sizes.panelMargin;
    bodyLine->setContentsMargins(8, margin, 8, margin);
    bodyLine->setSpacing(10);
    for (int c = 0; c < tab.columns.size(); ++c) {
        // Side-by-side columns are parted by a thin vertical line.
        if (c > 0) {
            auto* rule = Style::divider(body);
            rule->setObjectName(QStringLiteral("limitColumnRule"));
            rule->setMinimumHeight(0);
            rule->setMaximumHeight(QWIDGETSIZE_MAX);
            rule->setFixedWidth(1);
            bodyLine->addWidget(rule);
        }
        bodyLine->addWidget(buildColumn(tab.columns[c], p, body), 1);
    }
    line->addWidget(body, 1);
    m_panelBodies << body;
    m_columnsOf << int(tab.columns.size());
    return panel;
}

// A column's upper and lower live rows, a divider between them.
QWidget* LimitMobileChannelTabs::buildColumn(const LimitTabColumn& col, int p, QWidget* parent)
{
    LimitLiveRowView::Look look = limit_mobile_region::rowLook(m_controller.family());
    // The phase rows' header line: the title 3 after its badge, the field
    // at least 6 after the title, the unit 4 after the field.
    if (!col.chips.isEmpty())
        look.headerGaps = LimitLiveRowView::Look::HeaderGaps { 3, 6, 4 };
    auto* pair = new QWidget(parent);
    auto* rows = new QVBoxLayout(pair);
    rows->setContentsMargins(0, 0, 0, 0);
    LimitController* controller = &m_controller;
    const auto rowsOf
        = [controller, col] { return controller->family().tabRows(col, controller->channels()); };
    for (bool upper : { true, false }) {
        if (!upper)
            rows->addWidget(Style::divider(pair));
        look.labelKey = upper ? col.upperLabelKey : col.lowerLabelKey;
        auto* row = new LimitLiveRowView(
            m_controller, { col.textKey(upper), upper, rowsOf, col.chips }, col.unit, look, pair);
        // Field and unit under the label, until the panel proves wide enough.
        row->setCompact(true);
        if (!col.chips.isEmpty())
            row->unitLabel()->setProperty("nearBlack", true);
        rows->addWidget(row);
        m_rows << row;
        m_panelOf << p;
        // The divider stands the family's gap clear of each row's content,
        // the row's own margin counted in.
        if (upper)
            rows->setSpacing(std::max(
                0, m_controller.family().sizes.dividerGap - row->layout()->contentsMargins().bottom()));
    }
    return pair;
}

void LimitMobileChannelTabs::showSelected()
{
    const int index = m_controller.selectedChannelIndex();
    if (index >= 0 && index < m_area->count())
        m_area->setCurrentIndex(index);
    for (int i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i]->setProperty("selected", i == index);
        m_tabs[i]->style()->unpolish(m_tabs[i]);
        m_tabs[i]->style()->polish(m_tabs[i]);
    }
}

QList<LimitLiveRowView*> LimitMobileChannelTabs::panelRows(int panel) const
{
    QList<LimitLiveRowView*> out;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_panelOf[i] == panel)
            out << m_rows[i];
    return out;
}

void LimitMobileChannelTabs::refresh()
{
    const bool any = !m_controller.channels().isEmpty();
    for (QWidget* body : m_panelBodies)
        body->setVisible(any);
    for (LimitLiveRowView* r : m_rows)
        r->refresh();
}

void LimitMobileChannelTabs::fitTabLabels()
{
    // Every tab keeps its 25, so the section keeps its fixed height in every
    // language. A label stands at 11 px; one that does not stand whole in
    // its tab at that size (a word wider than the tab, or more lines, broken
    // at its spaces, than the tab holds) takes the largest type down to 8 px
    // at which it does. Measured in the selected tab's heavier weight, so
    // selecting a tab cuts nothing.
    const auto roomOf = [](QAbstractButton* tab) { return std::max(1, tab->width() - 4); };
    const auto linesOf = [&](QAbstractButton* tab, const QFontMetrics& m) {
        QStringList shown;
        for (const QString& w : tab->property("fullText").toString().split(QLatin1Char(' '))) {
            if (!shown.isEmpty() && m.horizontalAdvance(shown.last() + QLatin1Char(' ') + w) <= roomOf(tab))
                shown.last() += QLatin1Char(' ') + w;
            else
                shown << w;
        }
        return shown;
    };
    for (QAbstractButton* tab : m_tabs) {
        QFont heavy = tab->font();
        heavy.setWeight(QFont::Medium);
        int px = kTabPx;
        for (; px > 8; --px) {
            heavy.setPixelSize(px);
            const QFontMetrics m(heavy);
            const QStringList lines = linesOf(tab, m);
            if (int(lines.size()) * m.height() <= kTabHeight
                && std::all_of(lines.begin(), lines.end(),
                    [&](const QString& line) { return m.horizontalAdvance(line) <= roomOf(tab); }))
                break;
        }
        heavy.setPixelSize(px);
        QFont plain = tab->font();
        plain.setPixelSize(px);
        tab->setFont(plain);
        const QString text = linesOf(tab, QFontMetrics(heavy)).join(QLatin1Char('\n'));
        if (tab->text() != text)
            tab->setText(text);
        tab->setFixedHeight(kTabHeight);
    }
}

void LimitMobileChannelTabs::fitHints()
{
    // Each hint on a line of its own, so the section keeps its fixed
    // height: a line too long for the section at its size (11 px the first,
    // 10 the others) takes the largest type down to 8 px at which it fits,
    // and wraps only beyond that. Beside a chooser the hints keep their size.
    if (m_header->count() > 1)
        return;
    const QMargins outer = layout()->contentsMargins();
    const int room = width() - outer.left() - outer.right() - 2;
    for (QLabel* hint : m_hints) {
        int px = hint->property("lead").toBool() ? 11 : 10;
        QFont font = hint->font();
        for (; px > 8; --px) {
            font.setPixelSize(px);
            if (QFontMetrics(font).horizontalAdvance(hint->text()) <= room)
                break;
        }
        const QString sheet = QStringLiteral("font-size: %1px;").arg(px);
        if (hint->styleSheet() != sheet)
            hint->setStyleSheet(sheet);
    }
}

void LimitMobileChannelTabs::resizeEvent(QResizeEvent* e)
{
    fitTabLabels();
    fitHints();
    // A row narrower than its parts puts its field and unit on a line of their own.
    const int columns = m_columnsOf.isEmpty() ? 1 : *std::max_element(m_columnsOf.begin(), m_columnsOf.end());
    const bool compact = width() / std::max(1, columns) < 300;
    for (LimitLiveRowView* r : m_rows)
        r->setCompact(compact);
    // The panels' wrapped labels ask for their height at this width.
    const QMargins outer = layout()->contentsMargins();
    const int room = width() - outer.left() - outer.right();
    int need = m_controller.family().sizes.panel;
    for (int i = 0; i < m_area->count(); ++i)
        need = std::max(
            need, limit_mobile_region::panelHeightFor(m_controller.family(), m_area->widget(i), room));
    m_area->setMinimumHeight(need);
    LimitChannelRegion::resizeEvent(e);
}

LimitMobileGearSection::LimitMobileGearSection(LimitController& controller, QWidget* parent)
    : LimitChannelRegion(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("limitMobileGears"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(limit_mobile_region::sectionStyle(objectName(), controller.family()));
    const LimitFamily& family = controller.family();
    auto* column = new QVBoxLayout(this);
    // Tighter than the tabs' frame: caption, list and panel fit the family's
    // block (the colour-screen meter's 260).
    column->setContentsMargins(6, 5, 6, 5);
    column->setSpacing(4);
    m_caption = Style::title(tr_("gear_selection"), this, 15);
    column->addWidget(m_caption);
    m_gears = new LimitSelect(this);
    m_gears->setFixedHeight(36);
    m_gears->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QFont listFont = m_gears->font();
    listFont.setPixelSize(14);
    m_gears->setFont(listFont);
    m_gears->setPlaceholderText(tr_("please_select_gear"));
    for (const LimitRow& gear : family.rows)
        m_gears->addItem(gear.channelName, QVariant::fromValue(gear.exceedFun));
    column->addWidget(m_gears);
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("limitPanelArea"));
    m_area->setAttribute(Qt::WA_StyledBackground);
    m_area->setMinimumHeight(family.sizes.panel);
    m_area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* areaLine = new QVBoxLayout(m_area);
    areaLine->setContentsMargins(8, family.sizes.panelMargin, 8, family.sizes.panelMargin);
    m_body = new QWidget(m_area);
    auto* rows = new QVBoxLayout(m_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    areaLine->addWidget(m_body);
    areaLine->addStretch(1);
    column->addWidget(m_area);
    column->addStretch(1);
    setMinimumHeight(family.sizes.block);
    connect(m_gears, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_controller.setSelectedGearCode(m_gears->itemData(index).toLongLong());
    });
    connect(&controller, &LimitController::gearChanged, this, &LimitMobileGearSection::refresh);
    refresh();
}

void LimitMobileGearSection::refresh()
{
    const qint64 code = m_controller.selectedGearCode();
    {
        const QSignalBlocker block(m_gears);
        m_gears->setCurrentIndex(m_gears->findData(QVariant::fromValue(code)));
    }
    showGear();
}

void LimitMobileGearSection::showGear()
{
    const QList<ChannelConfig>& channels = m_controller.channels();
    const qint64 code = m_controller.selectedGearCode();
    const auto at = std::find_if(
        channels.begin(), channels.end(), [code](const ChannelConfig& r) { return r.exceedFun == code; });
    const int row = at == channels.end() ? -1 : int(at - channels.begin());
    if (row != m_shownRow) {
        m_shownRow = row;
        qDeleteAll(m_body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        m_rows.clear();
        if (row >= 0) {
            const ChannelConfig& gear = channels[row];
            QString unit;
            for (const LimitRow& r : m_controller.family().rows)
                if (r.exceedFun == gear.exceedFun && unit.isEmpty())
                    unit = r.unit;
            LimitLiveRowView::Look look = limit_mobile_region::rowLook(m_controller.family());
            const auto rowsOf = [row] { return QList<int> { row }; };
            auto* column = static_cast<QVBoxLayout*>(m_body->layout());
            for (bool upper : { true, false }) {
                if (!upper)
                    column->addWidget(Style::divider(m_body));
                const QString key
                    = gear.channelName + (upper ? QStringLiteral("_upper") : QStringLiteral("_lower"));
                auto* live
                    = new LimitLiveRowView(m_controller, { key, upper, rowsOf, {} }, unit, look, m_body);
                live->setCompact(width() < 300);
                column->addWidget(live);
                m_rows << live;
            }
        }
    }
    m_body->setVisible(row >= 0);
    for (LimitLiveRowView* r : m_rows)
        r->refresh();
}

void LimitMobileGearSection::resizeEvent(QResizeEvent* e)
{
    // A row narrower than its parts puts its field and unit on a line of their own.
    for (LimitLiveRowView* r : m_rows)
        r->setCompact(width() < 300);
    const QMargins outer = layout()->contentsMargins();
    m_area->setMinimumHeight(limit_mobile_region::panelHeightFor(
        m_controller.family(), m_area, width() - outer.left() - outer.right()));
    LimitChannelRegion::resizeEvent(e);
}
