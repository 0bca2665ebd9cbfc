#pragma once

#include "controllers/page_services.h"
#include "models/conversion_rules.h"
#include "models/device_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Page of route "/set_conversion_rules": the sensor or linear range a
// multimeter's readings are converted by, kept per device on this computer.
// The working copy becomes the stored record only by "save_settings"; the
// arrow and "cancel" drop it. Without a device only the error page shows;
// without a store nothing is read and a save fails.
class SetConversionRulesDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit SetConversionRulesDesktopPage(PageServices services, QWidget* parent = nullptr);

    bool showsError() const { return !m_device.has_value(); }
    const ConversionRules& workingCopy() const { return m_rules; }
    // The option rows 0-11, the parameter card and its fields, the buttons.
    QAbstractButton* optionRow(int index) const { return m_rows.value(index); }
    QWidget* paramCard() const { return m_paramCard; }
    QLineEdit* data1Field() const { return m_data1; }
    QLineEdit* data2Field() const { return m_data2; }
    QLineEdit* unitField() const { return m_unit; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void applyTheme();
    QWidget* _buildSensorCard(int first, int last, QWidget* parent);
    QWidget* _buildParamConfigCard(QWidget* parent);
    QWidget* _buildParamInputRow(QWidget* parent);
    QWidget* _buildBottomBar(QWidget* parent);
    QCoro::Task<void> _save();

    void select(int index);
    void showSelection();

    PageServices m_services;
    std::optional<DeviceModel> m_device;
    ConversionRules m_rules;
    QList<QAbstractButton*> m_rows;
    QWidget* m_paramCard = nullptr;
    QLabel* m_paramChip = nullptr;
    QLineEdit* m_data1 = nullptr;
    QLineEdit* m_data2 = nullptr;
    QLineEdit* m_unit = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_saving = false;
    int m_appliedTheme = -1; // which theme the styles were built for (-1: none yet)
};
