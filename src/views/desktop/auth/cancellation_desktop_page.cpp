#include "views/desktop/auth/cancellation_desktop_page.h"

#include "controllers/cancellation_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/account_page_frame.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/page_app_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

using namespace AccountForm;

namespace
{

// The blank between two pieces of one sentence: Latin words and the number
// need one ("delete account 13800000001"), Chinese runs straight on.
QString wordGap(const QString& left, const QString& right)
{
    const auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
    return !left.isEmpty() && !right.isEmpty() && latin(left.back()) && latin(right.front())
        ? QStringLiteral(" ")
        : QString();
}

} // namespace

CancellationDesktopPage::CancellationDesktopPage(QWidget* parent)
    : CancellationDesktopPage(false, parent)
{
}

CancellationMobilePage::CancellationMobilePage(QWidget* parent)
    : CancellationDesktopPage(true, parent)
{
}

CancellationDesktopPage::CancellationDesktopPage(bool phone, QWidget* parent)
    : AccountBarPage(QString(), phone ? Body::Phone : Body::Column, parent)
{
    const auto& theme = AppThemeExtension::current();
    const Sizes sizes = Sizes::current();
    const auto h = [](double v) { return int(std::lround(ScreenUtil::h(v))); };
    CancellationController* c = controller();
    appBar()->setBareLook(); // only the accent back arrow over the page
    QWidget* column = body();
    QVBoxLayout* col = this->column();
    if (phone)
        col->setContentsMargins(sizes.sideMargin, h(20), sizes.sideMargin, h(30));

    m_title = phone ? mobileTitleLabel(column) : headerLabel(column);
    m_title->setAlignment(Qt::AlignHCenter);
    col->addWidget(m_title);
    col->addSpacing(phone ? h(40) : 32);
    const QString textStyle = QStringLiteral("color: %1; font-size: 15px;").arg(cssColor(theme.textColor));
    auto addWarning = [&](int spaceAfter) {
        auto* label = new QLabel(column);
        label->setWordWrap(true);
        label->setStyleSheet(textStyle);
        col->addWidget(label);
        col->addSpacing(spaceAfter);
        return label;
    };
    m_warning1 = addWarning(8);
    m_warning1->setObjectName(QStringLiteral("cancellationWarning"));
    m_warning1->setTextFormat(Qt::RichText);
    m_warning3 = addWarning(8);
    m_warning4 = addWarning(phone ? h(30) : 24);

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
    col->addSpacing(phone ? h(20) : 20);

    m_code = new CodeRow(column);
    if (!phone) {
        m_code->setFixedHeight(56);
        m_code->button()->setFixedSize(120, 56);
        m_code->field()->setFixedHeight(56);
    }
    m_code->bind(c, [c] { c->getSmsVerificationCode(); });
    col->addWidget(m_code);
    col->addSpacing(phone ? h(40) : 32);

    m_cancel = submitButton(QStringLiteral("cancellation_button"), QStringLiteral("cancelButton"),
        QColor(0xFF, 0x98, 0x00), 50, c, column);
    m_cancel->setInk(Qt::white);
    m_cancel->setLabelPixelSize(16);
    m_cancel->setLabelWeight(QFont::Medium);
    // On success the controller clears the store, ends the broker session and
    // replaces every route with "/login".
    connect(m_cancel, &QPushButton::clicked, c, [c] { c->cancelAccount(); });
    col->addWidget(m_cancel);
    if (!phone)
        col->addSpacing(24);
    col->addStretch(1);
    retranslate();
}

// Out of line: the controller leaves the registry with the page.
CancellationDesktopPage::~CancellationDesktopPage() = default;

void CancellationDesktopPage::retranslate()
{
    m_title->setText(tr_("cancellation_title"));
    const QString phone = controller() ? controller()->storedPhone().value_or(QString()) : QString();
    const QString before = tr_("cancellation_warning_1");
    const QString after = tr_("cancellation_warning_2");
    m_warning1->setText(before.toHtmlEscaped() + wordGap(before, phone)
        + QStringLiteral("<b style=\"color: %1\">%2</b>")
              .arg(cssColor(AppThemeExtension::current().accentColor), phone.toHtmlEscaped())
        + wordGap(phone, after) + after.toHtmlEscaped());
    m_warning3->setText(tr_("cancellation_warning_3"));
    m_warning4->setText(tr_("cancellation_warning_4"));
    m_agreeText->setText(tr_("cancellation_agreement"));
}

CancellationController* CancellationDesktopPage::controller() const
{
    return m_controller.get();
}
