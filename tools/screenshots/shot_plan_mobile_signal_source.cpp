// The phone's signal-source panel by the route: the header with the device's
// setting and a few outputs sent, the history table (scrolled into view when
// the screen does not hold it), and the step sheet.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "models/device_model.h"
#include "support/coro.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_step_mobile_sheet.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

void ShotPlan::captureMobileSignalSource(const QString& theme)
{
    const QString name = QStringLiteral("mobile_panel_signal_source");
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kSignalSourceDevice))))
        return;
    auto* route = qobject_cast<MeasurementPanelMobilePage*>(App::globalNavigatorKey()->currentPage());
    auto* page = route ? qobject_cast<SignalSourcePanelMobilePage*>(route->content()) : nullptr;
    if (!page) {
        problem(name + QStringLiteral(": the route showed no SignalSourcePanelMobilePage"));
        return;
    }
    // The opening query brings the device's present setting; a few outputs
    // then fill the history.
    if (!waitUntil([&] { return page->controller().voltageTenths() > 0; }, 15s))
        problem(name + QStringLiteral(": the signal source did not report its setting"));
    for (const char* key : { "voltage+0.1", "current-0.1", "current-0.1", "save_params" })
        if (QAbstractButton* b = page->button(QString::fromLatin1(key)))
            QTest::mouseClick(b, Qt::LeftButton);
    m_shots.take(name + QLatin1Char('-') + theme);
    // The history below the header, where the screen does not hold both.
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    if (bar->maximum() > 0) {
        bar->setValue(bar->maximum());
        m_shots.take(name + QStringLiteral("_history-") + theme);
        bar->setValue(0);
    }

    SignalSourceStepMobileSheet* sheet = page->showSetStepBottomSheet();
    if (!sheet || !waitUntil([&] { return sheet->isVisible(); }, 3s)) {
        problem(name + QStringLiteral(": the step sheet did not open"));
        return;
    }
    sheet->setValue(2.5);
    m_shots.take(name + QStringLiteral("_step_sheet-") + theme);
    sheet->close();

    // Shared to the account, in a group and at an address: every line of the
    // header, the history pushed below it.
    DeviceModel shared = deviceArgument(QString::fromLatin1(kSignalSourceDevice)).value<DeviceModel>();
    shared.groupName = QStringLiteral("Calibration bench");
    shared.address = QStringLiteral("Building 3, room 214, rack B, the long address line");
    shared.isShared = true;
    shared.allowControl = true;
    shared.expireDate = QDateTime(QDate(2027, 6, 30), QTime(12, 0));
    if (!open(QStringLiteral("/measurement_panel"), QVariant::fromValue(shared)))
        return;
    route = qobject_cast<MeasurementPanelMobilePage*>(App::globalNavigatorKey()->currentPage());
    page = route ? qobject_cast<SignalSourcePanelMobilePage*>(route->content()) : nullptr;
    if (!page || page->expiryText().isEmpty()) {
        problem(name + QStringLiteral(": the shared source shows no share line"));
        return;
    }
    m_shots.take(name + QStringLiteral("_shared-") + theme);
    QScrollBar* shown = page->scrollArea()->verticalScrollBar();
    shown->setValue(shown->maximum());
    m_shots.take(name + QStringLiteral("_shared_history-") + theme);
}
