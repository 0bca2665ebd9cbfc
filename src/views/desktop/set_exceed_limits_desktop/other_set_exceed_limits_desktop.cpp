/*
 * Shows a title bar above a centred message that names the model code. The constructor creates
 * both without text and retranslate fills them in; a language change runs retranslate again, which
 * is why the model code is kept as a member.
 */
#include "views/desktop/set_exceed_limits_desktop/other_set_exceed_limits_desktop.h"

#include "translations/app_translations.h"
#include "widgets/page_app_bar.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

OtherSetExceedLimitsDesktopPage::OtherSetExceedLimitsDesktopPage(QString modelCode, QWidget* parent)
    : QWidget(parent)
    , m_modelCode(std::move(modelCode))
{
    setObjectName(QStringLiteral("page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new PageAppBar(QString(), true, this);
    column->addWidget(m_bar);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("underDevelopmentText"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 16px; padding: 24px;"));
    // The stretch gives the label all the height the bar leaves, so the text is centred in the
    // rest of the page.
    column->addWidget(m_message, 1);
    // Has to come after both widgets are created, since it writes to each of them.
    retranslate();
}

QString OtherSetExceedLimitsDesktopPage::message() const
{
    return m_message->text();
}

void OtherSetExceedLimitsDesktopPage::retranslate()
{
    m_bar->setTitle(tr_("device_notification_settings"));
    m_message->setText(trParams(
        QStringLiteral("feature_under_development"), { { QStringLiteral("deviceType"), m_modelCode } }));
}

void OtherSetExceedLimitsDesktopPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    // The base class gets every change event, the language change included.
    QWidget::changeEvent(e);
}
