#pragma once

#include "models/device_model.h"

#include <QPushButton>
#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// Pieces both conversion rule pages are built from, so they look alike and
// change in one place.

// One selectable option: a radio mark, the option's text and, while marked, a
// check mark.
class ConversionOptionRow : public QPushButton
{
    Q_OBJECT
public:
    ConversionOptionRow(const QString& text, QWidget* parent);
    void showChecked(bool on);

private:
    QLabel* m_mark = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_check = nullptr;
};

namespace ConversionPageParts
{

// The app bar with its back arrow, then a scrolling column at most 640 px wide
// that fades in over 400 ms; returns the column's layout. The caller adds its
// fixed bottom bar to `outer` afterwards.
QVBoxLayout* buildFrame(QWidget* page, QVBoxLayout* outer, const QString& titleKey);
// A rounded card of the page's card colour.
QWidget* buildCard(QWidget* parent);
// "device_info" over the device's id and name (the name cut with an ellipsis).
QWidget* buildDeviceCard(const DeviceModel& device, QWidget* parent);
// A small accent icon before a bold title.
QWidget* buildSectionTitle(const QString& icon, const QString& key, QWidget* parent);
// A caption over a text field, both added to `into`; the caption's label is
// handed out through `captionLabel` when the caller changes it later.
QLineEdit* buildInputField(const QString& caption, const QString& hintKey, bool numeric, QVBoxLayout* into,
    QWidget* parent, QLabel** captionLabel = nullptr);
// Shows a field read-only, dimmed on a darker fill, or editable.
void setFieldReadOnly(QLineEdit* field, bool readOnly);
// Shows or hides a card by growing or shrinking its height over 300 ms
// (easing in and out); at once while the page is not on screen. The card is
// hidden when its closing ends.
void setCardShown(QWidget* card, bool shown);
// The style sheet of the pages for the current theme.
QString styleSheet();

} // namespace ConversionPageParts
