#pragma once

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QIcon;
class QWidget;

// A raised action button of the live panels: a pill on the theme's button
// colour with an icon of 20 and, 8 to its right, a label of 12 at medium
// weight, both in the header's foreground colour. The label takes at most two
// lines, broken between words (between characters in Chinese) and inside a
// word only when that word alone is wider than the line; the pill is 40 high
// for one line and 48 (corners of 24) when a label needs two.
class PanelActionButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kIcon = 20;
    static constexpr int kIconGap = 8;
    static constexpr int kOneLineHeight = 40;
    static constexpr int kTwoLineHeight = 48;

    PanelActionButton(const QString& label, QWidget* parent = nullptr);

    void setBackground(const QColor& background);
    QColor background() const { return m_background; }
    // The label's lines as drawn at the button's width, and as they would be
    // at `width`; the last one ends in an ellipsis only when two lines
    // cannot hold the label.
    QStringList labelLines() const { return labelLinesAt(width()); }
    QStringList labelLinesAt(int width) const;
    // Where the icon and the label's lines are drawn.
    QRect iconRect() const;
    QRect labelRect() const;
    // Set by a row that gives all its buttons one height.
    void setHeightFromRow(bool fromRow) { m_heightFromRow = fromRow; }
    // Room kept clear at each end: the button then asks for its label on one
    // line inside it, and at least its narrowest split into two whole lines.
    void setEndPadding(int padding);
    void fitHeight();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int labelRoom(int width) const;
    QRect contentRect(const QStringList& lines) const;

    QColor m_background;
    bool m_heightFromRow = false;
    int m_endPadding = 0;
};

// An action button named `key` (its object name) showing the icon and the
// label; a click runs the action. The foot row below is made of them, and
// panels that place their own (the multimeter's signal-source and PWM tabs)
// take the same.
QPushButton* makePanelActionButton(const QString& key, const QString& icon, const QString& label,
    std::function<void()> action, QWidget* parent);

// A glyph drawn as an icon `size` high in `colour`.
QIcon glyphIcon(const QString& glyph, int size, const QColor& colour);

// The action button's background (the pause button's dark grey while
// paused), and its icon drawn from a glyph.
void setPanelActionBackground(QPushButton* button, const QColor& background);
void setPanelActionIcon(QPushButton* button, const QString& glyph);

// The button row at the foot of a live panel: one row of buttons of equal
// width, 10 apart, on a card, at every window width; a label that does not fit
// on one line takes two, and the row's buttons then all stand 48 high.
class PanelActionRow : public QFrame
{
    Q_OBJECT
public:
    explicit PanelActionRow(QWidget* parent = nullptr);

    // Appends a button named `key` (its object name) showing the icon and
    // the label; a click runs the action.
    QPushButton* addAction(
        const QString& key, const QString& icon, const QString& label, std::function<void()> action);
    QPushButton* button(const QString& key) const { return m_byKey.value(key); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeights();

    QHBoxLayout* m_row;
    QList<PanelActionButton*> m_order;
    QHash<QString, QPushButton*> m_byKey;
};
