#include "views/mobile/panels/battery_pack/batt_collect_mobile_cards.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/speech_bubble.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{

// Design units scaled to the screen, in whole pixels: across, down, text.
int w(double units)
{
    return ScreenUtil::wPx(units);
}
int h(double units)
{
    return ScreenUtil::hPx(units);
}
int sp(double units)
{
    return ScreenUtil::spPx(units);
}

constexpr int kHintMs = 5000;
constexpr double kGridArea = 260; // the grid's area, scrolling when the grid is taller
constexpr double kTileGap = 2;
constexpr double kTileRatio = 3; // width : height
const QColor kAlarm(0xFFF57C00);
const QColor kNumber(0xFF2196F3);

// A tile's colours, over the page's gradient: a live tile on the card colour,
// its number blue and its voltage in the text colour (orange in alarm); a
// tile past the count on the card colour at 20 %, both texts in the text
// colour at 20 %.
struct TileColours {
    QColor back;
    QColor number;
    QColor value;
};

TileColours tileColours(const BattCollect::BattTile& t)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    if (!t.live) {
        const QColor dim = withAlpha(ext.textColor, 0.2);
        return { withAlpha(ext.cardBackgroundColor, 0.2), dim, dim };
    }
    return { ext.cardBackgroundColor, kNumber, t.alarm ? kAlarm : ext.textColor };
}

// A line of the card area that answers a touch at touch-down.
class TouchRow : public QWidget
{
public:
    explicit TouchRow(QWidget* parent)
        : QWidget(parent)
    {
    }
    std::function<void(QPoint)> touched;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (touched)
            touched(e->globalPosition().toPoint());
        QWidget::mousePressEvent(e);
    }
};

}

BattMobileCellGrid::BattMobileCellGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("battMobileCellGrid"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BattMobileCellGrid::setTiles(const std::array<BattCollect::BattTile, 32>& tiles)
{
    bool same = true;
    for (size_t i = 0; i < tiles.size() && same; ++i)
        same = tiles[i].live == m_tiles[i].live && tiles[i].alarm == m_tiles[i].alarm
            && tiles[i].value == m_tiles[i].value && tiles[i].number == m_tiles[i].number;
    m_tiles = tiles;
    if (!same)
        update();
}

QString BattMobileCellGrid::tileText(int index) const
{
    const BattCollect::BattTile& t = m_tiles[size_t(index)];
    return t.number + t.value + t.unit;
}

int BattMobileCellGrid::heightForWidth(int width) const
{
    const double tileW = (width - 3 * w(kTileGap)) / 4.0;
    return int(std::ceil(8 * tileW / kTileRatio + 7 * h(kTileGap)));
}

QRect BattMobileCellGrid::tileRect(int index) const
{
    const double gapX = w(kTileGap);
    const double gapY = h(kTileGap);
    const double tileW = (width() - 3 * gapX) / 4;
    const double tileH = (height() - 7 * gapY) / 8;
    return QRectF((index % 4) * (tileW + gapX), (index / 4) * (tileH + gapY), tileW, tileH).toRect();
}

void BattMobileCellGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(sp(12));
    p.setFont(font);
    const QFontMetrics fm(font);
    const int radius = w(4);
    for (int i = 0; i < 32; ++i) {
        const BattCollect::BattTile& t = m_tiles[size_t(i)];
        const TileColours c = tileColours(t);
        const QRect r = tileRect(i);
        QPainterPath path;
        path.addRoundedRect(QRectF(r), radius, radius);
        p.fillPath(path, c.back);
        const QString value = t.value + t.unit;
        const int numberW = fm.horizontalAdvance(t.number);
        const int x = r.left() + std::max(2, (r.width() - numberW - fm.horizontalAdvance(value)) / 2);
        p.setPen(c.number);
        p.drawText(QRect(x, r.top(), numberW + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, t.number);
        p.setPen(c.value);
        if (t.alarm)
            font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(x + numberW, r.top(), r.right() - x - numberW, r.height()),
            Qt::AlignVCenter | Qt::AlignLeft, value);
        font.setBold(false);
        p.setFont(font);
    }
}

void BattMobileCellGrid::mousePressEvent(QMouseEvent* e)
{
    // At touch-down, as a finger expects of a hint.
    for (int i = 0; i < 32; ++i)
        if (tileRect(i).contains(e->position().toPoint())) {
            if (m_tiles[size_t(i)].alarm)
                emit hintAsked(i, e->globalPosition().toPoint());
            break;
        }
    QWidget::mousePressEvent(e);
}

BattCollectMobileCards::BattCollectMobileCards(MeasuringPanelBase& core, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_hintTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("battMobileCards"));
    m_hintTimer->setSingleShot(true);
    m_hintTimer->setInterval(kHintMs);
    connect(m_hintTimer, &QTimer::timeout, this, [this] {
        hideHint();
        refresh();
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_noData = new QLabel(tr_("no_data"), this);
    m_noData->setObjectName(QStringLiteral("battMobileNoData"));
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setMinimumHeight(h(60));
    column->addWidget(m_noData);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("battMobileCardBody"));
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, h(6), 0, h(8));
    body->setSpacing(h(8));
    m_gridArea = new QScrollArea(m_body);
    m_gridArea->setObjectName(QStringLiteral("battMobileGridArea"));
    m_gridArea->setWidgetResizable(true);
    m_gridArea->setFrameShape(QFrame::NoFrame);
    m_gridArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new BattMobileCellGrid(m_gridArea);
    m_gridArea->setWidget(m_grid);
    connect(m_grid, &BattMobileCellGrid::hintAsked, this,
        [this](int tile, QPoint at) { showHint(m_grid->tile(tile).hint, m_grid, at); });
    body->addWidget(m_gridArea);

    // The pack's lines and the statistics side by side, spaced evenly: as
    // much room before, between and after the two columns.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    columns->addStretch(1);
    for (const bool statistics : { false, true }) {
        QList<Line>* lines = statistics ? &m_stats : &m_pack;
        auto* side = new QVBoxLayout;
        side->setSpacing(h(4));
        for (int i = 0; i < 5; ++i) {
            const Line l = makeLine(m_body, statistics, i);
            side->addWidget(l.row);
            lines->append(l);
        }
        side->addStretch(1);
        columns->addLayout(side);
        columns->addStretch(1);
    }
    body->addLayout(columns);
    column->addWidget(m_body);
    m_body->hide();

    connect(&core, &MeasuringPanelBase::redraw, this, &BattCollectMobileCards::refresh);
    connect(&core, &MeasuringPanelBase::stateChanged, this, &BattCollectMobileCards::refresh);
    connect(&core, &MeasuringPanelBase::deviceChanged, this, &BattCollectMobileCards::refresh);
    applyTheme();
    refresh();
}

BattCollectMobileCards::~BattCollectMobileCards()
{
    // The bubble lives on the window, which may outlive the page.
    delete m_bubble;
}

BattCollectMobileCards::Line BattCollectMobileCards::makeLine(QWidget* parent, bool statistics, int index)
{
    Line l;
    auto* row = new TouchRow(parent);
    row->touched = [this, row, statistics, index](QPoint at) {
        const BattCollect::BattLine t = (statistics ? m_cards.statistics : m_cards.packLines).value(index);
        if (t.alarm)
            showHint(t.hint, row, at);
    };
    l.row = row;
    l.row->setObjectName(QStringLiteral("battMobileLine"));
    auto* layout = new QHBoxLayout(l.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    l.label = new QLabel(l.row);
    l.value = new QLabel(l.row);
    l.value->setObjectName(QStringLiteral("battMobileValue"));
    layout->addWidget(l.label);
    layout->addWidget(l.value);
    layout->addStretch(1);
    return l;
}

void BattCollectMobileCards::refresh()
{
    m_cards = BattCollect::cards(m_core, PanelPlatform::Mobile);
    m_noData->setVisible(!m_cards.hasReading);
    m_body->setVisible(m_cards.hasReading);
    if (!m_cards.hasReading)
        return;
    m_grid->setTiles(m_cards.tiles);
    fitGrid();
    showLines(m_pack, m_cards.packLines);
    showLines(m_stats, m_cards.statistics);
}

void BattCollectMobileCards::showLines(const QList<Line>& lines, const QList<BattCollect::BattLine>& texts)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const BattCollect::BattLine t = texts.value(i);
        l.row->setVisible(i < texts.size());
        if (l.label->text() != t.label)
            l.label->setText(t.label);
        if (l.value->text() != t.value)
            l.value->setText(t.value);
        l.value->setProperty("alarm", t.alarm);
        l.value->setStyleSheet(t.alarm ? QStringLiteral("color: %1;").arg(cssColor(kAlarm)) : QString());
    }
}

void BattCollectMobileCards::showHint(const QString& text, QWidget* target, QPoint at)
{
    hideHint();
    QWidget* host = window();
    if (!host || text.isEmpty())
        return;
    auto* bubble = new SpeechBubble(text, w(220), host, h(8));
    bubble->setObjectName(QStringLiteral("battHintBubble"));
    // 220 wide, the text white at 12 in at most three lines, 12 beside it
    // and 8 above and below, the corners 8: as the panel fixes its hint.
    bubble->setLook({ w(220), w(12), w(8), sp(12), 3 });
    bubble->setInk(Qt::white, bubble->shadowColor());
    // Centred over the touch, 8 from either edge of the window, its top
    // 36 + 2 × 8 + 8 above the touch.
    const QPoint tap = host->mapFromGlobal(at);
    const int margin = w(8);
    const int left = std::clamp(tap.x() - w(110), margin, std::max(margin, host->width() - w(220) - margin));
    const int top = tap.y() - h(36) - 2 * h(8) - h(8);
    const QPoint body(left - SpeechBubble::kShadow, top - SpeechBubble::kShadow);
    bubble->pinTo(target, target->mapFrom(host, body), std::nullopt, 0);
    bubble->show();
    bubble->raise();
    m_bubble = bubble;
    m_hintTimer->start();
    emit hintShown();
}

void BattCollectMobileCards::hideHint()
{
    m_hintTimer->stop();
    if (!m_bubble)
        return;
    m_bubble->hide();
    m_bubble->deleteLater();
    m_bubble = nullptr;
    emit hintHidden();
}

SpeechBubble* BattCollectMobileCards::hintBubble() const
{
    return m_bubble;
}

bool BattCollectMobileCards::showsNoData() const
{
    return m_noData->isVisibleTo(const_cast<BattCollectMobileCards*>(this)) || !m_cards.hasReading;
}

QStringList BattCollectMobileCards::packTexts() const
{
    QStringList out;
    for (const BattCollect::BattLine& l : m_cards.packLines)
        out << l.label + l.value;
    return out;
}

QStringList BattCollectMobileCards::statisticsTexts() const
{
    QStringList out;
    for (const BattCollect::BattLine& l : m_cards.statistics)
        out << l.label + l.value;
    return out;
}

QWidget* BattCollectMobileCards::packLine(int index) const
{
    return m_pack.value(index).row;
}

QWidget* BattCollectMobileCards::statisticsLine(int index) const
{
    return m_stats.value(index).row;
}

void BattCollectMobileCards::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    fitGrid();
    m_gridArea->updateGeometry();
}

// The grid as high as its eight rows need at the area's width; the area 260
// high, scrolling the grid when it is taller.
void BattCollectMobileCards::fitGrid()
{
    // From the cards' own width: the area's viewport takes its width only
    // once the layouts under the cards have run.
    const int width = this->width();
    if (width <= 0)
        return;
    m_grid->setFixedHeight(m_grid->heightForWidth(width));
    m_gridArea->setFixedHeight(h(kGridArea));
}

void BattCollectMobileCards::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::LanguageChange) {
        applyTheme();
        refresh();
    }
}

void BattCollectMobileCards::applyTheme()
{
    setStyleSheet(
        QStringLiteral("#battMobileGridArea, #battMobileGridArea > QWidget > QWidget"
                       " { background: transparent; }"
                       " #battMobileLine QLabel { color: white; background: transparent;"
                       " font-size: %1px; }"
                       " #battMobileValue { font-weight: bold; }"
                       " #battMobileNoData { color: %2; font-size: %3px; background: transparent; }")
            .arg(sp(13))
            .arg(cssColor(QColor(255, 255, 255, 179)))
            .arg(sp(14)));
    m_grid->update();
}
