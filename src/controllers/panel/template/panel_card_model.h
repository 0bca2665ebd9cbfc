#pragma once

#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_limits.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The texts of one value line of a live panel's measurement card, made
// without a widget: the value ("--" without a reading), its unit, the upper
// and lower limit lines (the limit in the quantity's format, or the text of
// a limit switched off) and whether each limit is broken.
//
//   value     limits (upper / lower)   value   unit   upper      lower
//   12.5 V    off / off                "12.50" "V"    "关闭"     "关闭"
//   none      13 / 11                  "--"    "V"    "13.00 V"  "11.00 V"
//   14 V      13 / 11 (broken above)   "14.00" "V"    over
struct PanelCardNumber {
    QString number;
    QString unit; // empty: the number stands alone
};
using PanelCardFormat = std::function<PanelCardNumber(double)>;

struct PanelCardText {
    QString value;
    QString unit;
    QString upper;
    QString lower;
    bool over = false;
    bool under = false;
    // Over and under colour the limit lines only, the value staying plain
    // (a "--" that the lines read as 0).
    bool linesOnly = false;

    bool exceeded() const { return over || under; }
    bool valueExceeded() const { return exceeded() && !linesOnly; }
    bool operator==(const PanelCardText&) const = default;
};

// One line of a card that lists values instead of one (a power card's
// "600.0 mW", an energy card's "Today: 1.250"), with its badge ("1", "2").
struct PanelCardLine {
    QString badge;
    QString text;
    QString caption = {}; // a small card's name of the value beside it ("PF")
    // Beyond a limit: the text (and its arrow) in the alarm colour.
    bool alarm = false;
    // What a tap on the line shows in a hint bubble; empty: the tap does nothing.
    QString hint = {};
    quint32 badgeArgb = 0; // the badge's ground 0xAARRGGBB; 0: the card's faint one
    // The badge as its letter alone, bold, in badgeArgb on the card's face.
    bool letterInColour = false;
    bool operator==(const PanelCardLine&) const = default;
};

// One card of the phone's card area, as the family's rules made it: a value
// with its limit lines, an empty card (its label over "no_data"), a card
// of lines with a note at its foot ("KWh"), a bar, or a blank that only
// keeps its place in the row.
//
// A bar spans its row: the label in a narrow column, then its columns side
// by side, each a whole text ("1.500 kW"). Under a column's text, when it has
// any, the upper and lower parts of its limit line, each whole ("↑ 1.500",
// "Disabled"); its over/under colour the text and the part of that side. A
// heading bar's columns are titles; a cycling bar has a button at its left
// that steps the area to the family's next view of it.
struct PanelCardCell {
    enum class Kind { Value, Empty, Lines, Bar, Blank };
    Kind kind = Kind::Value;
    QString badge; // empty: none
    quint32 badgeArgb = 0; // the badge's ground; 0: the card's faint one
    QString label;
    PanelCardText text; // a value card's
    QList<PanelCardLine> lines; // a lines card's
    QString foot; // a lines card's note beside the label
    bool enlarged = false; // the only card: larger value and unit
    QList<PanelCardText> columns; // a bar's
    bool heading = false;
    bool cycles = false;
    // A bar's label column in design width units; 0: as wide as its words.
    int labelWidth = 0;
    // A small card: its lines side by side, each its caption then its value;
    // a value card without limit lines (a broken limit shows as an arrow
    // before its label); an empty one shows its label alone.
    bool compact = false;
    // An empty card's text under its label; empty: "no_data".
    QString emptyText = {};
    // An empty card's texts white, as every text of its family's cards,
    // rather than in the page's background colour.
    bool emptyInWhite = false;
    // What a tap on the card shows in a hint bubble; empty: nothing.
    QString hint = {};
    // The card's height in design height units; 0: the grid's own (120, a
    // small card 30); a bar's 0 is as high as its line.
    int height = 0;
    // The card's width in design width units; 0: its share of the row. A row
    // whose cards all have one stands centred at those widths.
    int width = 0;
    // The value's text size in design font units; 0: the grid's own (25,
    // enlarged 32).
    int valueSize = 0;
    // A value card's limit arrows ("↑", "↓") in design font units, larger
    // than the limit texts beside them; 0: the texts' own size.
    int arrowSize = 0;
    // The label at white 90 % rather than 80 % (the DC power card's).
    bool strongLabel = false;
    bool operator==(const PanelCardCell&) const = default;
};

// The phone's card area at one redraw: an optional tab switch over rows of
// cards, and under them a row of notes (with a refresh button when the
// family asks the device for them).
struct PanelCardArea {
    QStringList tabs; // empty: no switch
    int tab = 0;
    QList<QList<PanelCardCell>> rows;
    QStringList notes;
    bool refreshNotes = false;
};

namespace PanelCardModel
{

// The text of a value without a reading, on every card.
QString noValue();
// A limit's number on the desktop's cards: one decimal, no unit ("250.0").
QString limitNumber(double limit);
// The desktop's line of the limits that exist, upper first, each after its
// arrow and followed by the unit: "↑ 250.0 W  ↓ 180.0 W"; empty without any.
QString limitLine(const PanelLimitState& limits, const QString& unit);

// The desktop's text of a limit switched off: "关闭" in every language.
QString desktopLimitOff();
// A platform's text of a limit switched off: the desktop's fixed "关闭", the
// phone's "disabled" in the interface language ("Disabled", "关闭", "關閉").
QString limitOff(PanelPlatform platform);
// Numbers of a quantity in one fixed unit, by the DC rule (formatDcValue:
// 3, 2 or 1 decimals below 10, below 100, otherwise) unless told otherwise.
PanelCardFormat fixedUnit(const QString& unit, std::function<QString(double)> number = {});
// A limit's line: the number, a blank and the unit (no blank without a
// unit), or `off` for a limit switched off.
QString limitText(const std::optional<double>& limit, const PanelCardFormat& format, const QString& off);
// The line of a value (none: no reading, shown "--" in `emptyUnit`) against
// its limit state.
PanelCardText text(const std::optional<double>& value, const PanelLimitState& limits,
    const PanelCardFormat& format, const QString& emptyUnit, const QString& off = desktopLimitOff());

// Phone cards: a value card from its texts, and the empty card of a
// quantity without a reading.
PanelCardCell valueCell(const QString& label, const PanelCardText& text, const QString& badge = {});
PanelCardCell emptyCell(const QString& label, const QString& text = {});
// A bar of the phone's card area (see PanelCardCell), and a blank cell.
PanelCardCell barCell(const QString& label, const QList<PanelCardText>& columns);
PanelCardCell blankCell();

// The hint a tap on a value beyond its limits shows: the broken limit in
// "exceed_upper_limit" (above wins) or "exceed_lower_limit", as its number
// with `decimals` decimals followed directly by `unit` ("10.00A",
// "45.0℃"); empty while the value is within its limits.
QString exceedHint(const PanelLimitState& limits, int decimals, const QString& unit);

}
