#pragma once

#include "models/device_settings.h"
#include "widgets/panel/marked_measurement.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <functional>

class DeviceModel;
class MeasurementModel;
class OtherSettingsPage;
class MeasuringPanelBase;
class QWidget;

// The family's measurement cards under the top bar; redrawn from the core at
// every page redraw.
class PanelCardsView;

// What one device family changes in the measuring-panel template. A family
// panel is this descriptor plus its own few views (cards, device tools); the
// live core, chart, list, marking, CSV export, sampling sheet, other-settings
// page and frame read everything family-specific from here.

// One plotted and listed quantity, in its display unit.
struct PanelQuantity {
    QString key; // translation key of its label ("voltage")
    QString unit; // "V"
    QColor color; // colour of its chart series
    std::function<double(const MeasurementModel&)> value;
    // Whether the view settings show it; empty: always shown.
    std::function<bool(const DeviceSettings&)> shown;
};

// One column of the measurement list.
struct PanelListColumn {
    QString key; // translation key of the header
    double relativeWidth; // small 0.67, medium 1, large 1.2
    std::function<QString(const MarkedMeasurement&, const DeviceModel*)> cell;
};

struct PanelCommand {
    int code = 0;
    QList<int> payload;
};

// The sampling-interval command of a family. The interval travels in tenths
// of a second, big-endian, followed by 0xFF for each of the family's other
// parameters in that command.
struct SamplingCommand {
    int command = 0x0A01;
    int trailingFF = 0;
    int minTenths = 10;
    int maxTenths = 60000;
    QStringList replyTypes { QStringLiteral("setAcquisitionFrequencyResult") };
    QString successToastKey = QStringLiteral("settings_saved");
    QString timeoutToastKey = QStringLiteral("set_timeout");
    QString rangeToastKey = QStringLiteral("out_of_range");
    QString titleKey = QStringLiteral("set_acquisition_rate");
    QString unitKey = QStringLiteral("seconds_unit");

    QList<int> payload(int tenths) const;
};

// A display switch of the other-settings page ("hide ..."): on while its
// quantity is hidden. Hiding the last shown quantity is refused with
// refusalToastKey.
struct PanelDisplaySwitch {
    QString textKey;
    QString refusalToastKey;
    std::function<bool(const DeviceSettings&)> shows;
    std::function<DeviceSettings(const DeviceSettings&, bool show)> withShow;
};

// A family entry at the top of the other-settings list (arrow entries).
struct PanelSettingsEntry {
    QString textKey;
    bool guarded = true;
    std::function<bool(const QString& deviceId)> shown; // empty: always
    std::function<void(OtherSettingsPage& page)> activate;
};

struct PanelFamily {
    QString name; // for diagnostics
    QStringList modelCodes; // the codes whose panel this is
    QString categoryKey; // status item text ("dc_collection")
    QString guardToastKey = QStringLiteral("device_share_permission_denied");

    // Reading rule: records of other classes are dropped.
    std::function<bool(const MeasurementModel&)> accepts;
    QList<PanelQuantity> quantities;
    QList<PanelCommand> openCommands;

    // Buffer: above bufferMax entries keep the newest bufferKeep.
    int bufferMax = 2000;
    int bufferKeep = 1500;
    // At most one redraw per this many ms, with a trailing redraw.
    int redrawIntervalMs = 1000;
    // Chart thinning: at most chartMaxPoints samples; padded repeats the
    // newest record past the end of the buffer so that exactly that many are made.
    int chartMaxPoints = 500;
    bool chartPadded = true;
    // Newest rows listed.
    int listRowLimit = 100;
    QString listEmptyKey = QStringLiteral("no_measurement_data");
    QString copyToastKey = QStringLiteral("copied_to_clipboard");

    std::function<QList<PanelListColumn>(const DeviceSettings&)> listColumns;
    // The clipboard text of a tapped row.
    std::function<QString(const MarkedMeasurement&, const DeviceModel*, const DeviceSettings&)> copyText;

    // Marking.
    QString signEndpoint;
    std::function<nlohmann::ordered_json(
        const QString& deviceId, const MeasurementModel&, const QString& note)>
        signBody;
    // The reading's lines in the note dialog, by the view settings.
    std::function<QStringList(const MeasurementModel&, const DeviceSettings&)> markDialogLines;

    // CSV export: the translated header fields and one row per entry.
    std::function<QStringList()> csvHeader;
    std::function<QString(const MarkedMeasurement&, const DeviceModel&)> csvRow;

    SamplingCommand sampling;

    // Other-settings page.
    QList<PanelSettingsEntry> settingsEntries;
    QString markWithoutNoteKey = QStringLiteral("mark_no_remark");
    QList<PanelDisplaySwitch> displaySwitches;

    // Views of the family: the measurement cards and the cloud-history page
    // that the top bar pushes.
    std::function<PanelCardsView*(QWidget* parent)> makeCards;
    std::function<QWidget*(const DeviceModel& device, QWidget* parent)> makeCloudDataPage;

    bool owns(const QString& modelCode) const { return modelCodes.contains(modelCode); }
};
