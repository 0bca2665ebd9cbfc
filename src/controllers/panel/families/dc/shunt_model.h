#pragma once

#include "controllers/panel/template/device_setting_model.h"

#include <QList>

// The D6 shunt rating tool: the rating the device reports (query 0x0A0B on
// opening, answer "sampR") and one of 14 shunts of 75 mV to set (0x0A09, the
// rated amperes as a big-endian u16) awaiting "setSampRResult" for 5 s; an
// acknowledgement after the time-out is ignored. A reported rating outside
// the 14 leaves the selection as it is.
class ShuntModel : public DeviceSettingModel
{
    Q_OBJECT
public:
    static constexpr int kQuery = 0x0A0B;
    static constexpr int kWrite = 0x0A09;
    static constexpr int kDefaultRating = 20;

    static const QList<int>& ratings();
    // The entry of a rating, "<n>A/75mV"; the D7 range tool lists the same.
    static QString ratingText(int amperes);
    static QList<int> payload(int amperes);

    explicit ShuntModel(QString deviceId, QObject* parent = nullptr);

    int selectedRating() const { return m_selected; }
    // One of the 14 (anything else is not taken).
    void selectRating(int amperes);

    void open() override { query(); }
    void query() override;
    void confirm() override;

private:
    void onMessage(const QVariantMap& message) override;

    int m_selected = kDefaultRating;
};
