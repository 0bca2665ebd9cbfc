#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// A labelled text field of the tool pages: the label on the left, the field
// filling the rest of the row.
namespace BleToolParts
{
QLineEdit* addFieldRow(
    QVBoxLayout* column, QWidget* parent, const QString& label, const QString& hint, const char* objectName);
QLabel* addText(QVBoxLayout* column, QWidget* parent, const QString& text, int designFontSize, bool bold,
    const char* objectName);
}
