#include "widgets/limits/limit_repeat_region.h"

#include "controllers/limits/limit_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Style = LimitPageStyle;

const QList<int>& LimitRepeatRegion::repeatMinutes()
{
    static const QList<int> minutes = { 10, 30, 60, 360, 720 };
    return minutes;
}

LimitRepeatRegion::LimitRepeatRegion(LimitController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("limitRepeatRegion"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* repeatCard = Style::card(this);
    auto* repeatColumn = new QVBoxLayout(repeatCard);
    repeatColumn->setContentsMargins(16, 12, 16, 14);
    repeatColumn->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* badge = new LimitBadge(LimitBadge::Symbol::Repeat, 30, repeatCard);
    badge->setColors(Style::withAlpha(QColor::fromRgba(Style::kBlue), 0.2), QColor::fromRgba(Style::kBlue));
    header->addWidget(badge);
    header->addWidget(Style::title(tr_("min_repeat_trigger_time"), repeatCard));
    header->addStretch(1);
    repeatColumn->addLayout(header);
    m_repeat = new LimitSelect(repeatCard);
    m_repeat->setPlaceholderText(tr_("please_select"));
    const char* labels[] = { "minutes_10", "minutes_30", "hour_1", "hours_6", "hours_12" };
    for (int i = 0; i < repeatMinutes().size(); ++i)
        m_repeat->addItem(tr_(labels[i]), repeatMinutes()[i]);
    connect(m_repeat, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_controller.setExceedFreq(m_repeat->itemData(index).toInt());
    });
    repeatColumn->addWidget(m_repeat);
    column->addWidget(repeatCard);

    auto* noticeCard = Style::card(this);
    auto* noticeColumn = new QVBoxLayout(noticeCard);
    noticeColumn->setContentsMargins(16, 8, 16, 8);
    noticeColumn->addStretch(1);
    noticeColumn->addWidget(buildNoticeRow(true, noticeCard));
    noticeColumn->addWidget(Style::divider(noticeCard));
    noticeColumn->addWidget(buildNoticeRow(false, noticeCard));
    noticeColumn->addStretch(1);
    column->addWidget(noticeCard, 1);
}

QWidget* LimitRepeatRegion::buildNoticeRow(bool online, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 6, 0, 6);
    auto* badge = new LimitBadge(online ? LimitBadge::Symbol::Online : LimitBadge::Symbol::Offline, 32, w);
    row->addWidget(badge);
    row->addWidget(Style::title(tr_(online ? "device_online" : "device_offline"), w));
    row->addStretch(1);
    auto* toggle = new ToggleSwitch(w);
    toggle->setObjectName(
        online ? QStringLiteral("limitOnlineSwitch") : QStringLiteral("limitOfflineSwitch"));
    row->addWidget(toggle);
    connect(toggle, &ToggleSwitch::toggled, this, [this, online](bool on) {
        if (online)
            m_controller.setOnlineAlertEnable(on);
        else
            m_controller.setOfflineAlertEnable(on);
        refresh();
    });
    (online ? m_online : m_offline) = toggle;
    (online ? m_onlineBadge : m_offlineBadge) = badge;
    return w;
}

void LimitRepeatRegion::refresh()
{
    const int at = int(repeatMinutes().indexOf(int(m_controller.exceedFreq())));
    {
        const QSignalBlocker block(m_repeat);
        m_repeat->setCurrentIndex(at);
    }
    const AppThemeExtension& ext = AppThemeExtension::current();
    const struct {
        ToggleSwitch* toggle;
        LimitBadge* badge;
        bool on;
    } rows[] = { { m_online, m_onlineBadge, m_controller.onlineAlertEnable() },
        { m_offline, m_offlineBadge, m_controller.offlineAlertEnable() } };
    for (const auto& r : rows) {
        const QSignalBlocker block(r.toggle);
        r.toggle->setChecked(r.on);
        if (r.on)
            r.badge->setColors(
                Style::withAlpha(QColor::fromRgba(0xFF16F1CC), 0.2), QColor::fromRgba(0xFF0075A3));
        else
            r.badge->setColors(Style::withAlpha(ext.textColor, 0.1), QColor::fromRgba(Style::kGrey));
    }
}
