#pragma once

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "widgets/confirm_dialog.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class QDialog;
class GearModel;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The phone's gear dialog of a multimeter (a modal dialog at most 480 wide):
// a head of a tune mark, the title
// and a closing cross; the model's gears in two columns of tiles (the
// current one filled); and under them, past a divider, the model's zero
// button (a text button at the right end) behind a confirmation. A view of GearModel: a tile sends its
// gear and closes the sheet; a confirmed zero sends and closes it; a frame the
// link did not take leaves the sheet open.
class MultimeterGearMobileSheet : public QWidget
{
    Q_OBJECT
public:
    MultimeterGearMobileSheet(
        Multimeter::Model model, const QString& deviceId, std::optional<qint64> currentGear, QWidget* host);

    GearModel& model() const { return *m_model; }
    void open();
    void close();
    bool isOpen() const;

    QPushButton* gearButton(int gear) const { return m_tiles.value(gear); }
    QPushButton* zeroButton() const { return m_zero; }
    QToolButton* closeButton() const { return m_closeButton; }
    // The confirmation of zeroing while it is open (null otherwise).
    ConfirmDialog* zeroConfirmation() const { return m_confirmation; }

    void chooseGear(int gear);
    void askToZero();

signals:
    void closed();

private:
    void buildHeader(QVBoxLayout* column, QLabel* title);
    void buildZeroRow(QVBoxLayout* column);

    GearModel* m_model;
    QPointer<QWidget> m_host;
    QPointer<QDialog> m_dialog;
    QHash<int, QPushButton*> m_tiles;
    QPushButton* m_zero = nullptr;
    QToolButton* m_closeButton = nullptr;
    QPointer<ConfirmDialog> m_confirmation;
};
