#pragma once

#include "controllers/panel/families/dc/dc_offset_model.h"
#include "widgets/panel/mobile_setting_parts.h"

// The phone's measurement-offset page of the DC collectors, a view of
// DcOffsetModel: one row per channel the view settings show (sign box,
// magnitude, unit), then "Query Params" and "Complete Settings".
class DCCollectMeasureOffsetMobilePage : public DeviceSettingPage
{
    Q_OBJECT
public:
    DCCollectMeasureOffsetMobilePage(
        QString deviceId, const DeviceSettings& settings, QWidget* parent, PageServices services);

    DcOffsetModel* offsets() const { return m_offsets; }

private:
    void updateControls(bool saving) override;

    DcOffsetModel* m_offsets;
    MobileSettingParts::OffsetRow m_rows[3];
};
