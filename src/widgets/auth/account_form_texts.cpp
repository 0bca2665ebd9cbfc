/*
 * Builds the labels, links and small rows of text that the account forms share, as plain Qt
 * widgets styled by style sheets. Colours and scaled sizes are read from the theme while a widget
 * is built and written into its style sheet as fixed values. The two row classes create their
 * children first and then fill in the texts through their own retranslate(), which runs again on a
 * language change. The policy dialog is opened from the privacy row's link and takes its body from
 * privacyPolicyText().
 */
#include "widgets/auth/account_form_fields.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

// The texts of the account forms: their titles, the privacy row with its
// policy, the back-to-login link and the accent text buttons.
namespace AccountForm
{

// Returns the label without text; the caller sets it, and sets it again when the language changes.
// The parent owns the label.
QLabel* headerLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 28px; font-weight: 700;")
                         .arg(cssColor(AppThemeExtension::current().accentColor)));
    return l;
}

QLabel* subtitleLabel(QWidget* parent)
{
    QColor c = AppThemeExtension::current().textColor;
    // c is a copy, so the theme's own text colour keeps its alpha.
    c.setAlphaF(0.7);
    auto* l = new QLabel(parent);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(c)));
    return l;
}

QLabel* mobileTitleLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("pageTitle"));
    l->setWordWrap(true);
    // The scaled size is rounded to a whole pixel: a result of 38.6 would be written as 39px.
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 700;")
                         .arg(cssColor(AppThemeExtension::current().accentColor))
                         .arg(std::lround(ScreenUtil::sp(35))));
    return l;
}

QLabel* mobileSubtitleLabel(QWidget* parent)
{
    QColor c = AppThemeExtension::current().textColor;
    c.setAlphaF(0.7);
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("pageSubtitle"));
    l->setWordWrap(true);
    l->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px;").arg(cssColor(c)).arg(std::lround(ScreenUtil::sp(15))));
    return l;
}

QPushButton* linkButton(const QString& text, int pixelSize, bool extraBold, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The first rule covers every state; the disabled rule after it replaces only the colour, so
    // size and weight stay as they are.
    b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0;"
                                    " color: %1; font-size: %2px; font-weight: %3; }"
                                    " QPushButton:disabled { color: gray; }")
                         .arg(cssColor(AppThemeExtension::current().accentColor))
                         .arg(pixelSize)
                         .arg(extraBold ? 800 : 400));
    return b;
}

PrivacyRow::PrivacyRow(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const auto& e = AppThemeExtension::current();
    m_box = new QCheckBox(this);
    m_box->setObjectName(QStringLiteral("privacyBox"));
    row->addWidget(m_box);
    m_lead = new QLabel(this);
    m_lead->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(cssColor(e.textColor)));
    row->addWidget(m_lead);
    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("privacyLink"));
    // The text is always read as HTML, so the anchor set in retranslate() becomes a clickable
    // link.
    m_link->setTextFormat(Qt::RichText);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setStyleSheet(QStringLiteral("font-size: 13px;"));
    // QLabel does not open links itself unless told to, so the href "privacy" is only a token and
    // this handler decides what a click does.
    connect(m_link, &QLabel::linkActivated, this, [this] { showPrivacyPolicyDialog(this); });
    row->addWidget(m_link);
    row->addStretch(1);
    // Must come after both labels exist, since it writes to them.
    retranslate();
}

void PrivacyRow::retranslate()
{
    m_lead->setText(tr_("privacy_agreement"));
    // The accent colour sits in the HTML, so it is read afresh each time the text is set. The
    // translation is escaped, so a "&" or "<" in it shows as typed. Both values go into one arg()
    // call, so a "%1" inside the translation would not be replaced.
    m_link->setText(
        QStringLiteral("<a href=\"privacy\" style=\"color:%1; text-decoration: underline;\">%2</a>")
            .arg(AppThemeExtension::current().accentColor.name(), tr_("privacy_policy").toHtmlEscaped()));
}

void PrivacyRow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

QString privacyPolicyText()
{
    // The compiler joins the adjacent literals, so a break in the source inside a sentence adds
    // nothing to the text. Only "\n" starts a new line, and "\n\n" leaves a blank line between
    // sections.
    return QStringLiteral(
        "一、引言\n"
        "Corvane "
        "深知个人信息对您的重要性。本应用尊重并保护所有用户的隐私。本政策说明本应用如何收集、使用、存储和保护"
        "您的个人信息，请在使用前仔细阅读。\n\n"
        "二、我们收集的信息\n"
        "1. 注册信息：您的手机号码，用于创建账号、验证身份和提供服务；手机型号，用于保证兼容性和性能。\n"
        "2. 设备监测数据：您所连接设备的运行数据和状态。\n"
        "3. 使用数据：应用日志和操作记录。\n\n"
        "三、信息的使用目的\n"
        "提供远程设备监测服务；账号管理和身份验证；改进性能和用户体验；提供客户支持；保障服务安全、防范欺诈。"
        "\n\n"
        "四、信息的存储与保护\n"
        "我们采取合理的安全措施，防止信息泄露、篡改和丢失；信息存储在安全的服务器上，仅授权人员可以访问；除法"
        "律要求或服务需要外，不会长期保存。\n\n"
        "五、信息的共享\n"
        "我们绝不向第三方出售您的个人信息。仅在获得您明确同意、法律法规要求或为保护本应用及用户权益时才会披露"
        "。\n\n"
        "六、您的权利\n"
        "您有权查看、更正或删除您的个人信息；有权注销账号；有权撤回对本政策的同意；有权就隐私问题进行投诉或咨"
        "询。\n\n"
        "七、未成年人保护\n"
        "本应用不面向未成年人提供服务。如发现收集了未成年人的信息，我们将立即删除。\n\n"
        "八、政策的变更\n"
        "本政策可能会适时更新，新版本将在本应用内发布，请您定期查看。");
}

void showPrivacyPolicyDialog(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    // The dialog outlives this function, so it has to be on the heap; closing it by any route
    // deletes it and its children.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("privacyPolicyDialog"));
    dialog->setWindowTitle(tr_("privacy_policy"));
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(tr_("privacy_policy"), dialog);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    column->addWidget(title);
    auto* scroll = new QScrollArea(dialog);
    // The label takes the viewport's width, so its text wraps there and only the height needs
    // scrolling.
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(400);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* text = new QLabel(privacyPolicyText(), scroll);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 13px;"));
    scroll->setWidget(text);
    column->addWidget(scroll);
    auto* ok = linkButton(tr_("confirm"), 14, false, dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(ok, 0, Qt::AlignRight);
    dialog->resize(420, 480);
    // open() shows the dialog window-modal and returns at once, without a nested event loop, so
    // nothing after the call may rely on the user having closed it.
    dialog->open();
}

BackToLoginLink::BackToLoginLink(const QString& leadKey, QWidget* parent)
    : QWidget(parent)
    , m_leadKey(leadKey)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // This stretch and the equal one at the end share the spare width, which centres the lead and
    // the button as a pair.
    row->addStretch(1);
    m_lead = new QLabel(this);
    m_lead->setStyleSheet(
        QStringLiteral("color: %1; font-size: 15px;").arg(cssColor(AppThemeExtension::current().textColor)));
    // A lead wider than the form's share of a phone's width (the English
    // line at 15 beside its bold link) wraps, so that the form keeps its
    // margins at both sides.
    m_lead->setWordWrap(true);
    m_lead->setAlignment(Qt::AlignCenter);
    row->addWidget(m_lead, 0, Qt::AlignVCenter);
    // Created empty; retranslate() at the end of the constructor gives it its label.
    m_button = linkButton(QString(), 15, true, this);
    m_button->setObjectName(QStringLiteral("backToLogin"));
    connect(m_button, &QPushButton::clicked, this, &BackToLoginLink::clicked);
    row->addWidget(m_button);
    row->addStretch(1);
    retranslate();
}

void BackToLoginLink::retranslate()
{
    // The lead's key comes from the form that builds the row, while the button's key is the same
    // for all forms.
    m_lead->setText(tr_(m_leadKey));
    m_button->setText(tr_("back_to_login"));
}

void BackToLoginLink::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

}
