#include "views/placeholder_page.h"

#include "translations/app_translations.h"
#include "widgets/page_app_bar.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TitledMessagePage::TitledMessagePage(
    const QString& titleKey, const QString& body, bool bodyIsKey, const QString& bodyName, QWidget* parent)
    : QWidget(parent)
    , m_titleKey(titleKey)
    , m_body(body)
    , m_bodyIsKey(bodyIsKey)
{
    setObjectName(QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_bar = new PageAppBar(QString(), true, this);
    column->addWidget(m_bar);
    m_label = new QLabel(this);
    m_label->setObjectName(bodyName);
    m_label->setAlignment(Qt::AlignCenter);
    column->addWidget(m_label, 1);
    retranslate();
}

void TitledMessagePage::retranslate()
{
    m_bar->setTitle(tr_(m_titleKey));
    m_label->setText(m_bodyIsKey ? tr_(m_body) : m_body);
}

void TitledMessagePage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}
