// The stored-record pictures: the serial collector's record page after a
// query, as characters with times and as hex, with its e-mail and delete
// dialogs, and the multimeter's CAN record page after a query.
#include "shot_plan.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "controllers/cloud_records/cloud_serial_data_controller.h"
#include "platform/toast_util.h"
#include "support/coro.h"
#include "views/desktop/cloud_records/cloud_can_data_desktop_page.h"
#include "views/desktop/cloud_records/cloud_serial_data_desktop_page.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "widgets/panel/sub_page_stack.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>

using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{

// Waits for the summary, then queries the last two hours; true once the
// answer has come.
template <class C, class Signal> bool fillRecordPage(CloudRecordDesktopPage& page, C& c, Signal changed)
{
    // The outcome is kept and not acted on at once: the times are set and the query is pressed
    // even when the summary is late, but the function then returns false.
    const bool info = waitUntil([&] { return !c.storageTerm().isEmpty(); }, 15s);
    // The range ends now: at 14:30 it runs from 12:30 to 14:30.
    c.setStartTime(QDateTime::currentDateTime().addSecs(-2 * 3600));
    c.setEndTime(QDateTime::currentDateTime());
    // The spy is made after the times are set, so a signal they cause is not counted as the
    // query's answer. The caller names the signal, since the serial and CAN controllers announce
    // new data differently.
    QSignalSpy done(&c, changed);
    page.queryButton()->click();
    // Without the summary the wait is skipped. QSignalSpy::wait() counts signals that arrive while
    // it waits, so the answer has to come through the event loop after the click.
    const bool filled = info && done.wait(15000);
    // Toasts would otherwise lie over the picture taken next.
    testsupport::runTask(ToastUtil::cancelAllToasts());
    return filled;
}

}

void ShotPlan::captureRecordPages(const QString& theme)
{
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kSerialDevice))))
        return;
    Navigator* nav = App::globalNavigatorKey();
    auto* host = qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage());
    auto* uart = host ? qobject_cast<UartRs485PanelDesktopPage*>(host->content()) : nullptr;
    // Both a wrong host page and a wrong content end up as null here, so one test covers the two.
    if (!uart) {
        problem(QStringLiteral("the U4 terminal did not open"));
        return;
    }
    uart->openCloudData();
    // openCloudData() puts the record page on the terminal's stack; the cast confirms that it is
    // now the sub-page on top.
    auto* serial = qobject_cast<CloudSerialDataDesktopPage*>(uart->stack()->currentSubPage());
    if (!serial) {
        problem(
            QStringLiteral("serial_cloud_records-%1: the cloud-data entry opened no record page").arg(theme));
        return;
    }
    if (!fillRecordPage(*serial, serial->serialController(), &CloudSerialDataController::displayTextChanged))
        problem(QStringLiteral("serial_cloud_records-%1: the page did not fill").arg(theme));
    // Taken even when the page did not fill, so that the problem reported above has a picture.
    m_shots.take(QStringLiteral("serial_cloud_records-") + theme);
    // Switched before the second query. fillRecordPage makes its spy after this line, so a text
    // change caused by the switch itself does not pass for the answer.
    serial->serialController().setHex(true);
    if (!fillRecordPage(*serial, serial->serialController(), &CloudSerialDataController::displayTextChanged))
        problem(QStringLiteral("serial_cloud_records_hex-%1: the page did not fill").arg(theme));
    m_shots.take(QStringLiteral("serial_cloud_records_hex-") + theme);
    serial->showSendToMailDialog();
    // The result is not looked at: after 5 s the dialog is photographed with or without contacts.
    waitUntil([&] { return !serial->controller().contacts().isEmpty(); }, 5s);
    m_shots.take(QStringLiteral("cloud_records_email-") + theme);
    closeDialogs();
    // The dialog is shown and closed again; nothing here confirms the deletion.
    serial->showDeleteDialog();
    m_shots.take(QStringLiteral("cloud_records_delete-") + theme);
    closeDialogs();

    // The multimeter's CAN tab and its record page.
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kMultimeterDevice))))
        return;
    // The second open() brought up another page, so the host is read again. The pointers into the
    // serial collector's page must not be used from here on.
    host = qobject_cast<MeasurementPanelDesktopPage*>(nav->currentPage());
    const QVariant device = deviceArgument(QString::fromLatin1(kMultimeterDevice));
    if (!host || !device.isValid()) {
        problem(QStringLiteral("the H5 page did not open"));
        return;
    }
    // The multimeter's own content is hidden and a CAN page put into the host's layout in its
    // place. The old content is not removed, so showing both would make them share the space.
    host->content()->hide();
    auto* can = new CanPanelDesktopPage(device.value<DeviceModel>(), host, PageServices::fromRegistry());
    // Adding the widget to the layout makes it a child of the widget that owns the layout, so it
    // is deleted together with that widget.
    host->layout()->addWidget(can);
    can->show();
    can->openCloudData();
    auto* frames = qobject_cast<CloudCanDataDesktopPage*>(can->stack()->currentSubPage());
    if (!frames) {
        problem(
            QStringLiteral("can_cloud_records-%1: the cloud-data entry opened no record page").arg(theme));
        return;
    }
    // The CAN page shows rows, so the change of its rows marks the answer here.
    if (!fillRecordPage(*frames, frames->canController(), &CloudCanDataController::rowsChanged))
        problem(QStringLiteral("can_cloud_records-%1: the page did not fill").arg(theme));
    m_shots.take(QStringLiteral("can_cloud_records-") + theme);
    frames->showDeleteDialog();
    m_shots.take(QStringLiteral("can_cloud_records_delete-") + theme);
    closeDialogs();
}
