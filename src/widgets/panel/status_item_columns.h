#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <utility>

class QLabel;

// A row of status items, each a column of an icon above its text, all in
// the item's colour: the template's link, category, alert, interval and
// reading-time items, or a page's own list ("▣ CAN"). The columns are made
// once and refilled; columns beyond the items given are hidden. A widget of
// the bar's own may stand among them (the no-display multimeter's network
// item); the gaps stand between the shown ones only.
class StatusItemColumns : public QWidget
{
    Q_OBJECT
public:
    struct Item {
        // The icon: a drawn picture, or a glyph when there is none.
        QPixmap picture;
        QString glyph;
        QString text;
        QColor colour;
        // Two lines of the small size (a date above a time) rather than
        // an icon above a text.
        bool twoSmallLines = false;
    };
    // Icon and text sizes, the gap between items and the small lines' size.
    static constexpr int kIconPx = 22;
    static constexpr int kTextPx = 14;
    static constexpr int kGap = 32;
    static constexpr int kSmallPx = 12;
    // The least a gap keeps where a narrow window takes from it.
    static constexpr int kLeastGap = 8;

    explicit StatusItemColumns(QWidget* parent = nullptr);

    void setItems(const QList<Item>& items);
    // `widget` stands before the item at `beforeItem` (after the last
    // when there are fewer), shown and hidden by its owner.
    void insertWidget(int beforeItem, QWidget* widget);
    // The gaps give way in a narrow window, down to kLeastGap each.
    void setShrinkableGaps(bool shrinkable);
    // "icon text" split at the first blank; without a blank, the text alone.
    static Item fromLine(const QString& line, const QColor& colour);
    int shownCount() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeGaps();

    QList<std::pair<QLabel*, QLabel*>> m_columns; // each item's top and bottom line
    QList<std::pair<int, QWidget*>> m_among; // a widget of the owner's and the item it precedes
    int m_shown = 0;
    bool m_shrinkable = false;
};
