/*
 * Lays out a title bar over one centred label and keeps both in step with the language. The
 * constructor only builds empty widgets; retranslate fills in the texts, and runs again on each
 * language change. An optional icon can join them later, and is painted again when the palette
 * changes.
 */
#include "views/placeholder_page.h"

#include "platform/router.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/back_step.h"
#include "widgets/icons.h"
#include "widgets/page_app_bar.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TitledMessagePage::TitledMessagePage(
    const QString& titleKey, const QString& body, bool bodyIsKey, const QString& bodyName, QWidget* parent)
    : QWidget(parent)
    , m_titleKey(titleKey)
    , m_body(body)
    , m_bodyIsKey(bodyIsKey)
{
    setObjectName(QStringLiteral("page"));
    // Lets a plain QWidget subclass paint the background that the style sheet gives to the name
    // "page".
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

void TitledMessagePage::showErrorIcon(int side)
{
    // The icon is made once; a later call only changes its size.
    if (!m_icon) {
        auto* column = static_cast<QVBoxLayout*>(layout());
        m_icon = new QLabel(this);
        m_icon->setObjectName(QStringLiteral("errorIcon"));
        m_icon->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // Index 1 is between bar and text. With equal stretch, the icon at its bottom and the text
        // at its top meet mid-page.
        column->insertWidget(1, m_icon, 1);
        m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    m_iconSide = side;
    paintIcon();
}

void TitledMessagePage::paintIcon()
{
    // Palette changes also reach pages that have no icon.
    if (m_icon)
        m_icon->setPixmap(
            Icons::icon(Icons::Kind::ErrorCircle, AppThemeExtension::current().textColor, m_iconSide)
                .pixmap(QSize(m_iconSide, m_iconSide), devicePixelRatioF()));
}

void TitledMessagePage::hideBackArrow()
{
    if (QToolButton* back = m_bar->backButton())
        back->hide();
    BackSteps::take(this, [] { Router::back(); });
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
    if (e->type() == QEvent::PaletteChange)
        paintIcon();
    QWidget::changeEvent(e);
}
