#pragma once

#include "controllers/panel/template/device_setting_model.h"

#include <QList>
#include <QString>

#include <functional>

// One transformer a current-transformer tool sets: its label, an optional
// text above it, and the device message that reports its ratio.
struct CurrentTransformerSelector {
    QString labelKey;
    QString descriptionKey = {}; // shown above the selector; empty: none
    QString messageType; // "turnsRatio", "nbbRatio"
    bool toastsOnReport = true; // "received_device_response" for every report
};

// What a current-transformer tool asks and sends. A ratio is the primary
// current over the 5 A secondary ("1500A/5A" is 300).
struct CurrentTransformerSetup {
    QString titleKey = QStringLiteral("set_current_transformer");
    QString descriptionKey = QStringLiteral("current_transformer_description");
    DeviceSettingReplies replies;
    int queryCommand = 0;
    int setCommand = 0;
    QList<CurrentTransformerSelector> selectors;
    // The set command's payload for the selectors' ratios, in their order.
    std::function<QList<int>(const QList<int>& ratios)> payload;
    // The single-phase tool's box stands in the header's colours; the
    // three-phase ones in the card's.
    bool boxInHeaderColours = false;

    // A6/A7: query 0x0A0B, set 0x0A09 [ratio hi, lo]; "settings_saved",
    // "operation_timeout".
    static CurrentTransformerSetup singlePhase();
    // A8: query 0x0F03, set 0x0F01 [FF, FF, ratio hi, lo, FF]; the 0xFF
    // fields (the sampling interval) stay as they are on the device;
    // "set_success", "set_timeout".
    static CurrentTransformerSetup threePhase();
    // A9: the phase and the neutral transformer, set 0x0F01
    // [FF, FF, phase hi, lo, FF, neutral hi, lo]; the neutral report
    // ("nbbRatio") shows no toast.
    static CurrentTransformerSetup threePhaseWithNeutral();
};

// The current-transformer tool of the AC collectors: one ratio per
// transformer of its setup, chosen from the 19 standard ratings; the
// device's ratios asked on opening and by "Query Params", the chosen ratios
// sent by "Complete Settings" with the 5 s wait of every device tool (an
// acknowledgement after the time-out is ignored).
//
// A ratio the device reports that no rating lists is kept: its selector
// shows the first rating ("50A/5A", ratingIndex) and the tool sends the
// reported value back until the user picks a rating.
class CurrentTransformerModel : public DeviceSettingModel
{
    Q_OBJECT
public:
    struct Rating {
        QString label;
        int ratio;
    };
    // "50A/5A" (10) to "10000A/5A" (2000), in the selectors' order.
    static const QList<Rating>& ratings();
    // The rating a selector shows for a ratio: its entry, or the first one
    // for a ratio none lists.
    static int ratingIndex(int ratio);

    CurrentTransformerModel(QString deviceId, CurrentTransformerSetup setup, QObject* parent = nullptr);

    const CurrentTransformerSetup& setup() const { return m_setup; }
    int selectorCount() const { return int(m_ratios.size()); }
    int ratio(int selector) const { return m_ratios.value(selector); }
    // Any value, listed or not (a pick, or the device's report).
    void setRatio(int selector, int ratio);
    // The set command's bytes for the ratios held now.
    QList<int> payload() const { return m_setup.payload(m_ratios); }

    void open() override { query(); }
    void query() override;
    void confirm() override;

private:
    void onMessage(const QVariantMap& message) override;

    CurrentTransformerSetup m_setup;
    QList<int> m_ratios;
};
