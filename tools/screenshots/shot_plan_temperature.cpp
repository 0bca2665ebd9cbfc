// The temperature collectors' panels: E6 with its stacked temperature and
// humidity charts, E5 with both probes in one chart, and the E6 sampling sheet.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "support/coro.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "widgets/panel/measuring_panel_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using testsupport::waitUntil;
using namespace std::chrono_literals;

// Opens the live panel of each temperature collector in turn and takes its picture under a name
// built from prefix and theme. Only the E6 goes on to its sampling sheet, reached by clicking the
// panel's own button. A panel that does not open is skipped, so the other one still gets its
// picture.
void ShotPlan::captureTemperaturePanels(const QString& theme)
{
    struct Panel {
        const char* device;
        const char* prefix;
    };
    for (const Panel& p : { Panel { kTempHumidityDevice, "e6" }, Panel { kTwoChannelDevice, "e5" } }) {
        const QString id = QString::fromLatin1(p.device);
        const QString name = QLatin1String(p.prefix) + QStringLiteral("_panel-") + theme;
        MeasuringPanelView* panel = openLivePanel(id, name);
        if (!panel)
            continue;
        m_shots.take(name);
        // Compares the text; comparing the bare char pointers would compare addresses.
        if (QLatin1String(p.prefix) != QLatin1String("e6"))
            continue;
        if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
            QTest::mouseClick(button, Qt::LeftButton);
        const bool sheet = shownDialog(QStringLiteral("samplingIntervalSheet")) != nullptr;
        if (sheet)
            m_shots.take(QStringLiteral("e6_sampling_sheet-") + theme);
        else
            problem(QStringLiteral("the E6 sampling sheet did not open"));
        // Runs whether or not the sheet came up, so no dialog is left standing over the next
        // picture.
        closeDialogs();
    }
}
