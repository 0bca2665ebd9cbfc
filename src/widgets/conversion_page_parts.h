#pragma once

#include "models/device_model.h"

#include <QPushButton>
#include <QString>

class QFrame;
class QHBoxLayout;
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
    // The marked row's circle holds a tick (else it is filled).
    void setTickInMark(bool tick);
    QLabel* mark() const { return m_mark; }

protected:
    void changeEvent(QEvent* e) override;
    // A tap never unmarks the row itself: the page marks the row selected.
    void nextCheckState() override { }

private:
    bool m_tickInMark = false;
    QLabel* m_mark = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_check = nullptr;
};

// A rounded card of option rows with a thin line between two rows shown and
// none after the last: a row hidden later takes its line with it.
class ConversionOptionCard : public QWidget
{
    Q_OBJECT
public:
    explicit ConversionOptionCard(QWidget* parent);
    ConversionOptionRow* addRow(const QString& text);
    void setRowShown(ConversionOptionRow* row, bool shown);
    // The lines in the order of the rows they stand above (none above the first).
    QList<QFrame*> lines() const { return m_lines; }

private:
    void placeLines();
    QVBoxLayout* m_column = nullptr;
    QList<ConversionOptionRow*> m_rows;
    QList<QFrame*> m_lines;
};

namespace ConversionPageParts
{

// The pages' sizes, kept compact so that the D9 page's parameter card shows
// below its two option cards without scrolling in a window 800 px high.
inline constexpr int kRowHeight = 30; // an option row
inline constexpr int kButtonHeight = 36; // a bottom bar's buttons
inline constexpr int kFieldHeight = 30; // a text field
inline constexpr int kSpacing = 4; // between the cards of the column

// What the two page sets change in the frame: the desktop centres the column
// at most 640 px wide; the phone uses the full width with margins in design
// units and keeps the bottom bar above the screen's bottom inset.
struct Look {
    int maxWidth = 640;
    int sideMargin = 20;
    int bottomInset = 0;
    int buttonHeight = kButtonHeight;
    bool centredTitle = false;
    // The bottom bar's buttons share its width (else each is as wide as its
    // label, spread across the bar).
    bool equalButtons = false;
    // The bar in the accent with curved lower corners (else the card colour).
    bool accentBar = false;
    // A back arrow at the bar's start; without one the system's back step
    // still closes the page.
    bool backArrow = true;
};
Look desktopLook();
Look mobileLook();

// The app bar with its back arrow, then a scrolling column (as wide as the
// look allows) that fades in over 400 ms; returns the column's layout. The
// caller adds its fixed bottom bar to `outer` afterwards.
QVBoxLayout* buildFrame(QWidget* page, QVBoxLayout* outer, const QString& titleKey, const Look& look = {});
// The whole frame of a rule page for the device: "set_conversion_rules" over
// the column, the device card first in it; returns the column and hands out
// the page's outer layout, to which the caller adds its bottom bar.
QVBoxLayout* buildDevicePage(QWidget* page, const DeviceModel& device, const Look& look, QVBoxLayout** outer);
// A rounded card of the page's card colour.
QWidget* buildCard(QWidget* parent);
// The bar fixed under the scrolling column, holding the page's buttons in the
// returned row; the bar is the row's parent widget.
QHBoxLayout* buildBottomBar(QWidget* page, const Look& look = {});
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
