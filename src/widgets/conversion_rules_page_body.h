#pragma once

#include "models/device_model.h"
#include "widgets/conversion_page_parts.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class ConversionRulesModel;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

// What both conversion rule pages show of a device's rule: the app bar, the
// device card, the twelve options as one group, the selected range's
// parameter card and the bar with "cancel" and "save_settings", all bound to
// the page's ConversionRulesModel. "save_settings" writes the working copy and
// closes the page ("saved"); a store that fails keeps the page open with what
// was typed ("save_failed"). "cancel" closes it and drops the working copy.
class ConversionRulesPageBody : public QWidget
{
    Q_OBJECT
public:
    ConversionRulesPageBody(ConversionRulesModel* model, const DeviceModel& device,
        const ConversionPageParts::Look& look, QWidget* parent);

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
    QWidget* _buildSensorCard(int first, int last, QWidget* parent);
    QWidget* _buildParamConfigCard(QWidget* parent);
    QWidget* _buildParamInputRow(QWidget* parent);
    QWidget* _buildBottomBar(const ConversionPageParts::Look& look);
    QCoro::Task<void> _save();
    void showSelection();

    ConversionRulesModel* m_model;
    QList<QAbstractButton*> m_rows;
    QWidget* m_paramCard = nullptr;
    QLabel* m_paramChip = nullptr;
    QLineEdit* m_data1 = nullptr;
    QLineEdit* m_data2 = nullptr;
    QLineEdit* m_unit = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_appliedTheme = -1; // which theme the styles were built for (-1: none yet)
};
