#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

// One quantity shown on a measurement card.
struct MeasurementCardItem {
    QString unit = {};
    bool limitLines = false; // "↑ upper" and "↓ lower" beside the value
    QColor badgeColor = QColor(0x21, 0x96, 0xF3); // the item's own badge, when it has one
    // The limit lines' arrows in this colour while their limit is not
    // crossed (none: the colour of the line's text).
    QColor arrowColor = {};
};

// A live panel's measurement card: the value, unit and label of a quantity
// with its alarm-limit lines, a corner badge and the exceeded colouring.
//
// With one item it is a single-value card: a large value and unit, the label
// under them and the limit lines beside the label. With several items each
// item is one line (badge, value, unit, limit lines) and the label sits under
// the lines, as a channel card with voltage, current and power has.
//
// The look is one style sheet, set at construction and again only when the
// theme changes; the state (exceeded, over, under) is a dynamic property of
// the widgets it colours, and a widget is repolished only when its state
// changes. Texts are plain label texts: refreshing a card on every reading
// costs no style work.
struct PanelCardText;

class MeasurementCard : public QFrame
{
    Q_OBJECT
public:
    MeasurementCard(const QString& label, const QList<MeasurementCardItem>& items, QWidget* parent = nullptr);

    int itemCount() const { return int(m_items.size()); }

    void setLabel(const QString& text);
    // The corner badge; an empty text hides it.
    void setBadge(const QString& text);
    // The badge at the start of an item's line; an empty text hides it.
    void setItemBadge(int item, const QString& text);
    void setItemVisible(int item, bool visible);
    void setValue(int item, const QString& text);
    void setUnit(int item, const QString& text);
    // The limit lines' texts after their arrows: the limit, or the family's
    // text for a limit that is off.
    // Value, unit, limit lines and their broken state at once.
    void setText(int item, const PanelCardText& text);
    void setLimits(int item, const QString& upper, const QString& lower);
    // The limit lines of a quantity whose limits are in the unit its value
    // shows: each limit as `number` writes it, followed by that unit
    // ("15.00 V"); a limit that is off (none) reads `off`.
    void setLimitValues(int item, const std::optional<double>& upper, const std::optional<double>& lower,
        const std::function<QString(double)>& number, const QString& off);
    // Over colours the upper line, under the lower one; either colours the
    // item's value and unit, and any exceeded item the card's border and label.
    void setExceeded(int item, bool over, bool under);
    // A single-value card only: the limit lines beside the value and unit,
    // the label under them all (one line less high), or, as built, beside
    // the label.
    void setLimitsBesideValue(bool beside);
    // A single-value card with its limit lines beside the label only: the
    // value with its unit, and the label with its limit lines, each line in
    // the middle of the card.
    void centreLines();
    // The label in the text colour at this opacity (0.6 as built).
    void setLabelOpacity(double opacity);
    // Without a frame of its own: an item inside a larger card whose own
    // border tells the broken limit (the value, unit and label still turn).
    void setFrameless(bool frameless);
    // A single-value card's type sizes in pixels: value, unit and label (0:
    // as built, 26, 14 and the application's), the label heavy or not.
    void setTypeSizes(int value, int unit, int label, bool heavyLabel);
    // An item that stands for no value: its value and unit in the text
    // colour at half opacity.
    void setItemPlaceholder(int item, bool placeholder);

    QString label() const;
    QString badgeText() const;
    QString itemBadgeText(int item) const;
    bool isItemShown(int item) const;
    QString valueText(int item) const;
    QString unitText(int item) const;
    QString upperText(int item) const;
    QString lowerText(int item) const;
    bool isOver(int item) const;
    bool isUnder(int item) const;
    bool isExceeded(int item) const;
    bool isExceeded() const;
    // How many state changes were repolished since construction.
    int restyleCount() const { return m_restyles; }

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Item {
        MeasurementCardItem setup;
        QWidget* line = nullptr; // several items: the item's line
        QLabel* badge = nullptr;
        QLabel* value = nullptr;
        QLabel* unit = nullptr;
        QLabel* upper = nullptr;
        QLabel* lower = nullptr;
        QString upperText = {};
        QString lowerText = {};
        bool over = false;
        bool under = false;
    };
    void buildSingle();
    void buildLines();
    QLabel* makeLabel(const char* role, QWidget* parent);
    void makeLimitLabels(Item& item, QWidget* parent);
    void applyTheme();
    QString styleText() const;
    void setState(QWidget* w, const char* name, bool on);
    void showLimits(Item& item);
    // A single-value card's unit stands on the value's baseline, whatever
    // sizes the two take.
    void alignUnit();

    QList<Item> m_items;
    QLabel* m_badge = nullptr;
    QLabel* m_label = nullptr;
    // A single-value card's value row and limit lines, and where those stand.
    QLayout* m_valueRow = nullptr;
    QLayout* m_limitLines = nullptr;
    bool m_limitsBeside = false;
    int m_labelAlpha = 153;
    bool m_frameless = false;
    QString m_typeSizes;
    int m_restyles = 0;
    int m_appliedTheme = -1;
    bool m_applying = false;
};
