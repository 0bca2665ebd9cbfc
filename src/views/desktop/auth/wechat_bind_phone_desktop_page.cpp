#include "views/desktop/auth/wechat_bind_phone_desktop_page.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/wechat_bind_page_model.h"
#include "platform/screen_util.h"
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

#include <cmath>

using namespace AccountForm;

namespace
{

const QColor kWechatGreen = QColor::fromRgba(0xFF07C160);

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
    WechatBindPageModel::setCountdownTick(ms);
}

WechatBindPhoneDesktopPage::Measures WechatBindPhoneDesktopPage::desktopMeasures()
{
    return {};
}

WechatBindPhoneDesktopPage::Measures WechatBindPhoneDesktopPage::phoneMeasures()
{
    const auto w = [](double v) { return int(std::lround(ScreenUtil::w(v))); };
    const auto h = [](double v) { return int(std::lround(ScreenUtil::h(v))); };
    const auto sp = [](double v) { return int(std::lround(ScreenUtil::sp(v))); };
    return { .phone = true,
        .side = w(20),
        .top = h(20),
        .cardPadding = w(16),
        .avatar = w(60),
        .noAddressAvatar = w(50),
        .noAddressIcon = w(25),
        .failedAvatar = w(60),
        .failedIcon = w(30),
        .nameGap = h(10),
        .nameSize = sp(14),
        .namePlaceholderSize = sp(12),
        .afterCard = h(20),
        .subtitleSize = sp(14),
        .afterSubtitle = h(20),
        .fieldHeight = h(48),
        .selectorWidth = w(80),
        .selectorPadding = w(8),
        .selectorGap = w(8),
        .afterPhone = h(15),
        .codeButtonSize = sp(12),
        .afterCode = h(30),
        .bindHeight = h(48),
        .bottom = h(20) };
}

WechatBindPhoneDesktopPage::WechatBindPhoneDesktopPage(
    AuthController* auth, DeviceController* devices, QWidget* parent)
    : WechatBindPhoneDesktopPage(auth, devices, desktopMeasures(), parent)
{
}

WechatBindPhonePage::WechatBindPhonePage(AuthController* auth, DeviceController* devices, QWidget* parent)
    : WechatBindPhoneDesktopPage(auth, devices, phoneMeasures(), parent)
{
}

WechatBindPhoneDesktopPage::WechatBindPhoneDesktopPage(
    AuthController* auth, DeviceController* devices, const Measures& m, QWidget* parent)
    : AccountBarPage(tr_("wechat_bind_phone_title"), m.phone ? Body::Phone : Body::Column, parent)
    , m_measures(m)
    , m_auth(auth)
    , m_model(new WechatBindPageModel(auth, devices, this))
{
    // The bar's arrow then goes back to the sign-in page.
    connect(appBar(), &PageAppBar::backRequested, m_model, &WechatBindPageModel::leave);
    QVBoxLayout* col = this->column();
    if (m.phone)
        col->setContentsMargins(m.side, m.top, m.side, m.bottom);

    addWechatCard(col);
    addSubtitle(col);
    addPhoneRow(col);
    addCodeField(col);
    addBindButton(col);
    followModelAndAuth();
    retranslate();
    refreshWechatInfo();
}

void WechatBindPhoneDesktopPage::addWechatCard(QVBoxLayout* col)
{
    const Measures& m = m_measures;
    QWidget* column = body();
    auto* card = new QWidget(column);
    card->setObjectName(QStringLiteral("wechatCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#wechatCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(cssColor(withAlpha(kWechatGreen, 0.1)), cssColor(withAlpha(kWechatGreen, 0.3))));
    auto* cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(m.cardPadding, m.cardPadding, m.cardPadding, m.cardPadding);
    cardCol->setSpacing(m.nameGap);
    m_avatar = new QLabel(card);
    m_avatar->setObjectName(QStringLiteral("wechatAvatar"));
    m_avatar->setFixedSize(m.avatar, m.avatar);
    cardCol->addWidget(m_avatar, 0, Qt::AlignHCenter);
    m_nickname = new QLabel(card);
    m_nickname->setObjectName(QStringLiteral("wechatNickname"));
    m_nickname->setAlignment(Qt::AlignHCenter);
    cardCol->addWidget(m_nickname, 0, Qt::AlignHCenter);
    col->addWidget(card);
    col->addSpacing(m.afterCard);
}

void WechatBindPhoneDesktopPage::addSubtitle(QVBoxLayout* col)
{
    const Measures& m = m_measures;
    QWidget* column = body();
    m_subtitle = new QLabel(column);
    m_subtitle->setWordWrap(true);
    m_subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                  .arg(cssColor(withAlpha(AppThemeExtension::current().textColor, 0.7)))
                                  .arg(m.subtitleSize));
    col->addWidget(m_subtitle);
    col->addSpacing(m.afterSubtitle);
}

void WechatBindPhoneDesktopPage::addPhoneRow(QVBoxLayout* col)
{
    const Measures& m = m_measures;
    QWidget* column = body();
    auto* phoneRow = new QHBoxLayout();
    phoneRow->setSpacing(m.selectorGap);
    m_country = new CountrySelector({ .size = QSize(m.selectorWidth, m.fieldHeight),
                                        .radius = 10,
                                        .leftPadding = m.selectorPadding,
                                        .maxVisibleItems = 8,
                                        .maxMenuHeight = 300 },
        column);
    phoneRow->addWidget(m_country);
    m_phone = new TextField(TextField::Icon::Phone, QStringLiteral("bind_phone_hint"), column);
    m_phone->setObjectName(QStringLiteral("bindPhoneField"));
    m_phone->setMaxLength(11);
    m_phone->setFixedHeight(m.fieldHeight);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    phoneRow->addWidget(m_phone, 1);
    col->addLayout(phoneRow);
    col->addSpacing(m.afterPhone);
}

void WechatBindPhoneDesktopPage::addCodeField(QVBoxLayout* col)
{
    const Measures& m = m_measures;
    QWidget* column = body();
    m_code = new TextField(TextField::Icon::Sms, QStringLiteral("sms_code_hint"), column);
    m_code->setObjectName(QStringLiteral("bindCodeField"));
    m_code->setMaxLength(6);
    m_code->setFixedHeight(m.fieldHeight);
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
    col->addSpacing(m.afterCode);
}

void WechatBindPhoneDesktopPage::addBindButton(QVBoxLayout* col)
{
    const Measures& m = m_measures;
    QWidget* column = body();
    m_bindButton = new BusyButton(QStringLiteral("bind_and_login"), kWechatGreen, column);
    m_bindButton->setObjectName(QStringLiteral("bindButton"));
    m_bindButton->setInk(Qt::white);
    m_bindButton->setLabelPixelSize(16);
    m_bindButton->setLabelWeight(QFont::Medium);
    m_bindButton->setFixedHeight(m.bindHeight);
    // The label at 16 and the spinner at 20 on both sets (a button this high
    // would take the get-code button's small ones).
    m_bindButton->setCompact(false);
    connect(m_bindButton, &QPushButton::clicked, this, [this] { _handleBindAndLogin(); });
    col->addWidget(m_bindButton);
    col->addStretch(1);
}

void WechatBindPhoneDesktopPage::followModelAndAuth()
{
    connect(m_model, &WechatBindPageModel::countdownChanged, this,
        &WechatBindPhoneDesktopPage::refreshCodeButton);
    connect(
        m_model, &WechatBindPageModel::sendingChanged, this, &WechatBindPhoneDesktopPage::refreshCodeButton);
    connect(m_model, &WechatBindPageModel::bindingChanged, this, &WechatBindPhoneDesktopPage::showBinding);

    if (m_auth) {
        connect(m_auth, &AuthController::wechatNickNameChanged, this,
            &WechatBindPhoneDesktopPage::refreshWechatInfo);
        connect(m_auth, &AuthController::wechatAvatarUrlChanged, this,
            &WechatBindPhoneDesktopPage::refreshWechatInfo);
    }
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
        m_nickname->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                      .arg(cssColor(withAlpha(theme.textColor, 0.6)))
                                      .arg(m_measures.namePlaceholderSize));
    } else {
        m_nickname->setText(nick);
        m_nickname->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 500;")
                                      .arg(cssColor(theme.textColor))
                                      .arg(m_measures.nameSize));
    }
    m_avatar->setPixmap(placeholderAvatar(m_measures.noAddressAvatar, m_measures.noAddressIcon));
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
        if (request != m_avatarRequest)
            return;
        QPixmap pm;
        if (reply->error() == QNetworkReply::NoError && pm.loadFromData(reply->readAll())) {
            m_avatar->setPixmap(circular(pm, m_measures.avatar));
            m_avatar->setProperty("placeholder", false);
        } else {
            m_avatar->setPixmap(placeholderAvatar(m_measures.failedAvatar, m_measures.failedIcon));
        }
    });
}

void WechatBindPhoneDesktopPage::refreshCodeButton()
{
    const bool enabled = m_model->codeButtonEnabled();
    m_codeButton->setEnabled(enabled);
    m_codeButton->setText(m_model->codeButtonText());
    m_codeButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; font-size: %1px; color: %2; }")
            .arg(QString::number(m_measures.codeButtonSize),
                enabled ? cssColor(AppThemeExtension::current().accentColor) : QStringLiteral("grey")));
}

void WechatBindPhoneDesktopPage::showBinding(bool binding)
{
    m_bindButton->setBusy(binding);
    m_bindButton->setEnabled(!binding);
}

int WechatBindPhoneDesktopPage::countdown() const
{
    return m_model->countdown();
}

bool WechatBindPhoneDesktopPage::isBinding() const
{
    return m_model->isBinding();
}

bool WechatBindPhoneDesktopPage::isSending() const
{
    return m_model->isSending();
}

QString WechatBindPhoneDesktopPage::_getFullPhoneNumber() const
{
    return WechatBindPageModel::fullPhoneNumber(m_country->selectedKey(), m_phone->text());
}

void WechatBindPhoneDesktopPage::_startCountdown()
{
    m_model->startCountdown();
}

QCoro::Task<void> WechatBindPhoneDesktopPage::_handleGetSmsCode()
{
    co_await m_model->requestCode(m_country->selectedKey(), m_phone->text());
}

QCoro::Task<void> WechatBindPhoneDesktopPage::_handleBindAndLogin()
{
    co_await m_model->bindAndSignIn(m_country->selectedKey(), m_phone->text(), m_code->text());
}
