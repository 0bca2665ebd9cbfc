#pragma once

#include <QWidget>

class PageAppBar;
class QVBoxLayout;

// The frame of the account pages that open over the signed-in window and of
// the WeChat binding: an app bar whose arrow closes the page and, below it, a
// scrollable body. The body is either a card (400 wide, inner margin 40,
// rounded, soft shadow) centred on the page, or a centred column at most 480
// wide with 24 above and below. A tap that no control takes moves the focus
// to the page, so that no field keeps it; a language change calls retranslate().
// The mobile pages take the phone body: a full-width column, its side margins
// the page's own.
class AccountBarPage : public QWidget
{
    Q_OBJECT
public:
    enum class Body { Card, Column, Phone };

    PageAppBar* appBar() const { return m_appBar; }

protected:
    AccountBarPage(const QString& title, Body body, QWidget* parent);
    // The widget that holds the page's controls, and its column.
    QWidget* body() const { return m_body; }
    QVBoxLayout* column() const { return m_column; }
    virtual void retranslate() { }

    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    PageAppBar* m_appBar = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
};
