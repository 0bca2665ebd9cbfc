/*
 * Shows a family's channels as a strip of checkable buttons, each carrying its channel index as
 * its button group id. A click hands that id to the controller, and the controller's change signal
 * comes back through follow(), which checks the matching button and scrolls it into view. The
 * controller therefore holds the choice and the buttons mirror it, also when the channel is
 * changed elsewhere. Labels, widths and colours are settled once, in the constructor.
 */
#include "widgets/cloud_history/history_channel_tabs.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

HistoryChannelTabs::HistoryChannelTabs(CloudHistoryController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("historyChannelTabs"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    const HistoryFamily& family = controller.family();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_strip = new QScrollArea(this);
    m_strip->setObjectName(QStringLiteral("historyChannelTabStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    // The inner widget grows to the strip's width, which the buttons' equal stretches share out,
    // but it does not shrink below their minimum widths.
    m_strip->setWidgetResizable(true);
    // A thin bar under tabs that do not all fit shows that they scroll.
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setProperty("scrollsSideways", true);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QColor handle = ext.textColor;
    handle.setAlphaF(0.3);
    m_strip->setStyleSheet(QStringLiteral(
        "#historyChannelTabStrip, #historyChannelTabStrip > QWidget > QWidget"
        " { background: transparent; }"
        " QScrollBar:horizontal { height: 4px; background: transparent; }"
        " QScrollBar::handle:horizontal { background: %1; border-radius: 2px; min-width: 20px; }"
        " QScrollBar::add-line, QScrollBar::sub-line { width: 0px; }")
                               .arg(cssColor(handle)));
    auto* inner = new QWidget(m_strip);
    auto* buttons = new QHBoxLayout(inner);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ScreenUtil::wPx(2));
    m_tabs = new QButtonGroup(this);
    m_tabs->setExclusive(true);

    // The chosen tab in the card's colour with the accent label; the others
    // on the highlight background, their labels in the text colour at 80 %.
    const QColor off = ext.highlightBackgroundColor;
    const QColor on = ext.cardBackgroundColor;
    QColor offText = ext.textColor;
    offText.setAlphaF(0.8);
    // The first arg() fills %1 to %4 in one go; the two after it each fill the lowest marker left,
    // so the font size must come before the padding.
    const QString style
        = QStringLiteral("QPushButton { background: %1; color: %2; border: none; font-size: %5px;"
                         " padding: 0 %6px; border-top-left-radius: 8px; border-top-right-radius: 8px; }"
                         " QPushButton:checked { background: %3; color: %4; font-weight: 500; }")
              .arg(cssColor(off), cssColor(offText), cssColor(on), cssColor(ext.accentColor))
              .arg(ScreenUtil::spPx(12))
              .arg(ScreenUtil::wPx(8));
    const auto add = [&](int channel, const QString& key) {
        auto* b = new QPushButton(tr_(key), inner);
        b->setObjectName(QStringLiteral("historyChannelTab"));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedHeight(ScreenUtil::hPx(32));
        b->setStyleSheet(style);
        // Measured after the style sheet is set, so that the hint counts its font size and
        // padding.
        b->setMinimumWidth(std::max(ScreenUtil::wPx(60), b->sizeHint().width()));
        m_tabs->addButton(b, channel);
        // Equal widths while they fit; the strip scrolls once they do not.
        buttons->addWidget(b, 1);
    };
    for (int t = 0; t < family.tabCount(); ++t)
        add(t, family.tabs.isEmpty() ? family.values[t].toggleKey : family.tabs[t].labelKey);
    if (family.energyTab)
        add(family.energyTabIndex(), family.energyTab->labelKey);
    m_strip->setWidget(inner);
    // No layout has run yet in the constructor, so the tabs are measured against a design width of
    // 359 units and not the strip's real one. At a scale of 1, five tabs of 60 with 2 of spacing
    // want 310 and fit; six want 372, and the strip gets 4 more pixels of height for its scroll
    // bar.
    int wanted = 0;
    for (QAbstractButton* b : m_tabs->buttons())
        wanted += b->minimumWidth() + buttons->spacing();
    const bool scrolls = wanted > ScreenUtil::wPx(375 - 16);
    m_strip->setFixedHeight(ScreenUtil::hPx(32) + (scrolls ? 4 : 0));
    row->addWidget(m_strip);

    // idClicked comes from a click and not from setChecked(), so follow() does not lead back into
    // switchChannel().
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int id) { m_controller.switchChannel(id); });
    connect(&controller, &CloudHistoryController::selectedChannelChanged, this, &HistoryChannelTabs::follow);
    follow();
}

QAbstractButton* HistoryChannelTabs::tab(int channel) const
{
    return m_tabs->button(channel);
}

void HistoryChannelTabs::follow()
{
    // An id without a button gives null, and the tab checked before then stays checked.
    if (QAbstractButton* b = m_tabs->button(m_controller.selectedChannel())) {
        b->setChecked(true);
        m_strip->ensureWidgetVisible(b, 0, 0);
    }
}
