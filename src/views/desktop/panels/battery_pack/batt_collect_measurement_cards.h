#pragma once

#include "widgets/panel/panel_cards_view.h"

#include <QList>
#include <QString>

#include <array>

class MeasurementCard;
class QFrame;
class QLabel;

// The 32 cell tiles of a battery pack in 8 rows of 4, drawn in one widget:
// per tile the two-digit cell number, the voltage and "V" for a live cell,
// "--" dimmed for the others, the tile tinted orange while its cell is in
// alarm. It never scrolls; the tiles share its whole area.
class BattCellGrid : public QWidget
{
    Q_OBJECT
public:
    struct Tile {
        bool live = false;
        bool alarm = false;
        QString value; // "3.300" for a live cell, "--" otherwise
    };
    explicit BattCellGrid(QWidget* parent = nullptr);

    void setTiles(const std::array<Tile, 32>& tiles);
    void setCompact(bool compact);
    const Tile& tile(int index) const { return m_tiles[size_t(index)]; }
    // "07 3.300V", "17 --": what tile i shows, as one line.
    QString tileText(int index) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::array<Tile, 32> m_tiles;
    bool m_compact = false;
};

// The card area of the D8 panel: one card divided 3 : 5 : 2 into the value
// cards (total voltage and temperature 1 over current and temperature 2),
// the cell grid and the six statistics lines. Below 900 px of content width
// the compact sizes apply; the area is exactly as high as the grid's eight
// tile rows need at that width. Without any battery reading only "no_data".
//
// Alarms come from the registry's record of the device (online state and
// limits) and the reading shown; the total-voltage and current cards always
// show the configured limits, by their exact channel names.
class BattCollectMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    enum Card { TotalVoltage, Temperature1, Current, Temperature2 };

    explicit BattCollectMeasurementCards(QWidget* parent = nullptr);
    void refresh(const MeasuringPanelBase& core) override;

    const MeasurementCard* card(Card c) const { return m_cards[size_t(c)]; }
    const BattCellGrid* grid() const { return m_grid; }
    // The statistics' value texts, in their order: cell count, maximum,
    // its cell, minimum, its cell, difference.
    QStringList statisticsTexts() const;
    bool showsNoData() const;
    bool isCompact() const { return m_compact; }
    // The area's height for a content width (the cards' margins excluded).
    static int contentHeightFor(int width);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyWidth();

    QLabel* m_noData;
    QFrame* m_body;
    std::array<MeasurementCard*, 4> m_cards {};
    BattCellGrid* m_grid;
    QList<QLabel*> m_statLabels;
    QList<QLabel*> m_statValues;
    bool m_compact = false;
    int m_appliedWidth = -1;
};
