#pragma once

#include "controllers/panel/families/transmitter/d9_offset_model.h"
#include "widgets/panel/mobile_setting_parts.h"

// The phone's measurement-offset page of the D9 transmitter, a view of
// D9OffsetModel: the voltage (V) and current (mA) rows, then "Query Params"
// and "Complete Settings".
class D9TransmitterMeasureOffsetMobilePage : public DeviceSettingPage
{
    Q_OBJECT
public:
    D9TransmitterMeasureOffsetMobilePage(QString deviceId, QWidget* parent, PageServices services);

    D9OffsetModel* offsets() const { return m_offsets; }

private:
    void updateControls(bool saving) override;

    D9OffsetModel* m_offsets;
    MobileSettingParts::OffsetRow m_rows[2];
};
