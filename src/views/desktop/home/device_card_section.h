#pragma once

#include "views/desktop/home/device_card_exceed.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class DeviceModel;

// The value section of a home card as a small display list: rows of cells,
// each cell a column of lines, each line a run of styled spans. The card
// paints it and tests read it back as what the user sees. Building it is
// cheap and pure; a card rebuilds it at most once per frame.
enum class CardGlyph { None, BatteryFull, Battery5, Battery3, Battery2, Battery1, Charging };

struct CardSpan {
    QString text;
    QColor color;
    int pixelSize = 12;
    int weight = QFont::Normal;
    CardGlyph glyph = CardGlyph::None; // drawn instead of text when set
};

struct CardLine {
    QList<CardSpan> spans;
    Qt::Alignment align = Qt::AlignHCenter;
    int gapAbove = 0;
    bool elide = true;
    QString text() const;
};

struct CardCell {
    QList<CardLine> lines;
    int fixedWidth = 0; // px; 0: a share of the free width
    int stretch = 1;
    QString anchor; // anchor name of the cell's first line, when it is an anchor target
    QString text() const; // lines joined by "\n"
};

struct CardRow {
    QList<CardCell> cells;
    int gapAbove = 0;
};

struct CardSection {
    QList<CardRow> rows;
    // Every cell of every row, in order (tests and anchors).
    QList<CardCell> cells() const;
    // The cell that targets the anchor, if any.
    const CardCell* cellForAnchor(const QString& anchor) const;
    QString text() const;
};

// The colours a section uses, taken from the theme in force when it is built.
struct CardPalette {
    QColor textColor;
    QColor accentColor;
    static CardPalette current();
};

class DeviceCardSection
{
public:
    static CardSection _buildMeasurementSection(const DeviceModel& device, const QList<ExceedInfo>& entries,
        const CardPalette& palette = CardPalette::current());

    // Building blocks shared by every family.
    static CardCell _buildMeasurementItem(const ExceedInfo& entry, bool offline, const QString& label,
        const QString& unit, double value, const CardPalette& palette, int fontSizeDelta = 0,
        const std::function<QString(double)>& formatValue = {});
    static CardCell _buildDisconnectedItem(const QString& label);
    static QString _translateMeasurementLabel(const QString& label);

    static QString _h5UartBaudCodeToString(std::optional<int> code);
    static QString _h5CanBaudCodeToString(std::optional<int> code);
    // Relative age of t at now: "just_now", "minutes_ago", "hours_ago", "days_ago".
    static QString _formatDateTime(const QDateTime& t, const QDateTime& now);
};
