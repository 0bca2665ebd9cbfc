#include "views/mobile/panels/battery_pack/batt_collect_mobile_cards.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/speech_bubble.h"

#include <QAbstractButton>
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
#include <limits>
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
// The ground's inner margin at either side.
int groundMargin()
{
    return w(6);
}
constexpr double kGridArea = 260; // the grid's area, scrolling when the grid is taller
constexpr double kTileGap = 2;
constexpr double kTileRatio = 3; // width : height
const QColor kAlarm(0xFFF57C00);
const QColor kNumber(0xFF2196F3);

// The cards stand on a ground of their own over the page's gradient, so that
// white text and the alarm's orange keep their contrast whatever the
// gradient does under them (the same grounds as the other families' cards).
QColor ground()
{
    return AppTheme::currentIsDark() ? QColor(0xFF10263D) : QColor(0xFF0D47A1);
}

// A tile's colours: live on the card colour, not live faint on the ground,
// each text as strong as its background needs to be read.
struct TileColours {
    QColor back;
    QColor number;
    QColor value;
};

TileColours tileColours(const BattCollect::BattTile& t)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    if (!t.live) {
        QColor faint = ext.cardBackgroundColor;
        faint.setAlphaF(0.2f);
        const QColor back = composite(faint, ground());
        const QColor dim = readableOn(blend(Qt::white, back, 0.6), back);
        return { back, dim, dim };
    }
    const QColor back = ext.cardBackgroundColor;
    return { back, readableOn(kNumber, back), readableOn(t.alarm ? kAlarm : ext.textColor, back) };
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

// What of a widget shows in the window: its rect cut by every ancestor's (a
// button scrolled out of its area shows nothing).
QRect shownPart(const QWidget* w, const QWidget* host)
{
    QRect r(w->mapTo(host, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != host && !r.isEmpty(); p = p->parentWidget())
        r &= QRect(p->mapTo(host, QPoint(0, 0)), p->size());
    return r;
}

struct HintPlace {
    QPoint topLeft;
    std::optional<Qt::Edge> pointer;
};

// A row the bubble may stand in: its top, the edge its pointer takes (none:
// it points nowhere) and whether that pointer must reach the touch.
struct HintRow {
    int y;
    std::optional<Qt::Edge> pointer;
    bool reach;
};

// The room a hint bubble of `size` has in the window. Values and buttons are
// what it must never cover, the page's other texts what it should not: the
// first row and x (centred, or slid aside from an obstacle) clear of both
// wins; else the one clear of values and buttons covering the fewest texts.
struct HintRoom {
    QRect window;
    QList<QRect> hard, soft;
    QSize size;
    int centred, tapX, margin, pointerRoom;

    std::optional<HintPlace> place(const QList<HintRow>& rows) const
    {
        QList<int> xs { centred, margin, window.right() + 1 - margin - size.width() };
        for (const QList<QRect>* list : { &hard, &soft })
            for (const QRect& o : *list)
                xs << o.left() - margin - size.width() << o.right() + 1 + margin;
        std::optional<HintPlace> best;
        qsizetype fewest = std::numeric_limits<qsizetype>::max();
        for (const HintRow& row : rows)
            for (int x : xs) {
                const QRect r(QPoint(x, row.y), size);
                const bool reaches = tapX >= x + pointerRoom && tapX <= x + size.width() - pointerRoom;
                if ((row.reach && x != centred && !reaches) || !window.contains(r) || hits(hard, r) > 0)
                    continue;
                const qsizetype covered = hits(soft, r);
                if (covered < fewest) {
                    fewest = covered;
                    best = HintPlace { r.topLeft(), row.pointer };
                }
                if (covered == 0)
                    return best;
            }
        return best;
    }
    // Rows just clear of each obstacle's top or bottom and at the window's
    // edges, nearest to `y` first, pointing nowhere.
    QList<HintRow> rowsAround(int y, int gap) const
    {
        QList<int> ys { margin, window.bottom() + 1 - margin - size.height() };
        for (const QList<QRect>* list : { &hard, &soft })
            for (const QRect& o : *list)
                ys << o.top() - gap - size.height() << o.bottom() + 1 + gap;
        std::stable_sort(
            ys.begin(), ys.end(), [y](int a, int b) { return std::abs(a - y) < std::abs(b - y); });
        QList<HintRow> out;
        for (int row : ys)
            out.append({ row, std::nullopt, false });
        return out;
    }
    static qsizetype hits(const QList<QRect>& list, const QRect& r)
    {
        return std::count_if(list.cbegin(), list.cend(), [&](const QRect& o) { return o.intersects(r); });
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
    m_body->setObjectName(QStringLiteral("battMobileCardGround"));
    m_body->setAttribute(Qt::WA_StyledBackground);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(groundMargin(), h(6), groundMargin(), h(8));
    body->setSpacing(h(8));
    m_gridArea = new QScrollArea(m_body);
    m_gridArea->setObjectName(QStringLiteral("battMobileGridArea"));
    m_gridArea->setWidgetResizable(true);
    m_gridArea->setFrameShape(QFrame::NoFrame);
    m_gridArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new BattMobileCellGrid(m_gridArea);
    m_gridArea->setWidget(m_grid);
    connect(m_grid, &BattMobileCellGrid::hintAsked, this, [this](int tile, QPoint at) {
        showHint(m_grid->tile(tile).hint, m_grid, m_grid->tileRect(tile), at);
    });
    body->addWidget(m_gridArea);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(w(8));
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
        columns->addLayout(side, 1);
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
            showHint(t.hint, row, row->rect(), at);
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
    const QColor alarm = readableOn(kAlarm, ground());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const BattCollect::BattLine t = texts.value(i);
        l.row->setVisible(i < texts.size());
        if (l.label->text() != t.label)
            l.label->setText(t.label);
        if (l.value->text() != t.value)
            l.value->setText(t.value);
        l.value->setProperty("alarm", t.alarm);
        l.value->setStyleSheet(t.alarm ? QStringLiteral("color: %1;").arg(cssColor(alarm)) : QString());
    }
}

QList<QRect> BattCollectMobileCards::shownValues(const QWidget* host) const
{
    QList<QRect> out;
    const QRect grid = shownPart(m_grid, host);
    const QPoint origin = m_grid->mapTo(host, QPoint(0, 0));
    for (int i = 0; i < int(m_cards.tiles.size()); ++i)
        if (const QRect r = m_grid->tileRect(i).translated(origin) & grid; !r.isEmpty())
            out << r;
    for (const QList<Line>* lines : { &m_pack, &m_stats })
        for (const Line& l : *lines)
            if (l.row->isVisibleTo(host))
                if (const QRect r = shownPart(l.row, host); !r.isEmpty())
                    out << r;
    return out;
}

QList<QRect> BattCollectMobileCards::pageTexts(const QWidget* host, const QWidget* bubble) const
{
    QList<QRect> out;
    for (const QLabel* l : host->findChildren<QLabel*>()) {
        if (isAncestorOf(l) || bubble->isAncestorOf(l) || !l->isVisibleTo(host))
            continue;
        if (l->text().isEmpty() && l->pixmap().isNull())
            continue;
        if (const QRect r = shownPart(l, host); !r.isEmpty())
            out << r;
    }
    return out;
}

void BattCollectMobileCards::showHint(const QString& text, QWidget* target, const QRect& rect, QPoint at)
{
    hideHint();
    QWidget* host = window();
    if (!host || text.isEmpty())
        return;
    auto* bubble = new SpeechBubble(text, w(220), host);
    bubble->setObjectName(QStringLiteral("battHintBubble"));
    const QSize size = bubble->size();
    const QRect named(target->mapTo(host, rect.topLeft()), rect.size());
    const QPoint tap = host->mapFromGlobal(at);
    const int margin = w(8);
    const int gap = h(8);
    const int pointerRoom = w(12);
    const int centred = std::clamp(
        tap.x() - size.width() / 2, margin, std::max(margin, host->width() - size.width() - margin));
    // Above what it names, else below it, its pointer reaching the touch;
    // else above or below the cards, else anywhere in the window nearest to
    // them: clear of every value and button on screen and, where the window
    // has such room, of every other text of the page.
    HintRoom room { host->rect(), shownValues(host), pageTexts(host, bubble), size, centred, tap.x(), margin,
        pointerRoom };
    for (QAbstractButton* b : host->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(host))
            if (const QRect r = shownPart(b, host); !r.isEmpty())
                room.hard << r;
    const QRect cards = shownPart(this, host);
    QList<HintRow> rows { { named.top() - gap - size.height(), Qt::BottomEdge, true },
        { named.bottom() + 1 + gap, Qt::TopEdge, true },
        { cards.top() - gap - size.height(), std::nullopt, false },
        { cards.bottom() + 1 + gap, std::nullopt, false } };
    rows << room.rowsAround(cards.center().y() - size.height() / 2, gap);
    std::optional<HintPlace> chosen = room.place(rows);
    if (!chosen) // no clear room: above, as near as the window allows
        chosen
            = HintPlace { QPoint(centred, std::max(0, named.top() - gap - size.height())), Qt::BottomEdge };
    const int x = chosen->topLeft.x();
    const int pointerX
        = std::clamp(tap.x() - x, pointerRoom, std::max(pointerRoom, size.width() - pointerRoom));
    bubble->pinTo(target, target->mapFrom(host, chosen->topLeft), chosen->pointer, pointerX);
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

// The grid as high as its eight rows need at the area's width; the area at
// most 260 high, scrolling the grid when it is taller.
void BattCollectMobileCards::fitGrid()
{
    // From the cards' own width: the area's viewport takes its width only
    // once the layouts under the cards have run.
    const int width = this->width() - 2 * groundMargin();
    if (width <= 0)
        return;
    const int grid = m_grid->heightForWidth(width);
    m_grid->setMinimumHeight(grid);
    m_gridArea->setFixedHeight(std::min(h(kGridArea), grid));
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
    const QColor soft = readableOn(QColor(255, 255, 255, 179), ground());
    setStyleSheet(
        QStringLiteral("#battMobileCardGround { background: %1; border-radius: %2px; }"
                       " #battMobileGridArea, #battMobileGridArea > QWidget > QWidget"
                       " { background: transparent; }"
                       " #battMobileLine QLabel { color: white; background: transparent;"
                       " font-size: %3px; }"
                       " #battMobileValue { font-weight: bold; }"
                       " #battMobileNoData { color: %4; font-size: %5px; background: transparent; }")
            .arg(cssColor(ground()))
            .arg(w(8))
            .arg(sp(13))
            .arg(cssColor(soft))
            .arg(sp(14)));
    m_grid->update();
}
