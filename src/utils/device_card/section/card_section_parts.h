#pragma once

#include "models/measurement_model.h"
#include "utils/device_card/device_card_section.h"

#include <optional>

struct DeviceFamily;

// The pieces the value sections of a home card share, and the sections of
// each family group. Private to the card's value section.
namespace CardSectionParts
{

inline constexpr CardColor kGrey600 = CardColor::fixed(0xFF757575);
inline constexpr CardColor kAmber700 = CardColor::fixed(0xFFFFA000);
// A crossed multimeter reading: the lighter amber both cards give it.
inline constexpr CardColor kAmber500 = CardColor::fixed(0xFFFFC107);
inline constexpr CardColor kGreen = CardColor::fixed(0xFF4CAF50);
inline constexpr CardColor kOrange = CardColor::fixed(0xFFFF9800);

template <class T> const T* recordAs(const MeasurementPtr& m)
{
    return dynamic_cast<const T*>(m.get());
}

// What every section reads: the device, its alarm entries, its view settings
// and its family's catalogue entry.
struct Ctx {
    const DeviceModel& d;
    const QList<ExceedInfo>& entries;
    const DeviceSettings& settings;
    const DeviceFamily& family;
    bool offline;
    CardColor sectionColor() const { return offline ? kGrey600 : CardColor::text(); }
    CardColor titleColor() const { return offline ? kGrey600 : CardColor::accent(); }
    // The display value of one of the family's quantities in `record`; none
    // when the reading lacks it.
    std::optional<double> shown(const QString& quantity, const MeasurementModel& record) const;
    double shownOr0(const QString& quantity, const MeasurementModel& record) const;
    QString unit(const QString& quantity) const;
};

CardSpan span(QString text, CardColor color, int size, int weight = CardWeight::Normal);
CardLine line(QList<CardSpan> spans, Qt::Alignment align = Qt::AlignHCenter, int gapAbove = 0);
CardSection single(CardCell cell);
CardSection greyText(const QString& key);
CardSection itemsRow(QList<CardCell> cells);
bool anchorable(const QString& name);
CardColor valueColor(bool offline, bool exceeded);
// A compact value cell of the table-like sections (D7, A8/A9).
CardCell valueCell(const ExceedInfo& entry, bool offline, const QString& value, const QString& unit,
    int valueSize, int unitSize);
std::optional<CardCell> batteryIndicator(const DeviceModel& d, const CardColor& color);

// A family that is just its quantities, from its catalogue entry.
CardSection quantitiesSection(const Ctx& c);
// The DC collectors.
CardSection dcVoltageCurrentSection(const Ctx& c);
CardSection multiChannelDcSection(const Ctx& c);
CardSection batteryPackSection(const Ctx& c);
CardSection transmitterSection(const Ctx& c);
// The AC collectors.
CardSection singlePhaseSection(const Ctx& c);
CardSection threePhaseSection(const Ctx& c);
// The multimeters (with the H5's bus, signal and PWM modes), the signal
// source, the relay and the serial collector.
CardSection multimeterSection(const Ctx& c);
CardSection h5Section(const Ctx& c);
CardSection signalSourceSection(const Ctx& c);
CardSection relaySection(const Ctx& c);
CardSection uartSection(const Ctx& c);

}
