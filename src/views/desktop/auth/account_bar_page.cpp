#include "views/desktop/auth/account_bar_page.h"

#include "views/desktop/auth/account_page_frame.h"
#include "widgets/page_app_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

AccountBarPage::AccountBarPage(const QString& title, Body body, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("page"));
    setFocusPolicy(Qt::ClickFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new PageAppBar(title, true, this); // its arrow closes the page
    outer->addWidget(m_appBar);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("page"));
    if (body == Body::Card) {
        auto* center = new QVBoxLayout(content);
        center->addStretch(1);
        m_body = AccountForm::shadowCard(400, content);
        m_column = static_cast<QVBoxLayout*>(m_body->layout());
        center->addWidget(m_body, 0, Qt::AlignHCenter);
        center->addStretch(1);
    } else if (body == Body::Phone) {
        auto* full = new QVBoxLayout(content);
        full->setContentsMargins(0, 0, 0, 0);
        m_body = new QWidget(content);
        full->addWidget(m_body, 1);
        m_column = new QVBoxLayout(m_body);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
    } else {
        auto* centerRow = new QHBoxLayout(content);
        centerRow->setContentsMargins(0, 24, 0, 24);
        m_body = new QWidget(content);
        m_body->setMaximumWidth(480);
        centerRow->addStretch(1);
        centerRow->addWidget(m_body, 100);
        centerRow->addStretch(1);
        m_column = new QVBoxLayout(m_body);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(0);
    }
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
}

void AccountBarPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

void AccountBarPage::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}
