#include "shot_plan.h"

#include "demo_stack.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/router.h"
#include "support/coro.h"
#include "views/mobile/panels/battery_pack/batt_collect_mobile_cards.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/mobile_panel_page.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/mobile_save_dialog.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/panel/sub_page_stack.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <vector>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

// The dialog shown over the window, if any.
QDialog* shownDialogOfAnyName()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

}

// A family's page on the phone, by the device the route opens it for.
struct MobilePanelShot {
    const char* deviceId; // empty: no device
    const char* name;
    const char* page;
    bool area; // the view area's chart, list and full screen
    bool fileSheets; // the file sheet and the save dialog
    QStringList tools; // the settings entries that open a device tool
    // Simulator control lines before the page opens and after its pictures.
    const char* before = nullptr;
    const char* after = nullptr;
};

namespace
{

// Each family's page by a device of the demo's, a later family's page that
// still names its class, and the route without a device.
const std::vector<MobilePanelShot>& mobilePanelShots()
{
    static const std::vector<MobilePanelShot> panels {
        { "D4A1000001", "mobile_panel_dc", "DCCollectPanelMobilePage", true, true,
            { QStringLiteral("set_measure_offset"), QStringLiteral("measurement_zero") } },
        // The shunt entry is shown on a D6 only.
        { "D6A1000001", "mobile_panel_d6", "DCCollectPanelMobilePage", false, false,
            { QStringLiteral("set_shunt") } },
        { "D7A1000001", "mobile_panel_multi_channel_dc", "MultiChannelDCCollectPanelMobilePage", true, false,
            { QStringLiteral("set_voltage_current_range"), QStringLiteral("reset_total_energy") } },
        { "D9A1000001", "mobile_panel_d9", "D9TransmitterPanelMobilePage", true, false,
            { QStringLiteral("set_measure_offset"), QStringLiteral("measurement_zero") } },
        { "D3A1000001", "mobile_panel_single_voltage", "SingleVoltageCollectPanelMobilePage", true, false,
            { QStringLiteral("set_outage_report") } },
        // The A6 with the frequency, the A7 without it (its grid shows the
        // power factor alone) and with its transformer page.
        { ShotPlan::kSinglePhaseDevice, "mobile_panel_a6", "SinglePhaseACCollectPanelMobilePage", true, false,
            { QStringLiteral("reset_total_energy") } },
        { ShotPlan::kSinglePhaseCtDevice, "mobile_panel_a7", "SinglePhaseACCollectPanelMobilePage", false,
            false, { QStringLiteral("set_current_transformer") }, "frequency A7B1000001 off",
            "frequency A7B1000001 on" },
        { "E6A1000001", "mobile_panel_e6", "TempHumidityPanelMobilePage", true, true, {} },
        { "E5A1000001", "mobile_panel_e5", "TwoChannelTemperaturePanelMobilePage", true, false, {} },
        { "A8A1000001", "mobile_panel_three_phase_ac", "ThreePhaseACCollectPanelMobilePage", true, false,
            { QStringLiteral("set_current_transformer"), QStringLiteral("reset_total_energy") } },
        { "A9A1000001", "mobile_panel_three_phase_ac_a9", "ThreePhaseACA9CollectPanelMobilePage", true, true,
            { QStringLiteral("set_current_transformer"), QStringLiteral("reset_total_energy") } },
        { ShotPlan::kBatteryDevice, "mobile_panel_d8", "BattCollectPanelMobilePage", true, true,
            { QStringLiteral("set_series_count") } },
        { "", "mobile_panel_no_device", "DeviceArgumentErrorPage", false, false, {} },
    };
    return panels;
}

}

// The phone's live panels as the route shows them: each family's page by a
// device of the demo's, a later family's page that still names its class,
// and the route without a device; with each family's sheets, settings page
// and device tools.
void ShotPlan::captureMobilePanels(const QString& theme)
{
    for (const MobilePanelShot& p : mobilePanelShots())
        captureMobilePanel(p, theme);
    captureMobileTemperatureLimits(theme);
    captureMobileSignalSource(theme);
    captureMobileBusTerminals(theme);
    captureMobileRelay(theme);
    captureMobileMultimeter(theme);
}

// One family's page: its picture, its cards, view area and hints, its sheets,
// settings page and device tools.
void ShotPlan::captureMobilePanel(const MobilePanelShot& p, const QString& theme)
{
    const QString name = QString::fromLatin1(p.name) + QLatin1Char('-') + theme;
    const QString id = QString::fromLatin1(p.deviceId);
    if (p.before)
        m_stack.simulatorControl(QString::fromLatin1(p.before));
    const auto restore = qScopeGuard([&] {
        if (p.after)
            m_stack.simulatorControl(QString::fromLatin1(p.after));
    });
    if (!open(QStringLiteral("/measurement_panel"), id.isEmpty() ? QVariant() : deviceArgument(id)))
        return;
    auto* page = qobject_cast<MeasurementPanelMobilePage*>(App::globalNavigatorKey()->currentPage());
    if (!page || page->panelName() != QLatin1String(p.page))
        problem(QStringLiteral("%1: the route showed %2, not %3")
                    .arg(name, page ? page->panelName() : QStringLiteral("no panel"), QLatin1String(p.page)));
    auto* panel = page ? page->findChild<MobilePanelPage*>() : nullptr;
    // What the control changed shows once a reading of its own is drawn.
    if (panel && p.before) {
        QSignalSpy redrawn(panel->view(), &MobilePanelView::redrawn);
        if (!redrawn.wait(8000))
            problem(name + QStringLiteral(": no reading reached the panel"));
    }
    m_shots.take(name);
    if (!panel)
        return;
    captureMobileCardViews(panel, QString::fromLatin1(p.name), theme);
    if (p.area)
        captureMobilePanelArea(panel->view(), name);
    captureMobileHint(panel, QString::fromLatin1(p.name), theme);
    if (QLatin1String(p.page) == QLatin1String("BattCollectPanelMobilePage"))
        captureMobileBattHint(panel, name);
    captureMobilePanelSheets(panel, QString::fromLatin1(p.name), theme, p.fileSheets, p.tools);
}

// The temperature families' own limit pages, opened by "Device Alerts".
void ShotPlan::captureMobileTemperatureLimits(const QString& theme)
{
    for (const auto& [id, name, pageClass] :
        { std::tuple { "E6A1000001", "mobile_panel_e6_limits", "TempHumiditySetExceedLimitsMobilePage" },
            std::tuple {
                "E5A1000001", "mobile_panel_e5_limits", "TwoChannelTempSetExceedLimitsMobilePage" } }) {
        const QString shot = QString::fromLatin1(name) + QLatin1Char('-') + theme;
        const QLatin1String limitPage(pageClass); // clang 14 does not capture a structured binding
        if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(id))))
            continue;
        auto* panel = App::globalNavigatorKey()->currentPage()->findChild<MobilePanelPage*>();
        QAbstractButton* alerts
            = panel ? panel->view()->button(QStringLiteral("device_notification_settings")) : nullptr;
        if (!alerts) {
            problem(shot + QStringLiteral(": no Device Alerts button"));
            continue;
        }
        alerts->click();
        QWidget* limits = nullptr;
        if (!waitUntil(
                [&] {
                    limits = App::globalNavigatorKey()->currentPage();
                    return limits && limits->objectName() == limitPage
                        && !limits->findChild<QAbstractButton*>(QStringLiteral("limitSaveButton"))
                                ->text()
                                .isEmpty()
                        && limits->findChild<QAbstractButton*>(QStringLiteral("limitSaveButton"))
                               ->isEnabled();
                },
                8s)) {
            problem(shot + QStringLiteral(": the limit page did not load"));
            continue;
        }
        m_shots.take(shot);
        Router::back();
    }
}

// A panel's sampling sheet, file sheet and save dialog, its settings page and
// each device tool the page opens from it, each closed before the next.
void ShotPlan::captureMobilePanelSheets(MobilePanelPage* panel, const QString& prefix, const QString& theme,
    bool fileSheets, const QStringList& tools)
{
    captureMobileDataSheets(panel, prefix, theme, fileSheets);
    captureMobileSettingsTools(panel, prefix, theme, tools);
}

// The button of the panel's view by its key, pressed; false (and a problem
// noted) when the view has none.
bool ShotPlan::pressMobilePanelButton(MobilePanelPage* panel, const QString& prefix, const QString& key)
{
    QAbstractButton* b = panel->view()->button(key);
    if (!b)
        problem(QStringLiteral("%1: no %2 button").arg(prefix, key));
    else
        b->click();
    return b != nullptr;
}

// The sampling sheet, and with `fileSheets` the file sheet and the save dialog.
void ShotPlan::captureMobileDataSheets(
    MobilePanelPage* panel, const QString& prefix, const QString& theme, bool fileSheets)
{
    auto shotName
        = [&](const QString& what) { return prefix + QLatin1Char('_') + what + QLatin1Char('-') + theme; };
    auto press = [&](const QString& key) { return pressMobilePanelButton(panel, prefix, key); };
    if (press(QStringLiteral("set_sampling_rate"))) {
        MobileSamplingSheet* sheet = nullptr;
        if (waitUntil(
                [&] { return (sheet = panel->findChild<MobileSamplingSheet*>()) && sheet->isVisible(); },
                5s)) {
            m_shots.take(shotName(QStringLiteral("sampling_sheet")));
            // The page keeps its sheet for the next time: closed is hidden.
            QPointer<MobileSamplingSheet> closing = sheet;
            sheet->close();
            waitUntil([&] { return !closing || !closing->isVisible(); }, 3s);
        } else {
            problem(prefix + QStringLiteral(": the sampling sheet did not open"));
        }
    }
    if (fileSheets && press(QStringLiteral("file_list"))) {
        MobileFileSheet* files = nullptr;
        if (waitUntil(
                [&] {
                    files = panel->findChild<MobileFileSheet*>();
                    return files && files->state() != MobileFileSheet::State::Closed
                        && files->state() != MobileFileSheet::State::Loading;
                },
                5s)) {
            m_shots.take(shotName(QStringLiteral("file_sheet")));
            files->close();
        } else {
            problem(prefix + QStringLiteral(": the file sheet did not list the folder"));
        }
    }
    if (fileSheets && press(QStringLiteral("save_to_file"))) {
        MobileSaveDialog* saved = nullptr;
        if (waitUntil([&] { return (saved = qobject_cast<MobileSaveDialog*>(shownDialogOfAnyName())); }, 5s))
            m_shots.take(shotName(QStringLiteral("save_dialog")));
        else
            problem(prefix + QStringLiteral(": the save dialog did not open"));
        closeDialogs();
    }
}

// The settings page, and each device tool the page opens from it.
void ShotPlan::captureMobileSettingsTools(
    MobilePanelPage* panel, const QString& prefix, const QString& theme, const QStringList& tools)
{
    auto shotName
        = [&](const QString& what) { return prefix + QLatin1Char('_') + what + QLatin1Char('-') + theme; };
    auto press = [&](const QString& key) { return pressMobilePanelButton(panel, prefix, key); };
    if (!press(QStringLiteral("other_settings")))
        return;
    auto* stack = panel->findChild<SubPageStack*>();
    MobileOtherSettingsPage* settings = nullptr;
    if (!stack
        || !waitUntil(
            [&] { return (settings = qobject_cast<MobileOtherSettingsPage*>(stack->currentSubPage())); },
            5s)) {
        problem(prefix + QStringLiteral(": the settings page did not open"));
        return;
    }
    m_shots.take(shotName(QStringLiteral("settings")));
    for (const QString& key : tools) {
        settings->activate(key);
        QDialog* dialog = nullptr;
        QWidget* page = nullptr;
        if (!waitUntil(
                [&] {
                    dialog = shownDialogOfAnyName();
                    page = stack->currentSubPage() != settings ? stack->currentSubPage() : nullptr;
                    return dialog || page;
                },
                5s)) {
            problem(QStringLiteral("%1: the %2 entry opened nothing").arg(prefix, key));
            continue;
        }
        m_shots.take(shotName(key));
        if (dialog)
            closeDialogs();
        else
            closeSubPage(page);
        waitUntil([&] { return !shownDialogOfAnyName() && stack->currentSubPage() == settings; }, 3s);
    }
    closeSubPage(settings);
}

// The lower part of a panel's page: the button panel and the view area with
// readings in it, as the chart and as the list, and both in full screen.
void ShotPlan::captureMobilePanelArea(MobilePanelView* view, const QString& name)
{
    if (!waitUntil([&] { return !view->core().measurements().empty(); }, 8s)) {
        problem(QStringLiteral("%1: no reading reached the panel").arg(name));
        return;
    }
    QSignalSpy redrawn(view, &MobilePanelView::redrawn);
    redrawn.wait(3000);
    auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("mobilePanelScroll"));
    for (int index : { 0, 1 }) {
        view->selectView(index);
        const QString kind = index == 0 ? QStringLiteral("chart") : QStringLiteral("list");
        if (scroll)
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        m_shots.take(name + QStringLiteral("-area-") + kind);
        view->showFullscreen();
        m_shots.take(name + QStringLiteral("-fullscreen-") + kind);
        view->exitFullscreen();
        if (scroll)
            scroll->verticalScrollBar()->setValue(0);
    }
    view->selectView(0);
}

// Each further view of a panel's card switch, and each step of a view's own
// cycling bar (the energy periods), back at the first view afterwards.
void ShotPlan::captureMobileCardViews(MobilePanelPage* panel, const QString& prefix, const QString& theme)
{
    auto* cards = panel->findChild<MobilePanelCards*>();
    if (!cards || cards->tabButtons().size() < 2)
        return;
    for (int tab = 1; tab < cards->tabButtons().size(); ++tab) {
        cards->setTab(tab);
        const QString shot = prefix + QStringLiteral("_view%1").arg(tab);
        m_shots.take(shot + QLatin1Char('-') + theme);
        for (int r = 0; r < cards->rowCount(); ++r) {
            QAbstractButton* cycle = cards->card(r, 0) ? cards->card(r, 0)->cycleButton() : nullptr;
            if (!cycle || !cycle->isVisible())
                continue;
            // Every step until the view is back where it started.
            const QStringList start = cards->card(r, 0)->barTexts();
            for (int step = 1; step < 8; ++step) {
                cycle->click();
                if (cards->card(r, 0)->barTexts() == start)
                    break;
                m_shots.take(shot + QStringLiteral("_step%1-").arg(step) + theme);
            }
        }
    }
    cards->setTab(0);
}

// The first hint bubble the panel's cards offer (a value beyond its limit),
// as a tap opens it; nothing for cards without one.
void ShotPlan::captureMobileHint(MobilePanelPage* panel, const QString& prefix, const QString& theme)
{
    auto* cards = panel->findChild<MobilePanelCards*>();
    if (!cards)
        return;
    for (int r = 0; r < cards->rowCount(); ++r)
        for (int c = 0; c < cards->columnCount(r); ++c) {
            MobilePanelCard* card = cards->card(r, c);
            const PanelCardCell& cell = card->cell();
            QWidget* anchor = cell.hint.isEmpty() ? nullptr : card;
            QString hint = cell.hint;
            for (qsizetype i = 0; !anchor && i < cell.lines.size(); ++i)
                if (!cell.lines[i].hint.isEmpty()) {
                    anchor = card->lineWidget(int(i));
                    hint = cell.lines[i].hint;
                }
            if (!anchor)
                continue;
            cards->showHint(anchor, hint);
            m_shots.take(prefix + QStringLiteral("_hint-") + theme);
            cards->hideHint();
            return;
        }
}

// A touch on the first cell in alarm shows its bubble above the tile; the
// page is scrolled back to its top first.
void ShotPlan::captureMobileBattHint(MobilePanelPage* panel, const QString& name)
{
    auto* cards = panel->findChild<BattCollectMobileCards*>();
    if (!cards || !waitUntil([&] { return cards->shown().hasReading; }, 8s)) {
        problem(name + QStringLiteral(": no battery reading on the cards"));
        return;
    }
    const auto& tiles = cards->shown().tiles;
    const auto alarm = std::find_if(tiles.cbegin(), tiles.cend(), [](const auto& t) { return t.alarm; });
    if (alarm == tiles.cend()) {
        problem(name + QStringLiteral(": no cell in alarm to touch"));
        return;
    }
    BattMobileCellGrid* grid = cards->grid();
    const QPointF at = QRectF(grid->tileRect(int(alarm - tiles.cbegin()))).center();
    QMouseEvent press(
        QEvent::MouseButtonPress, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &release);
    if (!cards->hintBubble())
        problem(name + QStringLiteral(": the touch showed no hint"));
    m_shots.take(name + QStringLiteral("-hint"));
    cards->hideHint();
}
