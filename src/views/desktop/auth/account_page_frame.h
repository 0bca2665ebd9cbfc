#pragma once

#include <QWidget>

// The frame of the own registration and retrieval pages: the background
// picture on the left and, on the right, the 380-wide card that holds a form,
// in the proportion 3 : 2. A tap that no control takes moves the focus to the
// page itself, so that no field keeps it.
class AccountPageFrame : public QWidget
{
    Q_OBJECT
public:
    explicit AccountPageFrame(QWidget* parent = nullptr);
    // The card's column; the page adds its form controls to it.
    QWidget* card() const { return m_card; }

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    QWidget* m_card = nullptr;
};

namespace AccountForm
{
// A centred card (given width, inner margin 40, rounded by 12, soft shadow).
QWidget* shadowCard(int width, QWidget* parent);
}
