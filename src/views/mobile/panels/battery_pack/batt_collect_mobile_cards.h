#pragma once

#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"

#include <QPointer>
#include <QWidget>

#include <array>

class MeasuringPanelBase;
class QLabel;
class QScrollArea;
class QTimer;
class SpeechBubble;

// The phone's 32 cell tiles in 4 columns, drawn in one widget: per tile the
// two-digit number and the voltage, the tile faint while its cell is not
// live and its voltage orange while the cell is in alarm. A touch on a tile
// in alarm asks for its hint.
class BattMobileCellGrid : public QWidget
{
    Q_OBJECT
public:
    explicit BattMobileCellGrid(QWidget* parent = nullptr);

    void setTiles(const std::array<BattCollect::BattTile, 32>& tiles);
    const BattCollect::BattTile& tile(int index) const { return m_tiles[size_t(index)]; }
    // "07: 3.300V": what tile i shows.
    QString tileText(int index) const;
    // Tile i's rectangle.
    QRect tileRect(int index) const;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

signals:
    void hintAsked(int tile, QPoint at);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::array<BattCollect::BattTile, 32> m_tiles;
};

// The phone's card area of the D8 panel: the cell grid in an area 260 high
// that scrolls when the grid is taller, and under it the pack's values (cell
// count, total voltage, current, both temperatures) beside the cell
// statistics. Without a battery reading only "no_data".
//
// A touch on a tile or a line in alarm shows its hint in a bubble for 5 s,
// above the touch; a second touch replaces the bubble and starts the 5 s
// anew.
class BattCollectMobileCards : public QWidget
{
    Q_OBJECT
public:
    BattCollectMobileCards(MeasuringPanelBase& core, QWidget* parent = nullptr);
    ~BattCollectMobileCards() override;

    void refresh();

    const BattCollect::BattCards& shown() const { return m_cards; }
    BattMobileCellGrid* grid() const { return m_grid; }
    bool showsNoData() const;
    // The pack's lines and the statistics as shown: "label: value".
    QStringList packTexts() const;
    QStringList statisticsTexts() const;
    // The line widgets (pack lines first, then the statistics), to be touched.
    QWidget* packLine(int index) const;
    QWidget* statisticsLine(int index) const;

    SpeechBubble* hintBubble() const;
    QTimer* hintTimer() const { return m_hintTimer; }
    // Shows a hint for what `target` shows, touched at `at` (global), above
    // the touch; replaces a bubble on screen.
    void showHint(const QString& text, QWidget* target, QPoint at);
    void hideHint();

signals:
    void hintShown();
    void hintHidden();

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitGrid();
    struct Line {
        QWidget* row = nullptr;
        QLabel* label = nullptr;
        QLabel* value = nullptr;
    };
    // Line `index` of the pack's lines or of the statistics.
    Line makeLine(QWidget* parent, bool statistics, int index);
    void showLines(const QList<Line>& lines, const QList<BattCollect::BattLine>& texts);
    void applyTheme();

    MeasuringPanelBase& m_core;
    BattCollect::BattCards m_cards;
    QLabel* m_noData;
    QWidget* m_body;
    QScrollArea* m_gridArea;
    BattMobileCellGrid* m_grid;
    QList<Line> m_pack;
    QList<Line> m_stats;
    QPointer<SpeechBubble> m_bubble;
    QTimer* m_hintTimer;
};
