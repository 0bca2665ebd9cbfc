#pragma once

#include "utils/device_card/device_card_exceed.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class DeviceModel;

class DeviceSettings;

// The value section of a home card as a small display list: rows of cells,
// each cell a column of lines, each line a run of styled spans. Both cards
// paint it (sizes are the page set's units: pixels on the desktop, design
// units on the phone; colours are roles the painter resolves against the
// theme) and tests read it back as what the user sees. Building it is cheap
// and pure; a card rebuilds it at most once per frame.
enum class CardGlyph { None, BatteryFull, Battery5, Battery3, Battery2, Battery1, Charging };

// A span's colour: the theme's text or accent colour (at an opacity), or a
// fixed ARGB value. The default is no colour at all.
struct CardColor {
    enum class Role : quint8 { None, Text, Accent, Fixed };
    Role role = Role::None;
    quint32 argb = 0; // Fixed only
    quint8 opacity = 100; // Text and Accent: per cent of the role's own opacity

    static constexpr CardColor text(quint8 opacity = 100) { return { Role::Text, 0, opacity }; }
    static constexpr CardColor accent(quint8 opacity = 100) { return { Role::Accent, 0, opacity }; }
    static constexpr CardColor fixed(quint32 argb) { return { Role::Fixed, argb, 100 }; }
    bool isValid() const { return role != Role::None; }
    bool operator==(const CardColor&) const = default;
};

// Font weights of the spans, on the usual 100–900 scale.
namespace CardWeight
{
inline constexpr int Normal = 400;
inline constexpr int Medium = 500;
inline constexpr int DemiBold = 600;
inline constexpr int Bold = 700;
}

struct CardSpan {
    QString text;
    CardColor color;
    int pixelSize = 12; // units of the page set
    int weight = CardWeight::Normal;
    CardGlyph glyph = CardGlyph::None; // drawn instead of text when set
    int gapBefore = 0; // units of space left before the span
};

struct CardLine {
    QList<CardSpan> spans;
    Qt::Alignment align = Qt::AlignHCenter;
    int gapAbove = 0;
    bool elide = true; // false: never cut (a narrow cell draws it smaller instead)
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

// One line of a section as a card drew it: where its spans lie and their
// text after any cut.
struct CardDrawnLine {
    QRect rect;
    QString text;
};

struct CardSection {
    QList<CardRow> rows;
    // Every cell of every row, in order (tests and anchors).
    QList<CardCell> cells() const;
    // The cell that targets the anchor, if any.
    const CardCell* cellForAnchor(const QString& anchor) const;
    QString text() const;
};

class DeviceCardSection
{
public:
    // settings: the device's view settings, which choose the D4–D6 values.
    static CardSection _buildMeasurementSection(
        const DeviceModel& device, const QList<ExceedInfo>& entries, const DeviceSettings& settings);
    static CardSection _buildMeasurementSection(const DeviceModel& device, const QList<ExceedInfo>& entries);

    // Building blocks shared by every family.
    static CardCell _buildMeasurementItem(const ExceedInfo& entry, bool offline, const QString& label,
        const QString& unit, double value, int fontSizeDelta = 0,
        const std::function<QString(double)>& formatValue = {});
    static CardCell _buildDisconnectedItem(const QString& label);
    static QString _translateMeasurementLabel(const QString& label);

    static QString _h5UartBaudCodeToString(std::optional<int> code);
    static QString _h5CanBaudCodeToString(std::optional<int> code);
    // Relative age of t at now: "just_now", "minutes_ago", "hours_ago", "days_ago".
    static QString _formatDateTime(const QDateTime& t, const QDateTime& now);
};
