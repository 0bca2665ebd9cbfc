/*
 * Lays out the value sections of the multimeters, the signal source, the relay and the serial
 * collector. h5Section picks a layout by the device's current function, and its bus, signal and
 * PWM modes share one frame of two text lines, an optional battery cell and a title row. Bus and
 * PWM figures are read from the device itself, the other values from the last measurement. Missing
 * figures mostly read as zero; the multimeter and signal source sections show "no_measurement"
 * when the record is absent or of another type.
 */
#include "utils/device_card/section/card_section_parts.h"

#include "models/device_model.h"
#include "models/measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"

#include <cmath>

namespace CardSectionParts
{

namespace
{

// Overwrites elide on both lines and the gap above the second, so values the caller set there are
// lost. The title goes in a second row, below the content and battery cells.
CardSection shell(const Ctx& c, CardLine first, CardLine second, const QString& title)
{
    CardCell content;
    first.elide = second.elide = true;
    second.gapAbove = 4;
    content.lines = { first, second };
    QList<CardCell> cells { content };
    // Without battery data the content is the only cell of its row.
    if (auto b = batteryIndicator(c.d, c.sectionColor()))
        cells.append(*b);
    CardSection s = itemsRow(cells);
    CardCell t;
    t.lines.append(line({ span(title, c.titleColor(), 14) }));
    s.rows.append(CardRow { { t }, 6 });
    return s;
}

// A counter not yet received reads "0".
QString integer(std::optional<qint64> v)
{
    return QString::number(v.value_or(0));
}

// Needs no measurement record: the counter and the baud code are fields of the device, so
// h5Section and uartSection can both use it.
CardSection uartContent(const Ctx& c)
{
    const CardColor col = c.sectionColor();
    const QString title = c.d.deviceId.startsWith("U4") ? "UART/RS485/RS232" : "UART/RS485";
    return shell(c,
        line({ span(trParams("receive_value", { { "value", integer(c.d.h5UartRxCumulative) } }), col, 12) },
            Qt::AlignLeft),
        line({ span(trParams("baud_rate_value",
                        { { "value", DeviceCardSection::_h5UartBaudCodeToString(c.d.h5UartBaud) } }),
                 col, 12) },
            Qt::AlignLeft),
        title);
}

// Differs from uartContent in its counter and baud table. The tables must not be mixed: code 9 is
// "125K" here and "19200" there.
CardSection canContent(const Ctx& c)
{
    const CardColor col = c.sectionColor();
    return shell(c,
        line({ span(trParams("receive_value", { { "value", integer(c.d.h5CanRxCumulative) } }), col, 12) },
            Qt::AlignLeft),
        line({ span(trParams("baud_rate_value",
                        { { "value", DeviceCardSection::_h5CanBaudCodeToString(c.d.h5CanBaudCode) } }),
                 col, 12) },
            Qt::AlignLeft),
        "CAN");
}

// Rounds before formatting, so 12.34 becomes 12.3 and 5.04 becomes 5.
QString oneDecimalShortest(double v)
{
    return formatShortest(std::round(v * 10) / 10);
}

CardSection signalContent(const Ctx& c)
{
    // In its signal-source mode the H5 reports as a signal source.
    double v = 0, i = 0;
    // The record is dereferenced below, so it must exist. Without one both values stay 0 and the
    // frame is still drawn.
    if (c.d.lastMeasurement) {
        v = c.shownOr0("signal_voltage", *c.d.lastMeasurement);
        i = c.shownOr0("signal_current_ma", *c.d.lastMeasurement);
    }
    const CardColor col = c.sectionColor();
    return shell(c,
        line({ span(trParams("voltage_value", { { "value", oneDecimalShortest(v) }, { "unit", "V" } }), col,
                 12) },
            Qt::AlignLeft),
        line({ span(trParams("current_value", { { "value", oneDecimalShortest(i) }, { "unit", "mA" } }), col,
                 12) },
            Qt::AlignLeft),
        tr_("dc_signal_source"));
}

CardSection pwmContent(const Ctx& c)
{
    const CardColor col = c.sectionColor();
    // Both duties form one text, so they share a single line of the frame; a missing duty reads 0.
    const QString duties = "CH1：" + QString::number(c.d.h5Pwm1Duty.value_or(0)) + "%    CH2："
        + QString::number(c.d.h5Pwm2Duty.value_or(0)) + "%";
    return shell(c,
        line({ span(trParams("frequency_value",
                        { { "value", QString::number(c.d.h5PwmFreq.value_or(0)) }, { "unit", "Hz" } }),
            col, 12) }),
        line({ span(duties, col, 12) }), "PWM");
}

} // namespace

// Tries the two multimeter record types in turn. It also serves h5Section when no other mode is
// active.
CardSection multimeterSection(const Ctx& c)
{
    if (auto* r = recordAs<MultimeterNoLcdMeasurement>(c.d.lastMeasurement)) {
        // The alarm state is computed from the device here, not taken from c.entries, and the
        // first entry alone decides the colour. The empty test must come first, as first() needs
        // an element.
        const auto infos = DeviceCardExceed::_computeExceedInfos(c.d);
        const bool exceeded = !infos.isEmpty() && infos.first().exceeded();
        CardCell reading;
        // Set directly, without asking anchorable(); cellForAnchor finds this cell only under
        // exactly this name.
        reading.anchor = "H4_value";
        reading.lines.append(line(
            { span(r->displayValueString(), exceeded ? kAmber500 : c.sectionColor(), 20, CardWeight::Bold) },
            Qt::AlignHCenter, 12));
        reading.lines.append(line({ span(r->gearDisplayName(), c.titleColor(), 14) }, Qt::AlignHCenter, 12));
        QList<CardCell> cells { reading };
        if (auto b = batteryIndicator(c.d, c.sectionColor()))
            cells.append(*b);
        return itemsRow(cells);
    }
    if (auto* r = recordAs<MultimeterMeasurement>(c.d.lastMeasurement)) {
        // The function code and the value, each in its half of the band.
        CardCell code;
        code.lines.append(line({ span(QString::number(r->measuredFun), c.sectionColor(), 16) }));
        CardCell value;
        value.lines.append(
            line({ span(QString::number(r->measuredValue), c.sectionColor(), 18, CardWeight::Bold) }));
        return itemsRow({ code, value });
    }
    return greyText("no_measurement");
}

CardSection h5Section(const Ctx& c)
{
    // A missing function code counts as 0 and, like any code outside 1 to 4, falls through to the
    // multimeter layout.
    switch (c.d.h5CurrentFunction.value_or(0)) {
    case 1:
        return uartContent(c);
    case 2:
        return canContent(c);
    case 3:
        return signalContent(c);
    case 4:
        return pwmContent(c);
    default:
        return multimeterSection(c);
    }
}

CardSection signalSourceSection(const Ctx& c)
{
    auto* r = recordAs<DCSignalSourceMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    // These entries are made on the spot to give the cells their channel, label and unit.
    // c.entries isn't consulted, so an alarm listed there doesn't show on these values.
    ExceedInfo ev;
    ev.channel = "voltage";
    ev.label = "电压";
    ev.unit = "V";
    ExceedInfo ei;
    ei.channel = "current_ma";
    ei.label = "电流";
    ei.unit = "mA";
    return itemsRow({ DeviceCardSection::_buildMeasurementItem(
                          ev, c.offline, "电压", c.unit("voltage"), c.shownOr0("voltage", *r)),
        DeviceCardSection::_buildMeasurementItem(
            ei, c.offline, "电流", c.unit("current_ma"), c.shownOr0("current_ma", *r)) });
}

CardSection relaySection(const Ctx& c)
{
    // Without a relay record the status stays 0 and both relays read as off, instead of
    // "no_measurement".
    qint64 status = 0;
    if (auto* r = recordAs<RelayMeasurement>(c.d.lastMeasurement))
        status = r->relayStatus;
    QList<CardCell> cells;
    for (int bit = 0; bit < 2; ++bit) {
        // Bit 0 is relay 1 and bit 1 is relay 2: a status of 2 shows the first off and the second
        // on.
        const bool on = status & (1 << bit);
        // Offline, the last known state keeps its wording but loses the green.
        const CardColor col = c.offline ? kGrey600 : on ? kGreen : CardColor::text();
        CardCell cell;
        cell.lines.append(line({ span(tr_(on ? "relay_on" : "relay_off"), col, 16, CardWeight::Bold) }));
        cell.lines.append(
            line({ span(tr_(bit == 0 ? "relay_1" : "relay_2"), c.titleColor(), 12) }, Qt::AlignHCenter, 4));
        cells.append(cell);
    }
    return itemsRow(cells);
}

CardSection uartSection(const Ctx& c)
{
    return uartContent(c);
}

}
