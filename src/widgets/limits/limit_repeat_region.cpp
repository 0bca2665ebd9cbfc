#include "widgets/limits/limit_repeat_region.h"

#include "controllers/limits/limit_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/limits/limit_badge.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Style = LimitPageStyle;

const QList<int>& LimitRepeatRegion::repeatMinutes()
{
    static const QList<int> minutes = { 10, 30, 60, 360, 720 };
    return minutes;
}

LimitRepeatRegion::LimitRepeatRegion(LimitController& controller, QWidget* parent)
    : LimitRepeatRegion(controller, Layout::Desktop, parent)
{
}

LimitRepeatRegion::LimitRepeatRegion(LimitController& controller, Layout layout, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_layout(layout)
{
    setObjectName(QStringLiteral("limitRepeatRegion"));
    if (m_layout == Layout::PhoneSplit) {
        // Each notice a card of its own, side by side; the repeat card goes
        // where the page puts it.
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        m_repeatCard = buildRepeatCard(this);
        for (bool online : { true, false }) {
            auto* card = Style::card(this);
            auto* cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(12, 8, 12, 8);
            cardColumn->addWidget(buildNoticeRow(online, card));
            line->addWidget(card, 1);
        }
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_repeatCard = buildRepeatCard(this);
    column->addWidget(m_repeatCard);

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

QWidget* LimitRepeatRegion::buildRepeatCard(QWidget* parent)
{
    const bool phone = m_layout != Layout::Desktop;
    auto* repeatCard = Style::card(parent);
    auto* repeatColumn = new QVBoxLayout(repeatCard);
    repeatColumn->setContentsMargins(16, 12, 16, 14);
    repeatColumn->setSpacing(10);
    auto* header = new QHBoxLayout;
    // In the tabs' header the card is a narrow column: a smaller badge and title.
    const bool narrow = m_layout == Layout::PhoneSplit;
    auto* badge = new LimitBadge(LimitBadge::Symbol::Repeat, narrow ? 24 : 30, repeatCard);
    badge->setColors(Style::withAlpha(QColor::fromRgba(Style::kBlue), 0.2), QColor::fromRgba(Style::kBlue));
    header->addWidget(badge);
    if (m_layout == Layout::PhoneSplit) {
        // The title at the line's far end, on one line, cut with "…" when short of room.
        header->setSpacing(4);
        auto* title = new ElidedLabel(repeatCard);
        title->setObjectName(QStringLiteral("limitTitle"));
        QFont f = title->font();
        f.setPixelSize(13);
        f.setBold(true);
        title->setFont(f);
        title->setFullText(tr_("min_repeat_trigger_time"));
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header->addWidget(title, 100);
    } else if (phone) {
        // The title at the line's far end, at 13 so the Chinese title's eight
        // characters stand on one line of the half-width card, never one alone.
        QLabel* title = Style::title(tr_("min_repeat_trigger_time"), repeatCard, 13);
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header->addStretch(1);
        header->addWidget(title, 100);
    } else {
        header->addWidget(Style::title(tr_("min_repeat_trigger_time"), repeatCard));
        header->addStretch(1);
    }
    repeatColumn->addLayout(header);
    m_repeat = new LimitSelect(repeatCard);
    // The phone's box and its open list lie on the page's own colour.
    if (phone)
        m_repeat->setProperty("tone", QStringLiteral("page"));
    m_repeat->setPlaceholderText(tr_("please_select"));
    const char* labels[] = { "minutes_10", "minutes_30", "hour_1", "hours_6", "hours_12" };
    for (int i = 0; i < repeatMinutes().size(); ++i)
        m_repeat->addItem(tr_(labels[i]), repeatMinutes()[i]);
    connect(m_repeat, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_controller.setExceedFreq(m_repeat->itemData(index).toInt());
    });
    repeatColumn->addWidget(m_repeat);
    return repeatCard;
}

QWidget* LimitRepeatRegion::buildNoticeRow(bool online, QWidget* parent)
{
    // A notice card of its own holds one line, the switch at its end; in the
    // phone's shared card the switch stands under the label.
    const bool phone = m_layout == Layout::Phone;
    auto* w = new QWidget(parent);
    auto* column = new QVBoxLayout(w);
    // The phone's shared card holds both rows within the gear card's 260.
    const int pad = phone ? 2 : 6;
    column->setContentsMargins(0, pad, 0, pad);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    auto* badge = new LimitBadge(online ? LimitBadge::Symbol::Online : LimitBadge::Symbol::Offline, 32, w);
    row->addWidget(badge);
    if (phone)
        row->addStretch(1);
    row->addWidget(Style::title(tr_(online ? "device_online" : "device_offline"), w));
    if (!phone)
        row->addStretch(1);
    auto* toggle = new ToggleSwitch(w);
    toggle->setObjectName(
        online ? QStringLiteral("limitOnlineSwitch") : QStringLiteral("limitOfflineSwitch"));
    if (m_layout != Layout::Desktop)
        toggle->setFixedSize(34, 19); // smaller than its usual size
    if (phone)
        column->addWidget(toggle, 0, Qt::AlignHCenter);
    else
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
