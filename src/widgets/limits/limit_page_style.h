#pragma once

#include "widgets/app_theme.h"

#include <QColor>
#include <QComboBox>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStyleOptionComboBox;
class QWidget;

// A selector of the limit pages ("limitSelect"): the page's style sheet draws
// its box, this draws its chevron, so it looks the same in both themes.
class LimitSelect : public QComboBox
{
    Q_OBJECT
public:
    explicit LimitSelect(QWidget* parent = nullptr);
    // The text the box shows: the current entry (or the hint), ending in "…"
    // when the field is too narrow for it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString shownText(const QStyleOptionComboBox& opt) const;
};

// Equal-width pieces in one row, or in two columns when the row is narrower
// than `columnWidth` per piece (the 800 px window), so nothing is cut off.
class LimitWrapRow : public QWidget
{
    Q_OBJECT
public:
    LimitWrapRow(int columnWidth, QWidget* parent);
    void addPiece(QWidget* piece);
    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void place(int columns);
    int m_columnWidth;
    int m_columns = 0;
    QList<QWidget*> m_pieces;
};

// The look shared by the desktop limit pages: one style sheet set on the
// page (cards, strips, fields, selectors) and a few helpers. State (on/off)
// is painted or switched through dynamic properties, never by setting a
// style sheet per change.
namespace LimitPageStyle
{
inline constexpr quint32 kBlue = 0xFF49A1FF; // save button, points, focused fields
inline constexpr quint32 kRed = 0xFFEF5350; // the arrow of a limit switched on
inline constexpr quint32 kGrey = 0xFF9E9E9E;

using ::withAlpha;
QString styleSheet();
// A rounded card ("limitCard") with no margins of its own.
QWidget* card(QWidget* parent, const QString& objectName = QStringLiteral("limitCard"));
// A bold label in the text colour ("limitTitle").
QLabel* title(const QString& text, QWidget* parent, int pixelSize = 15);
// A label in the text colour at a reduced opacity ("limitPale").
QLabel* pale(const QString& text, QWidget* parent);
// A thin horizontal rule ("limitDivider").
QWidget* divider(QWidget* parent);
// A limit field's type: its text at `textPx`, its hint (while empty) at
// `hintPx`. A text set under a signal blocker calls fitFieldType after.
void setFieldType(QLineEdit* field, int textPx, int hintPx);
void fitFieldType(QLineEdit* field);
// A field's hint drawn in `colour` whatever the style sheet's text colour,
// also while the field is disabled.
void keepHintColour(QLineEdit* field, const QColor& colour);
// The width a limit row needs to hold its field and unit on its label's
// line: the line's least width, and with the field below it (fieldBelow)
// the field's width and the unit's beside it.
int oneLineWidth(const QHBoxLayout& line, bool fieldBelow, const QWidget& field, const QWidget& unit);
}
