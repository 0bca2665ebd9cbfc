#pragma once

#include "controllers/panel/panel_core_family.h"
#include "widgets/chart/time_series_chart.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DeviceModel;
class MeasuringPanelBase;
class OtherSettingsPage;
class QWidget;

// The family's measurement cards under the top bar; redrawn from the core at
// every page redraw.
class PanelCardsView;

// What one device family changes in the measuring-panel template. A family
// panel is this descriptor plus its own few views (cards, device tools): the
// logic half (PanelCoreFamily) drives the live core, list, marking and CSV;
// this view half adds what only the widgets need: the sampling sheet, the
// other-settings page, the cards and the pages the top bar pushes.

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
    // The slider's step in tenths of a second (1 to 10 s).
    int sliderStepTenths = 5;
    // The title for the interval shown; empty: titleKey with "@rate".
    std::function<QString(double seconds)> title;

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
    // The warning of a guarded entry on a device shared without control
    // right, a key or a fixed text; empty: the family's guardToastKey.
    QString guardToastKey = {};
};

// A success toast of the other-settings page for a device message that
// arrives while the page is open (the answer to a command sent without a wait).
struct PanelReplyToast {
    QString type;
    QString toastKey;
};

struct PanelFamily : PanelCoreFamily {
    SamplingCommand sampling;
    // How the chart of a quantity looks; empty: the chart's defaults.
    std::function<ChartOptions(int quantity)> chartOptions;

    // Other-settings page.
    QList<PanelSettingsEntry> settingsEntries;
    QString markWithoutNoteKey = QStringLiteral("mark_no_remark");
    QList<PanelDisplaySwitch> displaySwitches;
    // Runs when the user leaves the other-settings page and the panel is
    // still open (a family that queries the device again then).
    std::function<void(MeasuringPanelBase& core)> onOtherSettingsClosed;
    QList<PanelReplyToast> settingsReplyToasts;

    // Views of the family: the measurement cards and the cloud-history page
    // that the top bar pushes.
    std::function<PanelCardsView*(QWidget* parent)> makeCards;
    std::function<QWidget*(const DeviceModel& device, QWidget* parent)> makeCloudDataPage;
};
