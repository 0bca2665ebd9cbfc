#pragma once

#include "controllers/panel/families/dc/dc_offset_model.h"
#include "widgets/panel/device_setting_page.h"

#include <QList>

class QLineEdit;

// The DC collector's measurement-offset page, a view of DcOffsetModel: a
// block per channel the view settings show, with its sign box, its field and
// its unit.
class DCCollectMeasureOffsetPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    using Channel = DcOffsetModel::Channel;
    static Result<QList<int>> buildOffsetData(const QList<Channel>& channels)
    {
        return DcOffsetModel::buildOffsetData(channels);
    }
    // Decimal text of a value with at most `decimals` digits, trailing zeros dropped.
    static QString formatValue(int decimals, double value);

    DCCollectMeasureOffsetPage(
        QString deviceId, DeviceSettings settings, QWidget* parent, PageServices services);

    DcOffsetModel* offsets() const { return m_offsets; }
    QList<Channel> channels() const { return m_offsets->channels(); }
    void setChannel(int index, bool negative, const QString& text)
    {
        m_offsets->setChannel(index, negative, text);
    }

private:
    void updateControls(bool saving) override;

    DcOffsetModel* m_offsets;
    QLineEdit* m_fields[3] = {};
    QPushButton* m_signs[3] = {};
    QWidget* m_blocks[3] = {};
};
