#include "views/placeholder_page.h"

#include "translations/app_translations.h"
#include "widgets/page_app_bar.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& className, const QString& titleKey, QWidget* parent)
    : QWidget(parent), m_className(className), m_titleKey(titleKey)
{
    setObjectName(QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_bar = new PageAppBar(QString(), true, this);
    column->addWidget(m_bar);
    m_body = new QLabel(this);
    m_body->setObjectName(QStringLiteral("placeholderBody"));
    m_body->setAlignment(Qt::AlignCenter);
    column->addWidget(m_body, 1);
    retranslate();
}

void PlaceholderPage::retranslate()
{
    m_bar->setTitle(tr_(m_titleKey));
    m_body->setText(m_className);
}

void PlaceholderPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

DeviceArgumentErrorPage::DeviceArgumentErrorPage(const QString& titleKey, QWidget* parent)
    : QWidget(parent), m_titleKey(titleKey)
{
    setObjectName(QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_bar = new PageAppBar(QString(), true, this);
    column->addWidget(m_bar);
    m_body = new QLabel(this);
    m_body->setObjectName(QStringLiteral("errorText"));
    m_body->setAlignment(Qt::AlignCenter);
    column->addWidget(m_body, 1);
    retranslate();
}

void DeviceArgumentErrorPage::retranslate()
{
    m_bar->setTitle(tr_(m_titleKey));
    m_body->setText(tr_("device_info_error"));
}

void DeviceArgumentErrorPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}
