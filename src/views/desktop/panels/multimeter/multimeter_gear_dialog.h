#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"

#include <QDialog>

#include <optional>

class GearModel;
class QPushButton;

// The gear dialog of a multimeter panel: the model's gears in two columns
// (the current one highlighted, decided when the dialog opens) and, on the
// models that zero from here, "zero" behind a confirmation. A gear tile sends
// 0x0801 [FF, FF, gear] and closes; a confirmed zero sends 0x0807 and closes
// both dialogs. Nothing is awaited: the device's acknowledgements reach the
// panel's own listener.
class MultimeterGearDialog : public QDialog
{
    Q_OBJECT
public:
    MultimeterGearDialog(Multimeter::Model model, QString deviceId, std::optional<qint64> currentGear,
        QWidget* parent, PageServices services);

    QPushButton* gearButton(int gear) const;
    QPushButton* zeroButton() const { return m_zero; }
    // The confirmation of zeroing, open over this dialog (null when none).
    QDialog* zeroConfirmation() const { return m_confirmation; }

    void chooseGear(int gear);
    void askToZero();

private:
    GearModel* m_gear;
    QPushButton* m_zero = nullptr;
    QDialog* m_confirmation = nullptr;
};
