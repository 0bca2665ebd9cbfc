#pragma once

#include <QFrame>
#include <QHash>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
#include "widgets/toggle_switch.h"

// Small pieces the bus terminals' pages share.
namespace TerminalWidgets
{

// A rounded card in the theme's card colour.
QFrame* card(QWidget* parent);
// A card header: an icon, a bold title and room at the right end (returned
// layout's last stretch is already added; insert widgets at its end).
QWidget* header(const QString& icon, const QString& title, QWidget* parent);
// A label and a switch of the given form; `onChange` gets the new position.
QWidget* switchRow(const QString& label, ToggleSwitch** out, std::function<void(bool)> onChange,
    QWidget* parent, ToggleSwitch::Form form = ToggleSwitch::Form::Standard);
// A line edit that takes only hex digits, at most `maxLength` of them.
QLineEdit* hexEdit(int maxLength, QWidget* parent);
// A line edit for a period in milliseconds: digits only, at most 8.
QLineEdit* periodEdit(QWidget* parent);
// "period", a period field and the unit; each edit goes to `onEdit`.
QWidget* periodRow(
    const QString& unit, QLineEdit** out, std::function<void(const QString&)> onEdit, QWidget* parent);
// "send_now" and "send_list" side by side, each also put into `buttons`
// under its key (the key is its object name too).
QWidget* sendButtons(std::function<void()> onSend, std::function<void()> onList,
    QHash<QString, QPushButton*>& buttons, QWidget* parent);
// "clear_receive" with its cross, put into `buttons` under its key.
QPushButton* clearReceiveButton(
    std::function<void()> onClear, QHash<QString, QPushButton*>& buttons, QWidget* parent);
// A label, " 0x" and the field.
QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent);
// A label above a drop-down.
QWidget* labelledCombo(const QString& label, QComboBox* combo, QWidget* parent);

}
