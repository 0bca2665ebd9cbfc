#pragma once

#include <QColor>
#include <QComboBox>

// A drop-down whose open mark is the chevron icon in a colour and size of its
// own (the style's arrow stays hidden), for pages that fix that mark's look.
class ArrowChoice : public QComboBox
{
    Q_OBJECT
public:
    ArrowChoice(const QColor& arrow, int arrowSize, QWidget* parent = nullptr);

    // The style-sheet rules that hide the style's own arrow and leave room
    // for the chevron; a page adds them to the sheet it sets.
    QString arrowRoomSheet() const;
    QRect arrowRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_arrow;
    int m_arrowSize;
};
