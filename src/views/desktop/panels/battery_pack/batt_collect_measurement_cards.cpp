/*
 * Turns a battery reading into a drawn card area whose height follows from its width. refresh()
 * takes ready texts and flags from BattCollect::cards() and passes them to four value cards, a
 * self-painted cell grid and the statistics labels, or shows a notice when there is no reading.
 * Separately, a resize leads to applyWidth(), which picks one TileSizes set, passes the compact
 * flag to the grid and fixes the height from contentHeightFor(). That formula repeats the margins
 * and gaps of the grid's paintEvent(), so the two must change together.
 */
#include "views/desktop/panels/battery_pack/batt_collect_measurement_cards.h"

#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/measurement_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace
{

// Compared with the content width, which applyWidth() gets by taking 56 px of margins off the
// widget: one 956 px wide has 900 and is the narrowest with the full sizes.
constexpr int kCompactBelow = 900;
constexpr int kOuterMargin = 16;
constexpr int kBodyMargin = 12;
const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kOrange(0xFF, 0x98, 0x00);

struct TileSizes {
    int gap; // between the three parts
    int cardGap; // between the value cards
    double ratio; // tile width : height
    int tileFont;
    int statFont;
    int numberGap; // between a tile's number and its value
};

// The initializers follow the field order of TileSizes. The smaller compact ratio makes a tile
// higher for its width: 100 px gives about 22 px at 4.5 and 19 px at 5.3.
TileSizes sizesFor(bool compact)
{
    return compact ? TileSizes { 8, 8, 4.5, 13, 14, 4 } : TileSizes { 16, 12, 5.3, 15, 18, 8 };
}

}

BattCellGrid::BattCellGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("battCellGrid"));
    for (Tile& t : m_tiles)
        t.value = QStringLiteral("--");
}

void BattCellGrid::setTiles(const std::array<Tile, 32>& tiles)
{
    // The loop ends at the first difference, and an equal set returns without update(), so a
    // repeated reading costs no repaint.
    bool same = true;
    for (size_t i = 0; i < tiles.size() && same; ++i)
        same = tiles[i].live == m_tiles[i].live && tiles[i].alarm == m_tiles[i].alarm
            && tiles[i].value == m_tiles[i].value;
    if (same)
        return;
    m_tiles = tiles;
    update();
}

void BattCellGrid::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    update();
}

// The index counts from 0 and isn't checked, so it must be 0 to 31; index 6 gives "07". The second
// arg() call fills %2 and %3 together, so a percent sign in the value can't be taken for a place
// marker.
QString BattCellGrid::tileText(int index) const
{
    const Tile& t = m_tiles[size_t(index)];
    return QStringLiteral("%1 %2%3")
        .arg(index + 1, 2, 10, QLatin1Char('0'))
        .arg(t.value, t.live ? QStringLiteral("V") : QString());
}

void BattCellGrid::paintEvent(QPaintEvent*)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const TileSizes s = sizesFor(m_compact);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(back, ext.highlightBackgroundColor);
    }
    const QRectF area = QRectF(rect()).adjusted(8, 6, -8, -6);
    const double tileW = (area.width() - 3 * 6) / 4;
    const double tileH = (area.height() - 7 * 4) / 8;
    QFont font = p.font();
    font.setPixelSize(s.tileFont);
    p.setFont(font);
    const QFontMetricsF fm(font);
    for (int i = 0; i < 32; ++i) {
        const Tile& t = m_tiles[size_t(i)];
        const QRectF r(area.left() + (i % 4) * (tileW + 6), area.top() + (i / 4) * (tileH + 4), tileW, tileH);
        QPainterPath tile;
        tile.addRoundedRect(r, 4, 4);
        p.fillPath(tile, t.alarm ? withAlpha(kOrange, 0.1) : ext.cardBackgroundColor);
        const QString number = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QColor dim = withAlpha(ext.textColor, 0.3);
        const double numberW = fm.horizontalAdvance(number);
        const double valueW = fm.horizontalAdvance(t.value);
        const double unitW = t.live ? fm.horizontalAdvance(QStringLiteral("V")) : 0;
        // Centres number, gap, value and unit as one run. A run wider than the tile would make the
        // offset negative, so it stays at least 4 px and the text overruns on the right only.
        double x = r.left() + std::max(4.0, (r.width() - numberW - s.numberGap - valueW - unitW) / 2);
        // Each call moves x on by the measured width, so the calls must come in reading order. The
        // rectangle is one pixel wider than the text to leave room for rounding.
        auto draw = [&](const QString& text, const QColor& color, double width) {
            p.setPen(color);
            p.drawText(QRectF(x, r.top(), width + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
            x += width;
        };
        draw(number, t.live ? kBlue : dim, numberW);
        x += s.numberGap;
        // Not being live wins over an alarm in the text colour, whereas the tile's tint above
        // looks at the alarm alone.
        draw(t.value, !t.live ? dim : t.alarm ? kOrange : ext.textColor, valueW);
        if (t.live)
            draw(QStringLiteral("V"), t.alarm ? kOrange : kBlue, unitW);
    }
}

BattCollectMeasurementCards::BattCollectMeasurementCards(QWidget* parent)
    : PanelCardsView(parent)
{
    setObjectName(QStringLiteral("battMeasurementCards"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kOuterMargin, 8, kOuterMargin, 8);

    m_noData = new QLabel(tr_("no_data"), this);
    m_noData->setObjectName(QStringLiteral("battNoData"));
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setMinimumHeight(60);
    m_noData->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(withAlpha(ext.textColor, 0.5))));
    outer->addWidget(m_noData);

    m_body = new QFrame(this);
    m_body->setObjectName(QStringLiteral("battCardArea"));
    m_body->setStyleSheet(QStringLiteral("#battCardArea { background: %1; border-radius: 12px; }")
                              .arg(cssColor(ext.cardBackgroundColor)));
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(kBodyMargin, kBodyMargin, kBodyMargin, kBodyMargin);

    auto* values = new QGridLayout();
    const struct {
        Card card;
        const char* label;
        const char* unit;
        int row, column;
    } cards[] = {
        { TotalVoltage, "total_voltage", "V", 0, 0 },
        { Temperature1, "temperature1", "°C", 0, 1 },
        { Current, "current", "A", 1, 0 },
        { Temperature2, "temperature2", "°C", 1, 1 },
    };
    for (const auto& c : cards) {
        // The limit lines' arrows blue before their texts.
        MeasurementCardItem item { QString::fromUtf8(c.unit), true };
        item.arrowColor = kBlue;
        auto* card = new MeasurementCard(tr_(c.label), { item }, m_body);
        card->setObjectName(QStringLiteral("card_") + QLatin1String(c.label));
        card->setLimits(0, QStringLiteral("关闭"), QStringLiteral("关闭"));
        values->addWidget(card, c.row, c.column);
        // Stored under the enum value, not the place in the layout, because refresh() fills
        // m_cards by index from c.values.
        m_cards[size_t(c.card)] = card;
    }
    // This layout must stay the row's first item: applyWidth() fetches it with itemAt(0) and casts
    // it to QGridLayout without a check.
    row->addLayout(values, 3);

    m_grid = new BattCellGrid(m_body);
    row->addWidget(m_grid, 5);

    auto* stats = new QGridLayout();
    stats->setContentsMargins(0, 0, 0, 0);
    const char* const labels[] = { "cell_count", "max_voltage", "max_voltage_cell", "min_voltage",
        "min_voltage_cell", "voltage_diff" };
    int line = 0;
    for (const char* key : labels) {
        auto* label = new QLabel(tr_(key) + QStringLiteral("："), m_body);
        auto* value = new QLabel(QStringLiteral("0"), m_body);
        value->setObjectName(QStringLiteral("stat_") + QLatin1String(key));
        // Labels and values keep their whole text (a label's least width is
        // its text's): a longer translation takes its width from the cell
        // grid, which draws its tiles in whatever width it gets.
        stats->addWidget(label, line, 0);
        stats->addWidget(value, line, 1);
        ++line;
        m_statLabels << label;
        m_statValues << value;
    }
    stats->setColumnStretch(0, 3);
    stats->setColumnStretch(1, 2);
    row->addLayout(stats, 2);
    outer->addWidget(m_body);
    m_body->hide();
    // Needs the body's layout, the grid and the labels, so it comes last. m_appliedWidth is still
    // -1 and the content width is never negative, so this first call runs through.
    applyWidth();
}

// Works from the grid's half share of the width to the height of its rows. At 900: (900 - 32) * 5
// / 10 = 434, less 16 of side margins and 18 of gaps is 400, so 100 a tile; 100 / 5.3 * 8 is about
// 151, and 28 of row gaps plus 12 of margins give 191.
int BattCollectMeasurementCards::contentHeightFor(int width)
{
    const TileSizes s = sizesFor(width < kCompactBelow);
    return int(std::lround(((width - 2.0 * s.gap) * 5 / 10 - 16 - 18) / 4 / s.ratio * 8 + 28 + 12));
}

void BattCollectMeasurementCards::resizeEvent(QResizeEvent* e)
{
    PanelCardsView::resizeEvent(e);
    applyWidth();
}

// TileSizes follow the width the card's content has; only a new width restyles.
void BattCollectMeasurementCards::applyWidth()
{
    const int content = std::max(0, width() - 2 * kOuterMargin - 2 * kBodyMargin);
    // Fixing the body's height below can bring another resize; with the width unchanged it ends
    // here, which also saves restyling the labels.
    if (content == m_appliedWidth)
        return;
    m_appliedWidth = content;
    m_compact = content < kCompactBelow;
    const TileSizes s = sizesFor(m_compact);
    auto* row = static_cast<QHBoxLayout*>(m_body->layout());
    row->setSpacing(s.gap);
    auto* values = static_cast<QGridLayout*>(row->itemAt(0)->layout());
    values->setSpacing(s.cardGap);
    m_grid->setCompact(m_compact);
    const AppThemeExtension& ext = AppThemeExtension::current();
    for (QLabel* l : std::as_const(m_statLabels))
        l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                             .arg(cssColor(withAlpha(ext.textColor, 0.6)))
                             .arg(s.statFont));
    for (QLabel* l : std::as_const(m_statValues))
        l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 500;")
                             .arg(cssColor(ext.textColor))
                             .arg(s.statFont));
    // contentHeightFor() covers the inside of the body, so the body's top and bottom margins are
    // added: a content width of 900 gives 191 + 24 = 215.
    m_body->setFixedHeight(contentHeightFor(content) + 2 * kBodyMargin);
}

bool BattCollectMeasurementCards::showsNoData() const
{
    // isHidden() reads the label's own flag, so the answer also holds while the whole page isn't
    // on screen, where isVisible() would be false.
    return !m_noData->isHidden();
}

QStringList BattCollectMeasurementCards::statisticsTexts() const
{
    QStringList out;
    for (const QLabel* l : m_statValues)
        out << l->text();
    return out;
}

void BattCollectMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    const BattCollect::BattCards c = BattCollect::cards(core, PanelPlatform::Desktop);
    m_noData->setVisible(!c.hasReading);
    m_body->setVisible(c.hasReading);
    // The cards, grid and labels keep their last contents while hidden, so statisticsTexts() still
    // returns them.
    if (!c.hasReading)
        return;
    for (size_t i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setText(0, c.values[i]);
    std::array<BattCellGrid::Tile, 32> tiles;
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i] = { c.tiles[i].live, c.tiles[i].alarm, c.tiles[i].value };
    m_grid->setTiles(tiles);
    for (qsizetype i = 0; i < c.statistics.size() && i < m_statValues.size(); ++i) {
        if (m_statLabels[i]->text() != c.statistics[i].label)
            m_statLabels[i]->setText(c.statistics[i].label);
        if (m_statValues[i]->text() != c.statistics[i].value)
            m_statValues[i]->setText(c.statistics[i].value);
    }
}
