#pragma once

#include "widgets/panel/device_setting_page.h"
#include "widgets/panel/zero_confirm_dialog.h"

#include <QString>

class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The pieces the phone's device tools share: the setting pages' frame and the
// dialogs in sizes scaled to the screen (a 375-wide design), the offset row of
// the DC collectors' and the transmitter's offset pages.
namespace MobileSettingParts
{
// The setup with the frame's buttons and margins scaled to the screen.
DeviceSettingPageSetup scaled(DeviceSettingPageSetup setup);
// A dialog as wide as the phone less its margins (16 design units a side),
// its buttons filled in the blue white text reads on.
void fitDialog(QDialog* dialog);
// A bottom sheet's head in `sheet`'s new column (16 margins, no spacing):
// the bold title (16, wrapped, left for the sheet to fill) and a thin rule
// under it in the text colour at 30 %, `ruleInset` in from either side.
QLabel* sheetHead(QWidget* sheet, const QString& titleName, QVBoxLayout** column, int ruleInset = 0);
// A full-width card on the theme's card background (rounded, 12 design
// units inside) holding one row: `label` at its left and `control` at its
// right, as wide as the control needs.
QFrame* labelledCard(QWidget* parent, const QString& objectName, const QString& label, QWidget* control);
// A choice list tall enough for a finger.
QComboBox* makeChoice(QWidget* parent, const QString& objectName);

// One offset: its label, the sign box, the magnitude and its unit.
struct OffsetRow {
    QFrame* frame = nullptr;
    QPushButton* sign = nullptr;
    QLineEdit* field = nullptr;
};
OffsetRow makeOffsetRow(QWidget* parent, int index, const QString& label, const QString& unit);
// Shows a field's text unless it already reads so (the cursor stays where it
// is while the user types), usable unless a command is awaited.
void showText(QLineEdit* field, const QString& text, bool saving);
// Shows a row's sign and text (keeping the cursor while the text is the same).
void showOffsetRow(const OffsetRow& row, bool negative, const QString& text, bool saving);
}

// The phone's zero and reset-zero dialog of the DC collectors and the
// transmitter: the dialog of both page sets, in the phone's width and with
// buttons tall enough for a finger.
class MobileZeroConfirmDialog : public ZeroConfirmDialog
{
    Q_OBJECT
public:
    MobileZeroConfirmDialog(QString deviceId, Commands commands, QWidget* parent = nullptr);
};
