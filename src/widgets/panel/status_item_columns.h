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
// once and refilled; columns beyond the items given are hidden.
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

    explicit StatusItemColumns(QWidget* parent = nullptr);

    void setItems(const QList<Item>& items);
    // "icon text" split at the first blank; without a blank, the text alone.
    static Item fromLine(const QString& line, const QColor& colour);
    int shownCount() const { return m_shown; }

private:
    QList<std::pair<QLabel*, QLabel*>> m_columns; // each item's top and bottom line
    int m_shown = 0;
};
