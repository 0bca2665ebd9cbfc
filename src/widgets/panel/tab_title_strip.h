#pragma once

#include <QList>
#include <QStringList>

#include <functional>

class QPushButton;
class QScrollArea;
class QWidget;

// A row of tab titles ("tabStrip" over "tabTitles", a flat button "tab_<key>"
// per title, translated once) that scrolls sideways when it is wider than its
// place; a tap on a title calls `onTap` with its index. Each page set sizes it.
struct TabTitleStripLook {
    int titleHeight = 40;
    int sideMargin = 8;
    int spacing = 4;
    // A horizontal scroll bar when the titles overflow; without it (the
    // phone's) a drag or the wheel scrolls them sideways.
    bool barWhenNeeded = true;
    bool pointingCursor = true;
};

struct TabTitleStrip {
    QScrollArea* strip = nullptr;
    QWidget* titles = nullptr;
    QList<QPushButton*> buttons;
};

TabTitleStrip buildTabTitleStrip(QWidget* parent, const QStringList& titleKeys, const TabTitleStripLook& look,
    std::function<void(int)> onTap);
