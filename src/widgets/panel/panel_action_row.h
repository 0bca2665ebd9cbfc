#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QColor;
class QGridLayout;
class QIcon;
class QPushButton;
class QWidget;

// A raised action button of the live panels, a pill 40 high with an icon of
// 20 and a label of 12 at medium weight in the header's foreground colour on
// the theme's button colour, named `key` (its object name); a click runs the
// action. The foot row below is made of them, and panels that place their
// own (the multimeter's signal-source and PWM tabs) take the same.
QPushButton* makePanelActionButton(const QString& key, const QString& icon, const QString& label,
    std::function<void()> action, QWidget* parent);

// A glyph drawn as an icon `size` high in `colour`.
QIcon glyphIcon(const QString& glyph, int size, const QColor& colour);

// The action button's look on a background (the pause button's dark grey
// while paused), and its icon drawn from a glyph.
QString panelActionSheet(const QColor& background);
void setPanelActionIcon(QPushButton* button, const QString& glyph);

// The button row at the foot of a live panel: buttons of equal width, 10
// apart, each an icon and a label, on a card. One row while every label fits; in a narrow
// window two rows of half as many buttons, so that no label is cut.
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
    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QGridLayout* m_grid;
    QList<QPushButton*> m_order;
    QHash<QString, QPushButton*> m_byKey;
    int m_columns = 0;
};
