#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct DeviceFamily;
struct ExceedLimitChannel;
enum class ChannelMatch;

// The page set a limit page is drawn for. The phone pages keep their own
// gates, admitted codes, factors, rows and labels where they differ.
enum class LimitPageSet { Desktop, Mobile };

// One limited quantity as a limit page edits it, in displayed units.
struct ChannelConfig {
    QString channelName; // the stored name; prefix of the row's two limit-text keys
    qint64 exceedFun = 0;
    bool upperEnabled = false;
    double upperValue = 0;
    bool lowerEnabled = false;
    double lowerValue = 0;

    bool operator==(const ChannelConfig&) const = default;
};

// One row a family's limit page builds, in the page's order.
struct LimitRow {
    QString channelName; // stored and sent whatever the language ("电压")
    qint64 exceedFun = 0;
    QString titleKey; // translation key of the row's title
    QString unit;
    QString quantity; // key of the quantity the row bounds ("cell_voltage")
};

// What a page whose device is outside the family's model codes does.
enum class LimitGatePolicy {
    NoRows, // the page opens without rows
    ClosePage, // the page closes at once
};

// Where a save takes the rows' limits from.
enum class LimitValueSource {
    Texts, // the limit texts, read at save (unreadable text is 0)
    Rows, // the rows' values, which the page's live editors keep
};

// How a row is named on the page and in messages.
enum class LimitLabelRule {
    Catalogue, // the catalogue entry's channel label rule
    RowTitle, // a row's stored name gives its title key's text; any other name is itself a key
    StoredName, // the row's stored name as it stands
};

// What a save reads, checks and sends.
enum class LimitSaveScope {
    AllRows,
    SelectedGear, // the gear shown only, one entry; none outside the rows
};

// Which gear a gear page shows after a load that brought channels.
enum class LimitGearSelection {
    Kept, // the selection stays
    FirstStoredCode, // the row of the first stored channel's code, else kept
    FirstMatched, // the row the first matching stored channel filled, else kept
    // The code of the first stored channel that found a row, else 1: the
    // gear is held as its code (selectedGearCode), not as a position.
    FirstMatchedCode,
};

// How a phone tab's column finds the rows it edits.
enum class LimitTabMatch {
    Position, // the row at the column's place; the first when the list is shorter
    LabelElsePosition, // the first row named by the current language's text of nameKey, else by place
    ExactName, // the rows of exactly these stored names, in chip order; none below minRows
};

// One column of a phone tab: an upper and a lower field over its rows.
struct LimitTabColumn {
    QString tag; // the fields' text keys: tag + "_upper" / "_lower"
    QString unit;
    int position = 0;
    QString nameKey; // LabelElsePosition
    QStringList rowNames; // ExactName
    QStringList chips; // ExactName: "A", "B", "C" or "N"; empty: one switch over the first row
    int minRows = 0; // ExactName
    QString upperLabelKey = QStringLiteral("upper_limit");
    QString lowerLabelKey = QStringLiteral("lower_limit");

    QString textKey(bool upper) const
    {
        return tag + (upper ? QStringLiteral("_upper") : QStringLiteral("_lower"));
    }
};

// One tab of a phone limit page (a page of one quantity has one tab without a label).
struct LimitTab {
    QString labelKey;
    QList<LimitTabColumn> columns;
};

// The daily doughnut's slice labels.
enum class LimitDoughnutLabels {
    Fixed, // "已发送" and "剩余" in every language
    Translated, // the texts of "sent" and "remaining"
};

// Rows edited as one quantity: one shared upper and lower text (under key +
// "_upper" / "_lower") over rows that each keep their own flags, as the
// three-phase meters' phase chips.
struct LimitGroup {
    QString key; // "voltage", "current", "power", "temperature", "neutral"
    QString titleKey; // translation key of the group's card title
    QString unit;
    QStringList channelNames; // the rows' stored names, in chip order
    QStringList chipLabels; // "A", "B", "C" or "N"
    int minRows = 0; // the group shows only while the controller holds this many rows
};

// The core half of a family's limit page: everything the shared controller
// needs to know about the family. The view half (the channel region) lives
// with the desktop pages. Rows, their pairing with loaded channels, factors
// and the "@channel" label are the family catalogue entry's.
struct LimitFamily {
    QString id;
    const DeviceFamily* catalogue = nullptr;
    QList<LimitRow> rows; // the catalogue entry's limit channels, in its order
    QStringList modelGate; // empty: every model code builds the rows
    LimitGatePolicy gatePolicy = LimitGatePolicy::NoRows;
    // With the catalogue's ChannelMatch::ExceedFunction only; empty admits every code.
    QList<qint64> admittedCodes;
    LimitValueSource valueSource = LimitValueSource::Texts;
    // A load asked for without a device ends what waits on one (busy, the
    // overlay and its timer), as on every phone page; the other desktop
    // pages leave those flags as they stand.
    bool loadWithoutDeviceEnds = false;
    // Shared texts of quantity groups; empty: two texts per row under its
    // stored name.
    QList<LimitGroup> groups;
    // Runs after every load that produced a record, with the limit texts and
    // whether the record held any channel (may adjust rows and texts).
    std::function<void(QList<ChannelConfig>& rows, QHash<QString, QString>& texts, bool channelsCame)>
        postLoad;
    LimitLabelRule labelRule = LimitLabelRule::Catalogue;
    // Gear pages: one row's limits on screen at a time, which a save may be limited to.
    LimitSaveScope saveScope = LimitSaveScope::AllRows;
    LimitGearSelection gearSelection = LimitGearSelection::Kept;
    // The debug line of a failed contact load, before the error's text.
    QString contactsFailureLog = QStringLiteral("加载联系人列表失败: ");
    // When set, that line is this key's text in the language in force, as
    // the table holds it (its "{error}" left unfilled), then ": " and the error.
    QString contactsFailureKey = {};

    LimitPageSet pageSet = LimitPageSet::Desktop;
    // How loaded channels pair with rows, where the page differs from the catalogue.
    std::optional<ChannelMatch> match;
    // The codes the page scales by the common factor table, where it differs
    // from the catalogue (any other code has the factor 1); empty: the catalogue's.
    QList<qint64> scaledCodes;

    // The phone page's channel section: its tabs, how their columns find
    // their rows, the hint lines above the tabs, the fields' hint.
    QList<LimitTab> tabs;
    LimitTabMatch tabMatch = LimitTabMatch::Position;
    QStringList hintKeys;
    QString fieldHint = QStringLiteral("0.000");
    LimitDoughnutLabels doughnutLabels = LimitDoughnutLabels::Translated;
    bool doughnutTooltip = true;
    // The phone page's fixed heights: the channel panel area and the block
    // (channel section and the repeat column beside it); in a panel, the
    // inner margin above and below its rows and, in a limit row, the gap
    // between its header line and its field; the room between each row's
    // content and the divider that parts the two rows; the block's corners.
    struct Sizes {
        int panel = 183;
        int block = 270;
        int panelMargin = 10;
        int rowGap = 8;
        int dividerGap = 6;
        int blockRadius = 12;
        // The phone's channel section: its inset above and below, the gap
        // between its hint lines and the gap from the hints to the tabs.
        int sectionPad = 6;
        int hintGap = 0;
        int headerGap = 4;
    } sizes;

    // Raw limit = displayed value × factor (a power of ten).
    qint64 factor(qint64 exceedFun) const;
    // The index of the row a loaded channel belongs to, -1 for none.
    int rowFor(const QList<ChannelConfig>& rows, const ExceedLimitChannel& stored) const;
    QString channelLabel(const QString& storedName) const;
    // The rows a phone tab's column edits, by position in rows; empty when
    // the list holds none for it.
    QList<int> tabRows(const LimitTabColumn& column, const QList<ChannelConfig>& rows) const;
    QString doughnutLabel(bool sent) const;
    bool isMobile() const { return pageSet == LimitPageSet::Mobile; }

    // The limit page of a catalogue entry, by one of its model codes.
    static LimitFamily fromCatalogue(const QString& id, const QString& modelCode);

    // The families built so far, per page set.
    using Set = LimitPageSet;
    static const LimitFamily& dcCollect(Set set = Set::Desktop); // D4, D5, D6
    static const LimitFamily& singleVoltage(Set set = Set::Desktop); // D3, A3
    static const LimitFamily& transmitter(Set set = Set::Desktop); // D9
    static const LimitFamily& batteryPack(Set set = Set::Desktop); // D8
    static const LimitFamily& multiChannelDc(Set set = Set::Desktop); // D7
    static const LimitFamily& singlePhaseAc(Set set = Set::Desktop); // A6, A7
    static const LimitFamily& threePhase(Set set = Set::Desktop); // A8
    static const LimitFamily& threePhaseA9(Set set = Set::Desktop); // A9
    static const LimitFamily& multimeterColourScreen(Set set = Set::Desktop); // H5
    static const LimitFamily& multimeterNoLcd(Set set = Set::Desktop); // H4
    static const LimitFamily& temperatureHumidity(Set set = Set::Desktop); // E6
    static const LimitFamily& twoChannelTemperature(Set set = Set::Desktop); // E5
};

// The text of a displayed limit in a field: "" for 0, else the shortest text
// that reads back as the value, whole numbers with ".0", plain decimals from
// 1e-6 to below 1e21 and exponent form outside ("1e-9", "1e+21").
QString limitValueText(double value);
