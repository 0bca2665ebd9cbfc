#include "views/desktop/auth/wechat_bind_phone_desktop_page.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/sms_code_controller.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/page_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace AccountForm;

namespace
{

const QColor kWechatGreen = QColor::fromRgba(0xFF07C160);
int g_countdownTickMs = 1000;

QColor withAlpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}

// The green rounded square with a white speech-bubble mark that stands in for
// a missing avatar.
QPixmap placeholderAvatar(int size, int iconSize)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kWechatGreen);
    p.drawEllipse(QRectF(0, 0, size, size));
    p.setBrush(Qt::white);
    const qreal o = (size - iconSize) / 2.0;
    p.drawEllipse(QRectF(o, o + iconSize * 0.1, iconSize * 0.65, iconSize * 0.55));
    p.drawEllipse(QRectF(o + iconSize * 0.35, o + iconSize * 0.4, iconSize * 0.65, iconSize * 0.5));
    return pm;
}

QPixmap circular(const QPixmap& source, int size)
{
    QPixmap scaled = source.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, size, size));
    p.setClipPath(clip);
    p.drawPixmap((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return pm;
}

}

void WechatBindPhoneDesktopPage::setCountdownTick(int ms)
{
    g_countdownTickMs = ms;
}

WechatBindPhoneDesktopPage::WechatBindPhoneDesktopPage(QWidget* parent)
    : AccountBarPage(tr_("wechat_bind_phone_title"), Body::Column, parent)
{
    m_auth = Registry::instance().find<AuthController>();
    const auto& theme = AppThemeExtension::current();
    // The bar's arrow then goes back to the sign-in page.
    connect(appBar(), &PageAppBar::backRequested, this, [this] {
        if (m_auth)
            m_auth->resetWechatLoginState();
    });
    QWidget* column = body();
    QVBoxLayout* col = this->column();

    auto* card = new QWidget(column);
    card->setObjectName(QStringLiteral("wechatCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#wechatCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(cssColor(withAlpha(kWechatGreen, 0.1)), cssColor(withAlpha(kWechatGreen, 0.3))));
    auto* cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(24, 24, 24, 24);
    cardCol->setSpacing(12);
    m_avatar = new QLabel(card);
    m_avatar->setObjectName(QStringLiteral("wechatAvatar"));
    m_avatar->setFixedSize(80, 80);
    cardCol->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_nickname = new QLabel(card);
    m_nickname->setObjectName(QStringLiteral("wechatNickname"));
    m_nickname->setAlignment(Qt::AlignHCenter);
    cardCol->addWidget(m_nickname, 0, Qt::AlignHCenter);
    col->addWidget(card);
    col->addSpacing(32);

    m_subtitle = new QLabel(column);
    m_subtitle->setWordWrap(true);
    m_subtitle->setStyleSheet(
        QStringLiteral("color: %1; font-size: 20px;").arg(cssColor(withAlpha(theme.textColor, 0.7))));
    col->addWidget(m_subtitle);
    col->addSpacing(24);

    auto* phoneRow = new QHBoxLayout();
    phoneRow->setSpacing(10);
    m_country = new CountrySelector({ .size = QSize(110, 56),
                                        .radius = 10,
                                        .leftPadding = 5,
                                        .maxVisibleItems = 8,
                                        .maxMenuHeight = 300 },
        column);
    phoneRow->addWidget(m_country);
    m_phone = new TextField(TextField::Icon::Phone, QStringLiteral("bind_phone_hint"), column);
    m_phone->setObjectName(QStringLiteral("bindPhoneField"));
    m_phone->setMaxLength(11);
    m_phone->setFixedHeight(56);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phoneRow->addWidget(m_phone, 1);
    col->addLayout(phoneRow);
    col->addSpacing(16);

    m_code = new TextField(TextField::Icon::Shield, QStringLiteral("sms_code_hint"), column);
    m_code->setObjectName(QStringLiteral("bindCodeField"));
    m_code->setMaxLength(6);
    m_code->setFixedHeight(56);
    m_code->setInputMethodHints(Qt::ImhDigitsOnly);
    m_code->setTextMargins(0, 0, 110, 0);
    m_codeButton = new QPushButton(m_code);
    m_codeButton->setObjectName(QStringLiteral("bindCodeButton"));
    m_codeButton->setFlat(true);
    m_codeButton->setCursor(Qt::PointingHandCursor);
    auto* codeLayout = new QHBoxLayout(m_code);
    codeLayout->setContentsMargins(0, 0, 8, 0);
    codeLayout->addStretch(1);
    codeLayout->addWidget(m_codeButton);
    connect(m_codeButton, &QPushButton::clicked, this, [this] { _handleGetSmsCode(); });
    col->addWidget(m_code);
    col->addSpacing(32);

    m_bindButton = new BusyButton(QStringLiteral("bind_and_login"), kWechatGreen, column);
    m_bindButton->setObjectName(QStringLiteral("bindButton"));
    m_bindButton->setFixedHeight(50);
    connect(m_bindButton, &QPushButton::clicked, this, [this] { _handleBindAndLogin(); });
    col->addWidget(m_bindButton);
    col->addStretch(1);

    m_countdownTimer = new QTimer(this);
    connect(m_countdownTimer, &QTimer::timeout, this, [this] {
        m_countdown = qMax(0, m_countdown - 1);
        if (m_countdown == 0)
            m_countdownTimer->stop();
        refreshCodeButton();
    });

    if (m_auth) {
        connect(m_auth, &AuthController::wechatNickNameChanged, this,
            &WechatBindPhoneDesktopPage::refreshWechatInfo);
        connect(m_auth, &AuthController::wechatAvatarUrlChanged, this,
            &WechatBindPhoneDesktopPage::refreshWechatInfo);
    }
    retranslate();
    refreshWechatInfo();
}

WechatBindPhoneDesktopPage::~WechatBindPhoneDesktopPage() = default;

void WechatBindPhoneDesktopPage::retranslate()
{
    appBar()->setTitle(tr_("wechat_bind_phone_title"));
    m_subtitle->setText(tr_("wechat_bind_phone_subtitle"));
    refreshCodeButton();
    refreshWechatInfo();
}

void WechatBindPhoneDesktopPage::refreshWechatInfo()
{
    const auto& theme = AppThemeExtension::current();
    const QString nick = m_auth ? m_auth->wechatNickName() : QString();
    if (nick.isEmpty()) {
        m_nickname->setText(tr_("wechat_nickname"));
        m_nickname->setStyleSheet(
            QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(withAlpha(theme.textColor, 0.6))));
    } else {
        m_nickname->setText(nick);
        m_nickname->setStyleSheet(
            QStringLiteral("color: %1; font-size: 16px; font-weight: 500;").arg(cssColor(theme.textColor)));
    }
    m_avatar->setPixmap(placeholderAvatar(80, 40));
    m_avatar->setProperty("placeholder", true);
    const QUrl url(m_auth ? m_auth->wechatAvatarUrl() : QString());
    const quint64 request = ++m_avatarRequest;
    if (url.isEmpty() || !(url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        return; // no address, or one that is not a web address: the placeholder stays
    auto* http = findChild<QNetworkAccessManager*>();
    if (!http)
        http = new QNetworkAccessManager(this);
    QNetworkRequest req(url);
    req.setTransferTimeout(10000);
    QNetworkReply* reply = http->get(req);
    connect(reply, &QNetworkReply::finished, this, [this, reply, request] {
        reply->deleteLater();
        if (request != m_avatarRequest || reply->error() != QNetworkReply::NoError)
            return;
        QPixmap pm;
        if (pm.loadFromData(reply->readAll())) {
            m_avatar->setPixmap(circular(pm, 80));
            m_avatar->setProperty("placeholder", false);
        }
    });
}

void WechatBindPhoneDesktopPage::refreshCodeButton()
{
    const bool enabled = !m_sending && m_countdown <= 0;
    m_codeButton->setEnabled(enabled);
    m_codeButton->setText(m_countdown > 0 ? tr_("resend_sms_code") + QStringLiteral("(")
                + QString::number(m_countdown) + QStringLiteral("s)")
                                          : tr_("get_sms_code"));
    m_codeButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; font-size: 13px; color: %1; }")
            .arg(enabled ? cssColor(AppThemeExtension::current().accentColor) : QStringLiteral("grey")));
}

void WechatBindPhoneDesktopPage::setBinding(bool binding)
{
    m_binding = binding;
    m_bindButton->setBusy(binding);
    m_bindButton->setEnabled(!binding);
}

void WechatBindPhoneDesktopPage::setSending(bool sending)
{
    m_sending = sending;
    refreshCodeButton();
}

QString WechatBindPhoneDesktopPage::_getFullPhoneNumber() const
{
    return PasswordFormController::dialDigits(m_country->selectedKey()) + m_phone->text().trimmed();
}

void WechatBindPhoneDesktopPage::_startCountdown()
{
    m_countdown = SmsCodeController::kCountdownStart;
    m_countdownTimer->start(g_countdownTickMs);
    refreshCodeButton();
}

QCoro::Task<void> WechatBindPhoneDesktopPage::_handleGetSmsCode()
{
    if (m_phone->text().trimmed().isEmpty()) {
        ToastUtil::showWarning(tr_("phone_empty"));
        co_return;
    }
    if (!m_auth) {
        ToastUtil::showError(tr_("bind_failed"));
        co_return;
    }
    QPointer<WechatBindPhoneDesktopPage> self(this);
    QPointer<AuthController> auth = m_auth;
    setSending(true);
    const bool sent = co_await auth->sendWechatBindSms(_getFullPhoneNumber());
    if (!self)
        co_return;
    if (sent) {
        ToastUtil::showSuccess(tr_("sms_sent"));
        _startCountdown();
    } else {
        const QString error = auth ? auth->wechatErrorMessage() : QString();
        ToastUtil::showError(error.isEmpty() ? tr_("bind_failed") : error);
    }
    setSending(false);
}

QCoro::Task<void> WechatBindPhoneDesktopPage::_handleBindAndLogin()
{
    QString phone = _getFullPhoneNumber();
    const QString code = m_code->text().trimmed();
    if (m_phone->text().trimmed().isEmpty()) {
        ToastUtil::showWarning(tr_("phone_empty"));
        co_return;
    }
    if (code.size() != 6) {
        ToastUtil::showWarning(tr_("verification_code_length_error"));
        co_return;
    }
    if (!m_auth) {
        ToastUtil::showError(tr_("bind_failed"));
        co_return;
    }
    QPointer<WechatBindPhoneDesktopPage> self(this);
    setBinding(true);
    if (phone.startsWith(QLatin1String("86")))
        phone.remove(0, 2); // the account form: a +86 number goes without its country digits
    const QVariantMap result = co_await m_auth->verifyWechatBindPhone(phone, code);
    if (!self)
        co_return;
    if (result.value(QStringLiteral("success")).toBool()) {
        const QString message = result.value(QStringLiteral("message")).toString();
        ToastUtil::showSuccess(message.isEmpty() ? tr_("bind_success") : message);
        const QString bound = result.value(QStringLiteral("phoneNumber")).toString();
        // The controller replaces the home cards itself; this catches the case
        // where its refresh step failed before the phone was stored.
        const auto last = StorageService::instance().getLastLoggedInPhone();
        if (!last || *last != bound) {
            if (auto* devices = Registry::instance().find<DeviceController>()) {
                const auto added = co_await devices->addAllDevicesToHomeCards();
                if (!self)
                    co_return;
                if (!added.ok()) {
                    ToastUtil::showError(tr_("bind_failed") + QStringLiteral(": ") + added.error());
                    setBinding(false);
                    co_return;
                }
            }
            co_await StorageService::instance().saveLastLoggedInPhone(bound);
            if (!self)
                co_return;
        }
        setBinding(false);
        Router::offAllNamed(QStringLiteral("/home"));
        co_return;
    }
    const QString message = result.value(QStringLiteral("message")).toString();
    ToastUtil::showError(message.isEmpty() ? tr_("bind_failed") : message);
    setBinding(false);
}
