#pragma once

#include "widgets/panel/device_setting_page.h"

#include <QList>
#include <QString>

#include <functional>

class QComboBox;

// One transformer the page sets: its label, an optional text above it, and
// the device message that reports its ratio.
struct CurrentTransformerSelector {
    QString labelKey;
    QString descriptionKey = {}; // shown above the selector; empty: none
    QString messageType; // "turnsRatio", "nbbRatio"
    bool toastsOnReport = true; // "received_device_response" for every report
};

// What a current-transformer page asks and sends. A ratio is the primary
// current over the 5 A secondary ("1500A/5A" is 300).
struct CurrentTransformerSetup {
    DeviceSettingPageSetup page;
    int queryCommand = 0;
    int setCommand = 0;
    QList<CurrentTransformerSelector> selectors;
    // The set command's payload for the selectors' ratios, in their order.
    std::function<QList<int>(const QList<int>& ratios)> payload;

    // A6/A7: query 0x0A0B, set 0x0A09 [ratio hi, lo].
    static CurrentTransformerSetup singlePhase();
    // A8: query 0x0F03, set 0x0F01 [FF, FF, ratio hi, lo, FF]; the 0xFF
    // fields (the sampling interval) stay as they are on the device.
    static CurrentTransformerSetup threePhase();
    // A9: the phase and the neutral transformer, set 0x0F01
    // [FF, FF, phase hi, lo, FF, neutral hi, lo].
    static CurrentTransformerSetup threePhaseWithNeutral();
};

// The current-transformer page of the AC collectors: one selector per
// transformer over the 19 standard ratings, the device's ratios asked on
// opening and by "Query Params", the chosen ratios sent by "Complete
// Settings" with the 5 s wait of every device setting page.
//
// A ratio the device reports that no rating lists is kept: its selector shows
// the first rating ("50A/5A") and the page sends the reported value back
// until the user picks a rating.
class CurrentTransformerPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    struct Rating {
        QString label;
        int ratio;
    };
    static const QList<Rating>& ratings();

    CurrentTransformerPage(
        QString deviceId, CurrentTransformerSetup setup, QWidget* parent, PageServices services);

    int selectorCount() const { return int(m_ratios.size()); }
    int ratio(int selector) const { return m_ratios.value(selector); }
    // As a pick in the selector: any value, listed or not.
    void setRatio(int selector, int ratio);
    QComboBox* selector(int index) const { return m_lists.value(index); }
    void onQuery() override;
    void onConfirm() override;

private:
    void onMessage(const QVariantMap& message) override;
    void updateControls(bool saving) override;

    CurrentTransformerSetup m_ctSetup;
    QList<int> m_ratios;
    QList<QComboBox*> m_lists;
};
