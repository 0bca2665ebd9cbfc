#include "widgets/limits/limit_notify_blocks.h"

#include "controllers/limits/limit_controller.h"
#include "platform/host_settings.h"
#include "platform/router.h"
#include "platform/shown_text.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/learn_more_button.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/network_image_cache.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Style = LimitPageStyle;

namespace
{

// An e-mail address has at most 254 characters and a phone number far fewer;
// a nickname shows on one line.
constexpr qsizetype kShownTargetLength = 256;
struct LimitMethodLook {
    const char* objectName;
    const char* titleKey;
    const char* hintKey;
    LimitBadge::Symbol symbol;
    quint32 argb;
};

const LimitMethodLook& lookOfLimitMethod(LimitTargetBlock::Kind kind)
{
    static const LimitMethodLook looks[] = {
        { "limitEmailBlock", "send_email", "please_select_email", LimitBadge::Symbol::Email, 0xFF4CAF50 },
        { "limitPhoneBlock", "phone_notification", "please_select_phone", LimitBadge::Symbol::Phone,
            0xFFFFC107 },
        { "limitSmsBlock", "sms_notification", "please_select_phone", LimitBadge::Symbol::Sms, 0xFFBBAE00 },
    };
    return looks[int(kind)];
}

// The method's badge: its colour while on, grey on a faint circle while off.
void colourLimitMethodBadge(LimitBadge* badge, bool on, quint32 argb)
{
    const QColor colour = QColor::fromRgba(argb);
    if (on)
        badge->setColors(Style::withAlpha(colour, 0.2), colour);
    else
        badge->setColors(
            Style::withAlpha(AppThemeExtension::current().textColor, 0.1), QColor::fromRgba(Style::kGrey));
}

// Badge, bold title and switch.
QHBoxLayout* limitMethodHeader(LimitBadge* badge, const QString& title, ToggleSwitch* toggle, QWidget* parent)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(badge);
    header->addWidget(Style::title(title, parent));
    header->addStretch(1);
    header->addWidget(toggle);
    return header;
}
}

LimitTargetBlock::LimitTargetBlock(std::shared_ptr<LimitController> controller, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_kind(kind)
{
    const LimitMethodLook& look = lookOfLimitMethod(kind);
    setObjectName(QString::fromLatin1(look.objectName));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* cardWidget = Style::card(this);
    outer->addWidget(cardWidget);
    auto* column = new QVBoxLayout(cardWidget);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    m_badge = new LimitBadge(look.symbol, 34, cardWidget);
    m_switch = new ToggleSwitch(cardWidget);
    column->addLayout(limitMethodHeader(m_badge, tr_(look.titleKey), m_switch, cardWidget));
    auto* target = new QHBoxLayout;
    target->setSpacing(6);
    m_selector = new LimitSelect(cardWidget);
    m_selector->setPlaceholderText(tr_(look.hintKey));
    m_selector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_selector->setMinimumContentsLength(6);
    target->addWidget(m_selector, 1);
    m_pencil = new QToolButton(cardWidget);
    m_pencil->setObjectName(QStringLiteral("limitPencil"));
    m_pencil->setText(QStringLiteral("✎"));
    m_pencil->setCursor(Qt::PointingHandCursor);
    m_pencil->setToolTip(tr_("notification_contacts"));
    target->addWidget(m_pencil);
    column->addLayout(target);
    column->addStretch(1);

    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) {
        m_controller->setTargetEnabled(m_kind, on);
        refresh();
    });
    connect(m_selector, &QComboBox::activated, this, [this](int index) { choose(index); });
    connect(m_pencil, &QToolButton::clicked, this, [this] {
        // The contacts reload whatever the contacts page closes with.
        std::weak_ptr<LimitController> weak = m_controller;
        Router::toNamed(QStringLiteral("/notification_contacts"), {}, [weak](const QVariant&) {
            if (auto c = weak.lock())
                c->loadContacts();
        });
    });
}

void LimitTargetBlock::choose(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_controller->chooseTarget(m_kind, m_entries[index]);
    refresh();
}

QStringList LimitTargetBlock::entryTexts() const
{
    QStringList out;
    for (int i = 0; i < m_selector->count(); ++i)
        out << m_selector->itemText(i);
    return out;
}

void LimitTargetBlock::refresh()
{
    const bool on = m_controller->targetEnabled(m_kind);
    {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(on);
    }
    colourLimitMethodBadge(m_badge, on, lookOfLimitMethod(m_kind).argb);

    const std::optional<NotificationContact>& chosen = m_controller->selectedTarget(m_kind);
    m_entries.clear();
    const QList<NotificationContact>& list = m_controller->targetContacts(m_kind);
    const bool offList = chosen && chosen->id == -1
        && std::none_of(
            list.begin(), list.end(), [&](const NotificationContact& c) { return c.value == chosen->value; });
    if (offList)
        m_entries << *chosen;
    m_entries << list;
    int current = -1;
    for (int i = 0; chosen && i < m_entries.size() && current < 0; ++i)
        if (m_entries[i] == *chosen)
            current = i;
    for (int i = 0; chosen && i < m_entries.size() && current < 0; ++i)
        if (m_entries[i].value == chosen->value)
            current = i;
    const QSignalBlocker block(m_selector);
    m_selector->clear();
    for (const NotificationContact& c : m_entries)
        m_selector->addItem(shownText(c.value, kShownTargetLength));
    m_selector->setCurrentIndex(current);
    m_selector->setEnabled(!m_entries.isEmpty());
}

void LimitWechatBlock::setPlainGreyUnbound(bool on)
{
    m_plainGreyUnbound = on;
    refresh();
}

LimitWechatBlock::LimitWechatBlock(LimitController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("limitWechatBlock"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* cardWidget = Style::card(this);
    outer->addWidget(cardWidget);
    auto* column = new QVBoxLayout(cardWidget);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    m_badge = new LimitBadge(LimitBadge::Symbol::Wechat, 34, cardWidget);
    m_switch = new ToggleSwitch(cardWidget);
    column->addLayout(limitMethodHeader(m_badge, tr_("wechat_push"), m_switch, cardWidget));

    m_bindingRow = new QPushButton(cardWidget);
    m_bindingRow->setObjectName(QStringLiteral("limitWechatBinding"));
    m_bindingRow->setFlat(true);
    m_bindingRow->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; }"));
    m_bindingRow->setMinimumHeight(34);
    auto* row = new QHBoxLayout(m_bindingRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_avatarIcon = new LimitBadge(LimitBadge::Symbol::Person, 28, m_bindingRow);
    m_avatarImage = new QLabel(m_bindingRow);
    m_avatarImage->setFixedSize(28, 28);
    m_name = new QLabel(m_bindingRow);
    m_name->setObjectName(QStringLiteral("limitText"));
    m_name->setMinimumWidth(10);
    for (QWidget* w : std::initializer_list<QWidget*> { m_avatarIcon, m_avatarImage, m_name })
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_avatarIcon);
    row->addWidget(m_avatarImage);
    row->addWidget(m_name, 1);
    column->addWidget(m_bindingRow);
    column->addStretch(1);

    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) { onWechatSwitch(on); });
    connect(m_bindingRow, &QPushButton::clicked, this, [this] {
        if (!m_bound)
            openWechatWiki();
    });
}

QString LimitWechatBlock::avatarSource() const
{
    if (!m_bound)
        return QStringLiteral("help");
    return m_avatarImage->isHidden() ? QStringLiteral("person") : QStringLiteral("network");
}

void LimitWechatBlock::onWechatSwitch(bool on)
{
    m_controller.setWechatPushEnable(on);
    refresh();
}

void LimitWechatBlock::openWechatWiki()
{
    LearnMoreButton::openAddress(HostSettings::wechatHelpUrl());
}

void LimitWechatBlock::refresh()
{
    m_bound = m_controller.isWechatBound();
    {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(m_controller.wechatPushEnable());
    }
    colourLimitMethodBadge(m_badge, m_controller.wechatPushEnable(), 0xFF4CAF50);
    const QString url = m_controller.wechatAvatarUrl();
    if (url != m_avatarUrl) {
        m_avatarUrl = url;
        m_avatarImage->clear();
        m_avatarImage->hide();
        if (!url.isEmpty())
            loadAvatar(url);
    }
    const bool image = m_bound && !m_avatarImage->pixmap().isNull();
    m_avatarImage->setVisible(image);
    m_avatarIcon->setVisible(!image);
    m_avatarIcon->setSymbol(m_bound ? LimitBadge::Symbol::Person : LimitBadge::Symbol::Help);
    m_avatarIcon->setColors(
        Style::withAlpha(AppThemeExtension::current().textColor, 0.1), QColor::fromRgba(Style::kGrey));
    if (m_bound) {
        m_name->setObjectName(QStringLiteral("limitText"));
        m_name->setText(shownText(m_controller.wechatName(), kShownTargetLength));
    } else {
        m_name->setObjectName(QStringLiteral("limitPale"));
        m_name->setText(tr_("wechat_not_bound"));
    }
    // "Not bound" is grey, a darker one unless the family asks for the plain.
    m_name->setProperty("tone",
        m_bound                  ? QString()
            : m_plainGreyUnbound ? QStringLiteral("grey")
                                 : QStringLiteral("darkGrey"));
    m_name->style()->unpolish(m_name);
    m_name->style()->polish(m_name);
    m_bindingRow->setCursor(m_bound ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

QCoro::Task<void> LimitWechatBlock::loadAvatar(QString url)
{
    QPointer<LimitWechatBlock> self(this);
    const QImage picture = co_await NetworkImageCache::instance().load(url);
    // A picture for an address no longer shown, or for a closed page, is dropped.
    if (!self || url != m_avatarUrl || picture.isNull())
        co_return;
    m_avatarImage->setPixmap(
        QPixmap::fromImage(NetworkImageCache::circular(picture, 14, devicePixelRatioF())));
    refresh();
    emit avatarShown();
}
