/*
 * Styles the phone's measuring page and keeps its texts, icons and colours in step with the
 * device, the settings and the theme. applyTheme sets what depends on theme and language, then
 * runs the button, toggle and status refreshes, whose look also depends on the current state.
 * refreshFrame writes the device's identity and share line and then passes on to the status and
 * the buttons. The buttons are looked up by key in m_buttons, so they must be registered there
 * before the first styling. The getters at the end read the shown texts back from the labels.
 */
#include "widgets/panel/mobile_panel_view.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "platform/orientation.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/mobile_header_look.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/panel_marking.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace mobile_panel_view_look
{
const QColor kActive(0xFF494949); // the pause button while paused
// The glyphs of the chart-or-list control rows (files, save, to top, full
// screen) in text units, as large as the page's other icons.
constexpr int kToolIconSize = 25;
// A pill of the button panel: its label in `text` on `fill`, both as the
// panel gives them, at `textUnits` (13 where the pills narrow beside a round
// button, else 14).
QString pillSheet(const QColor& fill, const QColor& text, int textUnits)
{
    // The two-string arg fills %1 and %2 in one pass; each later arg takes the lowest marker still
    // left, so the calls must stay in the order radius, then font size. The radius is half of 35
    // height units, which gives a button of that height fully round ends.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                          " font-size: %4px; padding: 0 12px; }")
        .arg(cssColor(fill), cssColor(text))
        .arg(ScreenUtil::hPx(35) / 2)
        .arg(ScreenUtil::spPx(textUnits));
}
}

using mobile_panel_view_look::kActive;
using mobile_panel_view_look::kToolIconSize;
using mobile_panel_view_look::pillSheet;

// Rewrites everything that comes from the device. Without a device the identity labels are left as
// they were, but the status and the buttons are still refreshed, since both have a state of their
// own for that case.
void MobilePanelView::refreshFrame()
{
    const std::optional<DeviceModel>& device = m_core.device();
    if (device) {
        MobileHeaderLook::showIdentity(
            { nullptr, m_name, m_id, m_groupRow, m_group, m_groupGap, m_address }, *device);
        // Must come after showIdentity: a fixed title replaces the name just written. With an
        // empty key the device's own name stays.
        if (!m_titleKey.isEmpty())
            m_name->setFullText(tr_(m_titleKey));
        const QString expiry = m_statusModel.shareExpiryText(*device);
        MobileHeaderLook::showShareLine(m_expiry, expiry);
    }
    refreshStatus();
    refreshButtons();
}

void MobilePanelView::refreshStatus()
{
    const std::optional<DeviceModel>& device = m_core.device();
    m_band->setVisible(device.has_value());
    if (!device)
        return;
    // The value held by m_deviceRx takes precedence over the core's device; the latter is used
    // when there is no m_deviceRx. The early return above guarantees that this fallback exists.
    const DeviceModel& rx = m_deviceRx ? m_deviceRx->value() : *device;
    const PanelStatusModel::Status s = m_statusModel.status(m_core, rx);
    // The link item in white, or offline in the readable grey; the others
    // white. Each item a glyph over a caption of 10.
    MobileHeaderLook::showLink(m_statusGlyphs[0], m_statusTexts[0], s, ScreenUtil::spPx(10));
    const QStringList texts { s.linkText, s.categoryText, QString::number(s.alertPoints), s.intervalText };
    // Starts at 1 because showLink has already set item 0 with its own colours; texts[0] only
    // keeps the indices of the list and the labels aligned.
    for (int i = 1; i < texts.size(); ++i) {
        m_statusTexts[i]->setText(texts[i]);
        m_statusTexts[i]->setStyleSheet(
            QStringLiteral("color: white; font-size: %1px; background: transparent;")
                .arg(ScreenUtil::spPx(10)));
        // Each icon 20, as the link's picture.
        m_statusGlyphs[i]->setStyleSheet(
            QStringLiteral("color: white; font-size: %1px; background: transparent;")
                .arg(ScreenUtil::spPx(20)));
    }
    // The battery is optional: without a value the item is hidden and its labels keep their last
    // content. Only the glyph turns orange when the charge is low, the text beside it stays white.
    m_batteryItem->setVisible(s.battery.has_value());
    if (s.battery) {
        // Low in orange, every other state white.
        const QString colour = s.battery->low() ? QStringLiteral("#FF9800") : QStringLiteral("white");
        m_batteryGlyph->setText(PanelStatusModel::batteryGlyph(s.battery->icon));
        m_batteryGlyph->setProperty("batteryIcon", s.battery->icon);
        m_batteryGlyph->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                                          .arg(colour)
                                          .arg(ScreenUtil::spPx(9)));
        m_batteryText->setText(s.battery->text);
        m_batteryText->setStyleSheet(QStringLiteral("color: white; font-size: %1px; background: transparent;")
                                         .arg(ScreenUtil::spPx(10)));
    }
    MobileHeaderLook::showBadge(m_badge, s, ScreenUtil::spPx(10));
    m_readingTime->setVisible(s.readingTime.has_value());
    // Two lines in one label, the date above the time. statusText() relies on this single line
    // break when it joins the parts.
    if (s.readingTime)
        m_readingTime->setText(s.readingTime->toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\n')
            + s.readingTime->toString(QStringLiteral("HH:mm:ss")));
}

// Shows exactly one of the button panel and the bar that brings it back, then restyles the pause
// button. It needs "pause_measurement" to be registered as a QPushButton, because the static cast
// does not check.
void MobilePanelView::refreshButtons()
{
    const bool hidden = m_core.settings().hideButtonPanel;
    m_buttonPanel->setVisible(!hidden);
    m_showBar->setVisible(hidden);
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* pause = static_cast<QPushButton*>(m_buttons.value(QStringLiteral("pause_measurement")));
    const bool paused = m_core.isPaused();
    // The label names what a press will do, so a paused measurement reads "resume".
    pause->setText(tr_(paused ? QStringLiteral("resume_measurement") : QStringLiteral("pause_measurement")));
    pause->setProperty("active", paused);
    // applyTheme skips this pill in its own loop, as the fill depends on the paused state: kActive
    // while paused, else the header colour of the other pills.
    pause->setStyleSheet(
        pillSheet(paused ? kActive : ext.headerBackgroundColor, ext.headerForegroundColor, pillTextUnits()));
}

// Restyles both pairs of chart and list segments from m_viewIndex, so the page's bar and the
// full-screen bar show the same choice. In each pair segment 0 is the chart and segment 1 the
// list.
void MobilePanelView::refreshToggles()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    for (int bar = 0; bar < m_toggles.size(); ++bar) {
        // Bar 1 is the full-screen pair, which uses fixed colours; the page's pair follows the
        // theme.
        const bool full = bar == 1;
        for (int i = 0; i < m_toggles[bar].size(); ++i) {
            QPushButton* s = m_toggles[bar][i];
            const bool on = i == m_viewIndex;
            s->setChecked(on);
            const QColor fill = on ? (full ? QColor(0xFF49A1FF) : ext.headerBackgroundColor)
                                   : (full ? QColor(0xFFE0E0E0) : ext.inputBackgroundColor);
            // fromRgba keeps the alpha byte, which the plain QColor constructor would drop. 0xDE
            // is 222 of 255, so the unchosen label is drawn at about 87 %.
            const QColor text = on ? QColor(Qt::white) : QColor::fromRgba(full ? 0xDE000000u : 0xDD414040u);
            // A timeline or a month grid before the label, in the label's colour.
            const int glyph = ScreenUtil::spPx(14);
            s->setIcon(Icons::icon(i == 0 ? Icons::Kind::Timeline : Icons::Kind::MonthGrid, text, glyph));
            s->setIconSize(QSize(glyph, glyph));
            // Both segments in their own colours to their edges: nothing is
            // drawn round the chosen one.
            s->setStyleSheet(
                QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                               " font-size: %4px; padding: 0 6px; %5 }")
                    .arg(cssColor(fill), cssColor(text))
                    .arg(ScreenUtil::hPx(30) / 2)
                    .arg(ScreenUtil::spPx(14))
                    .arg(on ? QStringLiteral("font-weight: bold;") : QString()));
        }
    }
}

// Sets every style sheet, icon and translated label again, so one call serves a theme change, a
// language change and a newly added button. It may be repeated at will: the old values are
// replaced, nothing accumulates.
void MobilePanelView::applyTheme()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor white(Qt::white);
    m_firstRow->setStyleSheet(MobileHeaderLook::firstRowSheet());
    const int icon = ScreenUtil::spPx(22);
    // Both header buttons must exist and be QToolButtons; the lookup result is used directly.
    for (const QString& key : { QStringLiteral("return_to_home"), QStringLiteral("cloud_data") }) {
        auto* b = static_cast<QToolButton*>(m_buttons.value(key));
        b->setText(tr_(key));
        b->setIconSize(QSize(icon, icon));
    }
    static_cast<QToolButton*>(m_buttons.value(QStringLiteral("return_to_home")))
        ->setIcon(Icons::icon(Icons::Kind::ArrowBack, white, icon));
    {
        // A cloud, drawn: the icon set has none.
        QPixmap cloud(icon * 2, icon * 2);
        // The pixmap has twice the pixels in each direction but is drawn in logical units: an icon
        // of 22 is 44 pixels wide and still painted from 0 to 22, which keeps the edges sharp on
        // dense screens.
        cloud.setDevicePixelRatio(2);
        cloud.fill(Qt::transparent);
        QPainter p(&cloud);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // The shape is laid out on a 24 by 24 square and scaled by u. For an icon of 22, u is
        // about 0.917 and the left circle starts at 3u = 2.75. The three circles make the bumps,
        // the rectangle fills the gap along the bottom.
        const double u = icon / 24.0;
        p.drawEllipse(QRectF(3 * u, 10 * u, 9 * u, 9 * u));
        p.drawEllipse(QRectF(7 * u, 5 * u, 11 * u, 11 * u));
        p.drawEllipse(QRectF(12 * u, 9 * u, 9 * u, 10 * u));
        p.drawRect(QRectF(7.5 * u, 13 * u, 9 * u, 6 * u));
        // Painting has to end before the icon takes the pixmap, so that it shares finished pixels
        // and not a surface still being drawn on.
        p.end();
        static_cast<QToolButton*>(m_buttons.value(QStringLiteral("cloud_data")))->setIcon(QIcon(cloud));
    }

    // The button panel, the view area and the full-screen bar on the theme's
    // scaffold background.
    const QColor page = AppTheme::current().scaffoldBackground;
    // The strips' icon and text in the accent at half strength.
    const QColor stripText = withAlpha(ext.accentColor, 0.5);
    const QString strip = QStringLiteral("QPushButton { color: %1; font-size: %2px; border: none;"
                                         " background: transparent; text-align: center; }")
                              .arg(cssColor(stripText))
                              .arg(ScreenUtil::spPx(14));
    // Hiding puts the keys away (a keyboard over a down chevron), showing
    // brings them back (a bare keyboard).
    const int glyph = ScreenUtil::spPx(18);
    m_hideBar->setText(tr_("hide_button_panel"));
    m_hideBar->setIcon(Icons::icon(Icons::Kind::KeyboardHide, stripText, glyph));
    m_hideBar->setIconSize(QSize(glyph, glyph));
    m_hideBar->setStyleSheet(strip);
    m_showBar->setText(tr_("show_button_panel"));
    m_showBar->setIcon(Icons::icon(Icons::Kind::Keyboard, stripText, glyph));
    m_showBar->setIconSize(QSize(glyph, glyph));
    m_showBar->setStyleSheet(strip);
    // The text size comes from pillTextUnits(), so these pills shrink together with the pause
    // button once a centre button is set.
    const QString pill = pillSheet(ext.headerBackgroundColor, ext.headerForegroundColor, pillTextUnits());
    for (const QString& key : { QStringLiteral("clear_local_data"),
             QStringLiteral("device_notification_settings"), QStringLiteral("set_sampling_rate"),
             QStringLiteral("mark_measurement"), QStringLiteral("other_settings") }) {
        m_buttons.value(key)->setText(tr_(key));
        m_buttons.value(key)->setStyleSheet(pill);
    }
    // Does nothing until setCentreButton has stored a key.
    styleCentreButton();
    const QString tools = QStringLiteral("QToolButton { color: %1; font-size: %2px; border: none;"
                                         " background: transparent; padding: 1px; }")
                              .arg(cssColor(ext.accentColor))
                              .arg(ScreenUtil::spPx(kToolIconSize));
    const QStringList toolKeys { QStringLiteral("file_list"), QStringLiteral("save_to_file"),
        QStringLiteral("quick_to_top"), QStringLiteral("fullscreen"), QStringLiteral("exit_fullscreen") };
    // A tool may exist twice, on the page under its key and in full screen under the key with
    // "@full". Not every combination exists, hence the null check; the tooltip is translated from
    // the bare key in both cases.
    for (const QString& key : toolKeys)
        for (const QString& name : { key, key + QStringLiteral("@full") })
            if (QAbstractButton* b = m_buttons.value(name)) {
                b->setStyleSheet(tools);
                b->setToolTip(tr_(key));
            }
    for (const QList<QPushButton*>& segments : m_toggles)
        for (int i = 0; i < segments.size(); ++i)
            segments[i]->setText(tr_(i == 0 ? QStringLiteral("waveform_chart") : QStringLiteral("list")));
    // The selectors are object names, so the background stays on the named containers and does not
    // spread to their children. The bar's lower line is the accent at alpha 26 of 255, about 10 %.
    setStyleSheet(QStringLiteral("#mobilePanelContent, #mobileFullscreen, #mobileViewArea { background: %1; }"
                                 " #mobileFullscreenBar { background: %1; border-bottom: 1px solid %2; }")
                      .arg(cssColor(page),
                          cssColor(QColor(
                              ext.accentColor.red(), ext.accentColor.green(), ext.accentColor.blue(), 26))));
    // These three come last because they put state-dependent colours and labels on widgets that
    // the steps above leave out.
    refreshButtons();
    refreshToggles();
    refreshStatus();
}

// Reacts to language and palette changes only. StyleChange is left out on purpose of order:
// applyTheme sets a style sheet on this widget, which raises that very event. refreshFrame follows
// because applyTheme does not touch the name, the identity or the share line.
void MobilePanelView::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) {
        applyTheme();
        refreshFrame();
    }
}

// With a device present and a title key set, this is the translated title, since refreshFrame
// writes it over the device's name.
QString MobilePanelView::deviceNameText() const
{
    return m_name->fullText();
}
QString MobilePanelView::deviceIdText() const
{
    return m_id->text();
}
// isVisibleTo asks whether the label would show if this view were shown, so the answer also holds
// while the page is off screen. It takes a non-const pointer, hence the cast. A hidden label may
// still hold an old text, so it yields an empty string; the address and the expiry work the same
// way.
QString MobilePanelView::groupText() const
{
    return m_group->isVisibleTo(const_cast<MobilePanelView*>(this)) ? m_group->text() : QString();
}
QString MobilePanelView::addressText() const
{
    return m_address->isVisibleTo(const_cast<MobilePanelView*>(this)) ? m_address->fullText() : QString();
}
QString MobilePanelView::expiryText() const
{
    return m_expiry->isVisibleTo(const_cast<MobilePanelView*>(this)) ? m_expiry->text() : QString();
}

// Joins the status line into one string with " | ". The labels in m_statusTexts are taken whether
// visible or not; the battery, the badge and the reading time are added only while shown, so the
// number of parts varies.
QString MobilePanelView::statusText() const
{
    QStringList parts;
    for (QLabel* l : m_statusTexts)
        parts << l->text();
    auto* self = const_cast<MobilePanelView*>(this);
    if (m_batteryItem->isVisibleTo(self))
        parts << m_batteryText->text();
    if (m_badge->isVisibleTo(self))
        parts << m_badge->text();
    // text() returns a copy, so the line break is replaced in the result and the label keeps its
    // two lines.
    if (m_readingTime->isVisibleTo(self))
        parts << m_readingTime->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    return parts.join(QStringLiteral(" | "));
}

// Reads a dynamic property of the link text; while it is unset, the invalid variant converts to
// false.
bool MobilePanelView::linkShownOnline() const
{
    return m_statusTexts[0]->property("online").toBool();
}

// Null for a key that was never registered; full-screen copies are found under their "@full" name.
QAbstractButton* MobilePanelView::button(const QString& key) const
{
    return m_buttons.value(key);
}

// Gives the strip that can be pressed now: the one that shows the panel while it is hidden,
// otherwise the one that hides it.
QAbstractButton* MobilePanelView::hideStrip() const
{
    return m_core.settings().hideButtonPanel ? m_showBar : m_hideBar;
}

bool MobilePanelView::buttonPanelShown() const
{
    return !m_core.settings().hideButtonPanel;
}

// Adds a round button between the two columns of pills and turns the grid from two columns into
// three. A key that is already registered returns its existing button, and the new action is then
// not connected.
QAbstractButton* MobilePanelView::setCentreButton(const QString& key, const std::function<void()>& action)
{
    if (m_buttons.contains(key))
        return m_buttons.value(key);
    // The right column moves over one; the pills narrow to leave the round
    // button its room on a phone's width.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c : { 1, 0 })
            if (QLayoutItem* item = m_grid->itemAtPosition(r, c)) {
                // A pill at (r, 1) goes to (r, 2) and one at (r, 0) is put back at (r, 0), which
                // leaves column 1 empty. Both are taken out and added again, since that is how
                // they get the centred alignment.
                QWidget* b = item->widget();
                m_grid->removeWidget(b);
                b->setMinimumWidth(ScreenUtil::wPx(130));
                m_grid->addWidget(b, r, c == 0 ? 0 : 2, Qt::AlignHCenter);
            }
    QPushButton* round = addAction(m_buttonPanel, key, action);
    round->setFixedSize(ScreenUtil::wPx(55), ScreenUtil::wPx(55));
    // The key has to be stored before applyTheme: it switches pillTextUnits() from 14 to 13 and
    // lets styleCentreButton find the button.
    m_centreKey = key;
    applyTheme();
    refreshButtons();
    // Spans all rows, so the circle sits at mid-height of the pills. The middle column gets no
    // stretch and keeps its own width, and the spare width goes to the outer columns.
    m_grid->addWidget(round, 0, 1, m_grid->rowCount(), 1, Qt::AlignCenter);
    m_grid->setColumnStretch(1, 0);
    m_grid->setColumnStretch(2, 1);
    return round;
}

int MobilePanelView::pillTextUnits() const
{
    return m_centreKey.isEmpty() ? 14 : 13;
}

// Styles the round button and fits its label. The label is taken from the translation each time,
// so a line break from an earlier language is not carried over.
void MobilePanelView::styleCentreButton()
{
    QAbstractButton* round = m_buttons.value(m_centreKey);
    if (!round)
        return;
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The pills' colours; a label wider than the circle goes on two lines.
    round->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                       " font-size: %4px; font-weight: bold; padding: 0px; }")
            .arg(cssColor(ext.headerBackgroundColor), cssColor(ext.headerForegroundColor))
            .arg(ScreenUtil::wPx(55) / 2)
            .arg(ScreenUtil::spPx(12)));
    // Applies the sheet now, so that the font read next is the one the button will be drawn with
    // and the measurement below is right.
    round->ensurePolished();
    QString label = tr_(m_centreKey);
    QFont bold = round->font();
    bold.setBold(true);
    // The limit is 55 less 8 width units, which leaves 4 on each side. Only the first space
    // becomes a line break, so "a b c" turns into "a" over "b c"; a label without a space stays on
    // one line however long it is.
    if (QFontMetrics(bold).horizontalAdvance(label) > ScreenUtil::wPx(55) - ScreenUtil::wPx(8)
        && label.contains(QLatin1Char(' ')))
        label.replace(label.indexOf(QLatin1Char(' ')), 1, QLatin1Char('\n'));
    round->setText(label);
}

// Sets a translation key, not a text, so the title follows a language change. An empty key brings
// the device's name back at the refresh below.
void MobilePanelView::setTitleKey(const QString& key)
{
    m_titleKey = key;
    // A fixed title ("Color Screen Multimeter") stands as a device's name
    // does: one line, cut with an ellipsis where the room between the back
    // and cloud buttons ends.
    m_name->setMaximumLines(1);
    refreshFrame();
}
