#include "views/desktop/auth/cancellation_desktop_page.h"

#include "app/app_theme.h"
#include "controllers/cancellation_controller.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/account_form_fields.h"
#include "widgets/page_app_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace AccountForm;

CancellationDesktopPage::CancellationDesktopPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("page"));
    setFocusPolicy(Qt::ClickFocus);
    const auto& theme = AppThemeExtension::current();
    // Reads the stored phone number once (its onInit).
    m_controller = Registry::instance().put(std::make_unique<CancellationController>());
    CancellationController* c = m_controller;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new PageAppBar(QString(), true, this); // its arrow closes the page
    outer->addWidget(m_appBar);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("page"));
    auto* centerRow = new QHBoxLayout(content);
    centerRow->setContentsMargins(0, 24, 0, 24);
    auto* column = new QWidget(content);
    column->setMaximumWidth(480);
    centerRow->addStretch(1);
    centerRow->addWidget(column, 100);
    centerRow->addStretch(1);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_title = new QLabel(column);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setStyleSheet(
        QStringLiteral("color: %1; font-size: 28px; font-weight: 700;").arg(cssColor(theme.accentColor)));
    col->addWidget(m_title);
    col->addSpacing(32);
    const QString textStyle = QStringLiteral("color: %1; font-size: 15px;").arg(cssColor(theme.textColor));
    m_warning1 = new QLabel(column);
    m_warning1->setObjectName(QStringLiteral("cancellationWarning"));
    m_warning1->setTextFormat(Qt::RichText);
    m_warning1->setWordWrap(true);
    m_warning1->setStyleSheet(textStyle);
    col->addWidget(m_warning1);
    col->addSpacing(8);
    m_warning3 = new QLabel(column);
    m_warning3->setWordWrap(true);
    m_warning3->setStyleSheet(textStyle);
    col->addWidget(m_warning3);
    col->addSpacing(8);
    m_warning4 = new QLabel(column);
    m_warning4->setWordWrap(true);
    m_warning4->setStyleSheet(textStyle);
    col->addWidget(m_warning4);
    col->addSpacing(24);

    auto* agreeRow = new QHBoxLayout();
    m_agree = new QCheckBox(column);
    m_agree->setObjectName(QStringLiteral("agreementBox"));
    m_agree->setChecked(c->isAgreed());
    connect(m_agree, &QCheckBox::toggled, c, &CancellationController::setAgreed);
    agreeRow->addWidget(m_agree);
    m_agreeText = new QLabel(column);
    m_agreeText->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(cssColor(theme.textColor)));
    agreeRow->addWidget(m_agreeText);
    agreeRow->addStretch(1);
    col->addLayout(agreeRow);
    col->addSpacing(20);

    m_code = new CodeRow(column);
    m_code->setFixedHeight(56);
    m_code->button()->setFixedSize(120, 56);
    m_code->field()->setFixedHeight(56);
    m_code->bind(c, [c] { c->getSmsVerificationCode(); });
    col->addWidget(m_code);
    col->addSpacing(32);

    m_cancel = new BusyButton(QStringLiteral("cancellation_button"), QColor(0xFF, 0x98, 0x00), column);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setFixedHeight(50);
    connect(c, &SmsCodeController::isLoadingChanged, m_cancel, [b = m_cancel](bool busy) {
        b->setBusy(busy);
        b->setEnabled(!busy);
    });
    // On success the controller clears the store, ends the broker session and
    // replaces every route with "/login".
    connect(m_cancel, &QPushButton::clicked, c, [c] { c->cancelAccount(); });
    col->addWidget(m_cancel);
    col->addSpacing(24);
    col->addStretch(1);

    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    retranslate();
}

CancellationDesktopPage::~CancellationDesktopPage()
{
    if (m_controller && Registry::instance().find<CancellationController>() == m_controller.data())
        Registry::instance().remove<CancellationController>();
}

void CancellationDesktopPage::retranslate()
{
    m_title->setText(tr_("cancellation_title"));
    const QString phone = m_controller ? m_controller->storedPhone().value_or(QString()) : QString();
    m_warning1->setText(tr_("cancellation_warning_1").toHtmlEscaped()
        + QStringLiteral("<b style=\"color: %1\">%2</b>")
              .arg(cssColor(AppThemeExtension::current().accentColor), phone.toHtmlEscaped())
        + tr_("cancellation_warning_2").toHtmlEscaped());
    m_warning3->setText(tr_("cancellation_warning_3"));
    m_warning4->setText(tr_("cancellation_warning_4"));
    m_agreeText->setText(tr_("cancellation_agreement"));
}

void CancellationDesktopPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

void CancellationDesktopPage::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}

CancellationController* CancellationDesktopPage::controller() const
{
    return m_controller;
}
