#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DeviceModel;
class DeviceSettings;

// The alarm state of one quantity on a home card, computed from the device's
// last measurement and its alarm limits at every card build; never stored.
struct ExceedInfo {
    QString channel; // anchor name: a fixed quantity label or the limit channel's own name
    QString label;
    bool isUpperExceeded = false;
    bool isLowerExceeded = false;
    // The crossed limit in display units (0 when none): the lower one when
    // both are crossed (a lower limit set above the upper), except for the
    // multimeters, which carry the upper one.
    double limitValue = 0.0;
    bool lowerCarried = false; // limitValue is the lower limit
    QString unit; // "V", "A", "mA", "W", "℃", "%" or empty
    std::optional<int> cellIndex; // battery cells only, 1-based
    std::optional<double> currentValue; // battery cells only, volts

    bool exceeded() const { return isUpperExceeded || isLowerExceeded; }
};

// One hint bubble the card shows while its hints are on.
struct ExceedHint {
    QString text;
    QString anchor; // anchor name of the value it points at; empty: the exceeded badge
    int maxWidth = 120; // px
    int stackIndex = 0; // badge bubbles: 0, 1, 2 … stacked upwards 28 px apart
};

// Evaluation of a device's alarm limits for its home card, and the texts of
// the hint bubbles. Everything is a pure function of the record (plus the
// device's view settings for D4–D6 and the current language for channel
// names). Both home cards, desktop and phone, use it.
class DeviceCardExceed
{
public:
    // The anchor names of a card: the value cells an alarm bubble can point at.
    static const QStringList& anchorNames();
    // The names of the catalogue's channels a card lists above its badge, by
    // how it lists them.
    static const QStringList& cellListNames();
    static const QStringList& channelListNames();
    // The card labels of the catalogue's anchored channels whose limits are
    // in one of `units` (families read one exceed function at a time aside).
    static QStringList anchoredCardLabels(const QStringList& units);

    // Empty unless the device is online and has a last measurement and limits.
    static QList<ExceedInfo> _computeExceedInfos(const DeviceModel& device);

    static ExceedInfo _getExceedInfo(
        const QList<ExceedInfo>& entries, const QString& anchor, const QString& label, const QString& unit);
    static ExceedInfo _getExceedInfoSinglePhase(const QList<ExceedInfo>& entries, const QString& normalized,
        const QString& label, const QString& unit);

    // Bubbles over the value section (per-quantity hints); settings are the
    // device's view settings, which hide D4–D6 values (and so their bubbles).
    static QList<ExceedHint> _buildExceedHints(
        const QList<ExceedInfo>& entries, const DeviceModel& device, const DeviceSettings& settings);
    static QList<ExceedHint> _buildExceedHints(const QList<ExceedInfo>& entries, const DeviceModel& device);
    // Bubbles stacked above the badge: battery cells, then the A9 extras.
    static QList<ExceedHint> _buildCellVoltageExceedHints(const QList<ExceedInfo>& entries);
    static QList<ExceedHint> _buildA9ExceedHints(const QList<ExceedInfo>& entries);

    // decimals places, then trailing zeros and a trailing point removed.
    static QString _formatExceedValue(double value, int decimals = 2);

    static QString _normalizeDcChannelName(const QString& name);
    static QString _normalizeSinglePhaseChannelName(const QString& name);
    static QString _normalizeBattChannelName(const QString& name);
    static QString _normalizeMultiDcChannelName(const QString& name);
};
