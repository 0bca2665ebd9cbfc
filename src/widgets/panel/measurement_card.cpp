/*
 * Builds a panel card for one or several quantities and keeps its texts, limit lines and exceeded
 * colours up to date. The constructor fixes the items and picks one of two layouts, and the
 * setters then write into the labels made there, so an item index has to lie within the list given
 * at construction. Colours and sizes come from one generated style sheet, while exceeded and
 * placeholder states are dynamic properties its selectors match. Changing a setting that goes into
 * the sheet rebuilds it through applyTheme(), whereas a state change repolishes just the widgets
 * whose property flips.
 */
#include "widgets/panel/measurement_card.h"

#include "controllers/panel/template/panel_card_model.h"

#include "widgets/app_theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
// The selectors in styleText() spell these two property names out as text, so a rename has to be
// made in both places.
const char* const kMeasurementCardRole = "cardRole";
const char* const kMeasurementCardExceeded = "exceeded";
// The arrow has to stay a single character at the front: showLimits() cuts the text after the
// first character to colour the arrow apart from the rest.
const QString kMeasurementCardUp = QStringLiteral("↑ ");
const QString kMeasurementCardDown = QStringLiteral("↓ ");

// Alpha runs from 0 to 255, so 51 is a fifth: #2196F3 with 51 gives "rgba(33,150,243,51)".
QString measurementCardTint(const QColor& c, int alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}
}

MeasurementCard::MeasurementCard(
    const QString& label, const QList<MeasurementCardItem>& items, QWidget* parent)
    : QFrame(parent)
{
    for (const MeasurementCardItem& setup : items)
        m_items.append(Item { setup });
    // An empty list still gets one blank item, so m_items[0] exists for buildSingle() and
    // alignUnit().
    if (m_items.isEmpty())
        m_items.append(Item {});
    // The corner badge and the label are made before the layout is chosen, because both build
    // methods place them.
    m_badge = makeLabel("badge", this);
    m_badge->hide();
    m_label = makeLabel("label", this);
    m_label->setText(label);
    if (m_items.size() == 1)
        buildSingle();
    else
        buildLines();
    applyTheme();
}

QLabel* MeasurementCard::makeLabel(const char* role, QWidget* parent)
{
    // The role is set before the constructor applies the style sheet, so the role selectors match
    // without a repolish.
    auto* l = new QLabel(parent);
    l->setProperty(kMeasurementCardRole, QLatin1String(role));
    return l;
}

void MeasurementCard::makeLimitLabels(Item& item, QWidget* parent)
{
    // Both labels exist even for an item without limit lines, merely hidden, so setLimits() and
    // setExceeded() can write to them without a null check.
    item.upper = makeLabel("limit", parent);
    item.lower = makeLabel("limit", parent);
    item.upper->setVisible(item.setup.limitLines);
    item.lower->setVisible(item.setup.limitLines);
    // The format is fixed, not detected: a crossed line holds escaped text but no tag, and
    // detection could take it for plain text and show "&amp;" as written.
    if (item.setup.arrowColor.isValid()) {
        item.upper->setTextFormat(Qt::RichText);
        item.lower->setTextFormat(Qt::RichText);
    }
}

// Grid rows are the badge, then the value with its unit across both columns, then the label with
// the limit lines in the second column.
void MeasurementCard::buildSingle()
{
    Item& item = m_items[0];
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_badge, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    item.value = makeLabel("value", this);
    item.unit = makeLabel("unit", this);
    item.unit->setText(item.setup.unit);
    auto* valueRow = new QHBoxLayout();
    for (QLabel* l : { item.value, item.unit }) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // The style sheet sets the fonts only later, so the baseline has to be worked out again
        // when a label's font changes; eventFilter() does that.
        l->installEventFilter(this);
    }
    alignUnit();
    valueRow->addWidget(item.value);
    valueRow->addWidget(item.unit);
    valueRow->addStretch(1);
    grid->addLayout(valueRow, 1, 0, 1, 2);
    grid->addWidget(m_label, 2, 0);
    makeLimitLabels(item, this);
    auto* limits = new QVBoxLayout();
    limits->addWidget(item.upper);
    limits->addWidget(item.lower);
    grid->addLayout(limits, 2, 1);
    // Kept so that the rows can be moved later. A null m_valueRow also marks a card with several
    // items, for which the two rearranging methods do nothing.
    m_valueRow = valueRow;
    m_limitLines = limits;
}

// Needs the label and the limit lines to be direct items of the grid, as buildSingle() or
// setLimitsBesideValue(false) leaves them, since it takes both out and puts them into a row of
// their own.
void MeasurementCard::centreLines()
{
    if (!m_valueRow || m_limitsBeside)
        return;
    auto* grid = static_cast<QGridLayout*>(layout());
    // buildSingle() ended this row with a stretch of 1; an equal one in front leaves the value and
    // unit in the middle.
    static_cast<QHBoxLayout*>(m_valueRow)->insertStretch(0, 1);
    grid->removeWidget(m_label);
    grid->removeItem(m_limitLines);
    m_limitLines->setParent(nullptr);
    auto* second = new QHBoxLayout();
    second->addStretch(1);
    second->addWidget(m_label);
    second->addLayout(m_limitLines);
    second->addStretch(1);
    grid->addLayout(second, 2, 0, 1, 2);
}

// Takes the three parts out of the grid and adds them again in the other arrangement; the badge in
// row 0 stays. A call with the current arrangement returns early.
void MeasurementCard::setLimitsBesideValue(bool beside)
{
    if (!m_valueRow || beside == m_limitsBeside)
        return;
    m_limitsBeside = beside;
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->removeItem(m_valueRow);
    grid->removeItem(m_limitLines);
    grid->removeWidget(m_label);
    // A layout taken out keeps its parent, which adding it again refuses.
    m_valueRow->setParent(nullptr);
    m_limitLines->setParent(nullptr);
    // Beside the value, the limit lines share row 1 and the label has row 2 to itself; otherwise
    // the value row spans both columns and the limit lines share row 2 with the label.
    if (beside) {
        grid->addLayout(m_valueRow, 1, 0);
        grid->addLayout(m_limitLines, 1, 1);
        grid->addWidget(m_label, 2, 0, 1, 2);
    } else {
        grid->addLayout(m_valueRow, 1, 0, 1, 2);
        grid->addWidget(m_label, 2, 0);
        grid->addLayout(m_limitLines, 2, 1);
    }
}

void MeasurementCard::buildLines()
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_badge, 0, Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        // The item's labels are children of this widget, so setItemVisible() hides the whole line
        // by hiding it alone.
        item.line = new QWidget(this);
        auto* row = new QHBoxLayout(item.line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        item.badge = makeLabel("itemBadge", item.line);
        // The badge colour differs by item, so styleText() addresses each badge by this name; the
        // number has to be the item's index.
        item.badge->setObjectName(QStringLiteral("itemBadge%1").arg(i));
        item.badge->hide();
        item.value = makeLabel("lineValue", item.line);
        item.unit = makeLabel("lineValue", item.line);
        item.unit->setText(item.setup.unit);
        makeLimitLabels(item, item.line);
        row->addWidget(item.badge);
        row->addWidget(item.value);
        row->addWidget(item.unit);
        row->addStretch(1);
        auto* limits = new QVBoxLayout();
        limits->addWidget(item.upper);
        limits->addWidget(item.lower);
        row->addLayout(limits);
        column->addWidget(item.line);
    }
    column->addWidget(m_label);
}

// Relies on the cascade: more attributes in a selector win, and between equal selectors the later
// rule wins. An item that is both placeholder and exceeded is therefore orange, as the exceeded
// rule comes later.
QString MeasurementCard::styleText() const
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QString orange = QStringLiteral("#FF9800");
    const QString blue = QStringLiteral("#2196F3");
    QString sheet = QStringLiteral(
        "MeasurementCard { background: %1; border-radius: 10px; border: none; }"
        "MeasurementCard[exceeded=\"true\"] { border: 1px solid %2; }"
        "QLabel[cardRole=\"value\"] { font-size: 26px; font-weight: bold; color: %3; }"
        "QLabel[cardRole=\"unit\"] { font-size: 14px; color: %4; }"
        "QLabel[cardRole=\"lineValue\"] { font-weight: bold; color: %3; }"
        "QLabel[cardRole=\"label\"] { color: %5; }"
        "QLabel[cardRole=\"limit\"] { color: %6; }"
        "QLabel[cardRole=\"lineValue\"][placeholder=\"true\"] { color: %6; }"
        "QLabel[cardRole=\"badge\"] { background: %7; color: %4; font-weight: bold; padding: 0 4px; }"
        "QLabel[cardRole=\"value\"][exceeded=\"true\"], QLabel[cardRole=\"unit\"][exceeded=\"true\"],"
        " QLabel[cardRole=\"lineValue\"][exceeded=\"true\"], QLabel[cardRole=\"label\"][exceeded=\"true\"],"
        " QLabel[cardRole=\"limit\"][exceeded=\"true\"] { color: %2; }")
                        .arg(cssColor(ext.cardBackgroundColor), orange, cssColor(ext.textColor), blue,
                            measurementCardTint(ext.textColor, m_labelAlpha),
                            measurementCardTint(ext.textColor, 128), measurementCardTint(QColor(blue), 51));
    for (int i = 0; i < m_items.size(); ++i) {
        const QColor c = m_items[i].setup.badgeColor;
        sheet += QStringLiteral(
            "QLabel#itemBadge%1 { background: %2; color: %3; font-weight: bold; padding: 0 4px; }")
                     .arg(i)
                     .arg(measurementCardTint(c, 51), c.name());
    }
    // Has the same selector as the border rule above, so it takes effect only by coming after it.
    if (m_frameless)
        sheet += QStringLiteral("MeasurementCard[exceeded=\"true\"] { border: none; }");
    // The sizes from setTypeSizes() go last to override the 26px and 14px of the base rules; the
    // colours set there remain.
    return sheet + m_typeSizes;
}

// Also the way setTypeSizes(), setLabelOpacity() and setFrameless() take effect. setStyleSheet()
// can raise change events before it returns, and m_applying keeps changeEvent() from calling back
// in here.
void MeasurementCard::applyTheme()
{
    m_appliedTheme = int(AppTheme::currentIsDark());
    m_applying = true;
    setStyleSheet(styleText());
    m_applying = false;
}

void MeasurementCard::changeEvent(QEvent* e)
{
    // Our own style sheet raises these events too: restyle only when the theme changed.
    if (!m_applying && (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark()))
        applyTheme();
    QFrame::changeEvent(e);
}

// Only looks at the event and passes it on, so the label still handles its own font change.
bool MeasurementCard::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FontChange && m_items.size() == 1
        && (watched == m_items[0].value || watched == m_items[0].unit))
        alignUnit();
    return QFrame::eventFilter(watched, e);
}

// Both labels are aligned to the bottom, where a text's baseline lies its font's descent above the
// edge. With descents of 6 for the value and 3 for the unit, a bottom margin of 3 lifts the unit
// onto the value's baseline. A unit with the larger descent gets no margin.
void MeasurementCard::alignUnit()
{
    const Item& it = m_items[0];
    const int drop = QFontMetrics(it.value->font()).descent() - QFontMetrics(it.unit->font()).descent();
    if (it.unit->contentsMargins().bottom() != std::max(drop, 0))
        it.unit->setContentsMargins(0, 0, 0, std::max(drop, 0));
}

// A property never set reads as false, so switching a fresh widget off costs nothing. Qt doesn't
// re-evaluate property selectors by itself, hence the unpolish and polish. A fresh single card
// going over its upper limit counts five: upper line, value, unit, card and label.
void MeasurementCard::setState(QWidget* w, const char* name, bool on)
{
    if (w->property(name).toBool() == on)
        return;
    w->setProperty(name, on);
    w->style()->unpolish(w);
    w->style()->polish(w);
    ++m_restyles;
}

void MeasurementCard::setLabel(const QString& text)
{
    m_label->setText(text);
}

void MeasurementCard::setBadge(const QString& text)
{
    m_badge->setText(text);
    m_badge->setVisible(!text.isEmpty());
}

// A single-value card has no item badge, so the text goes to the corner badge that setBadge() also
// writes.
void MeasurementCard::setItemBadge(int item, const QString& text)
{
    QLabel* b = m_items[item].badge ? m_items[item].badge : m_badge;
    b->setText(text);
    b->setVisible(!text.isEmpty());
}

// With a single item there is no line to hide, so the card itself is shown or hidden.
void MeasurementCard::setItemVisible(int item, bool visible)
{
    if (m_items[item].line)
        m_items[item].line->setVisible(visible);
    else
        setVisible(visible);
}

void MeasurementCard::setValue(int item, const QString& text)
{
    m_items[item].value->setText(text);
}

void MeasurementCard::setUnit(int item, const QString& text)
{
    m_items[item].unit->setText(text);
}

void MeasurementCard::setLimits(int item, const QString& upper, const QString& lower)
{
    Item& it = m_items[item];
    // The texts are kept with their arrows but without markup, for upperText() and lowerText() and
    // for drawing them again when the crossed state changes.
    it.upperText = kMeasurementCardUp + upper;
    it.lowerText = kMeasurementCardDown + lower;
    showLimits(it);
}

// A crossed limit's line is one colour, the style sheet's; otherwise its
// arrow may have a colour of its own.
void MeasurementCard::showLimits(Item& it)
{
    const QColor arrow = it.setup.arrowColor;
    if (!arrow.isValid()) {
        it.upper->setText(it.upperText);
        it.lower->setText(it.lowerText);
        return;
    }
    const auto line = [&](const QString& text, bool crossed) {
        const QString rest = text.mid(1).toHtmlEscaped();
        if (crossed)
            return text.left(1) + rest;
        // One arg() call fills all three places at once, so a percent sign and digit within a
        // limit's text isn't taken for a placeholder.
        return QStringLiteral("<span style=\"color:%1\">%2</span>%3").arg(arrow.name(), text.left(1), rest);
    };
    it.upper->setText(line(it.upperText, it.over));
    it.lower->setText(line(it.lowerText, it.under));
}

// Each call starts from nothing, so a size of 0 drops an earlier override. The label's weight
// counts only together with a label size above 0.
void MeasurementCard::setTypeSizes(int value, int unit, int label, bool heavyLabel)
{
    m_typeSizes.clear();
    if (value > 0)
        m_typeSizes += QStringLiteral("QLabel[cardRole=\"value\"] { font-size: %1px; }").arg(value);
    if (unit > 0)
        m_typeSizes += QStringLiteral("QLabel[cardRole=\"unit\"] { font-size: %1px; }").arg(unit);
    if (label > 0)
        m_typeSizes += QStringLiteral("QLabel[cardRole=\"label\"] { font-size: %1px; %2 }")
                           .arg(label)
                           .arg(heavyLabel ? QStringLiteral("font-weight: 900;") : QString());
    applyTheme();
}

void MeasurementCard::setLabelOpacity(double opacity)
{
    // Expects 0 to 1. An opacity of 0.6 gives 153, the initial alpha, so asking for it on a new
    // card returns without restyling.
    const int alpha = int(std::lround(opacity * 255));
    if (alpha == m_labelAlpha)
        return;
    m_labelAlpha = alpha;
    applyTheme();
}

void MeasurementCard::setFrameless(bool frameless)
{
    if (frameless == m_frameless)
        return;
    m_frameless = frameless;
    applyTheme();
}

void MeasurementCard::setItemPlaceholder(int item, bool placeholder)
{
    setState(m_items[item].value, "placeholder", placeholder);
    setState(m_items[item].unit, "placeholder", placeholder);
}

// The unit and limits are written before the state, so when setExceeded() redraws the limit lines
// it uses the new texts.
void MeasurementCard::setText(int item, const PanelCardText& text)
{
    setValue(item, text.value);
    setUnit(item, text.unit);
    setLimits(item, text.upper, text.lower);
    setExceeded(item, text.over, text.under);
}

void MeasurementCard::setLimitValues(int item, const std::optional<double>& upper,
    const std::optional<double>& lower, const std::function<QString(double)>& number, const QString& off)
{
    // Read from the label, so a changed unit has to be set before the limits. Without a unit the
    // number stands alone, with no trailing space.
    const QString unit = m_items[item].unit->text();
    const auto text = [&](const std::optional<double>& limit) {
        if (!limit)
            return off;
        return unit.isEmpty() ? number(*limit) : number(*limit) + QLatin1Char(' ') + unit;
    };
    setLimits(item, text(upper), text(lower));
}

void MeasurementCard::setExceeded(int item, bool over, bool under)
{
    Item& it = m_items[item];
    // Compared before the flags are overwritten. The limit texts are drawn again only on a change,
    // because a crossed line loses its separate arrow colour.
    const bool changed = it.over != over || it.under != under;
    it.over = over;
    it.under = under;
    if (changed)
        showLimits(it);
    setState(it.upper, kMeasurementCardExceeded, over);
    setState(it.lower, kMeasurementCardExceeded, under);
    setState(it.value, kMeasurementCardExceeded, over || under);
    setState(it.unit, kMeasurementCardExceeded, over || under);
    // Taken over the items together: when one item returns within its limits while another is
    // still crossed, the card and label stay coloured.
    const bool card = isExceeded();
    setState(this, kMeasurementCardExceeded, card);
    setState(m_label, kMeasurementCardExceeded, card);
}

QString MeasurementCard::label() const
{
    return m_label->text();
}
// isHidden() tells the badge's own state, so a badge that was switched on reports its text even
// while the card's window isn't on screen.
QString MeasurementCard::badgeText() const
{
    return m_badge->isHidden() ? QString() : m_badge->text();
}
QString MeasurementCard::itemBadgeText(int item) const
{
    const QLabel* b = m_items[item].badge ? m_items[item].badge : m_badge;
    return b->isHidden() ? QString() : b->text();
}
bool MeasurementCard::isItemShown(int item) const
{
    return m_items[item].line ? !m_items[item].line->isHidden() : !isHidden();
}
QString MeasurementCard::valueText(int item) const
{
    return m_items[item].value->text();
}
QString MeasurementCard::unitText(int item) const
{
    return m_items[item].unit->text();
}
QString MeasurementCard::upperText(int item) const
{
    return m_items[item].upperText;
}
QString MeasurementCard::lowerText(int item) const
{
    return m_items[item].lowerText;
}
bool MeasurementCard::isOver(int item) const
{
    return m_items[item].over;
}
bool MeasurementCard::isUnder(int item) const
{
    return m_items[item].under;
}
bool MeasurementCard::isExceeded(int item) const
{
    return m_items[item].over || m_items[item].under;
}
bool MeasurementCard::isExceeded() const
{
    for (const Item& it : m_items)
        if (it.over || it.under)
            return true;
    return false;
}
