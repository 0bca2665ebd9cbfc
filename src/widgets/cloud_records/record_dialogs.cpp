#include "widgets/cloud_records/record_dialogs.h"

#include "controllers/cloud_records/cloud_record_controller.h"
#include "controllers/language_controller.h"
#include "platform/screen_util.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_quick_range_dialog.h"

#include <QPointer>

namespace
{
// On the phone a dialog takes nine tenths of the screen's width.
void fit(QDialog* dialog, bool phone)
{
    if (phone) {
        const int width = int(ScreenUtil::screenSize().width() * 0.9);
        dialog->setMinimumWidth(0);
        dialog->setFixedWidth(width);
    }
}

template <class D> D* opened(D* dialog, bool phone)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    fit(dialog, phone);
    dialog->open();
    return dialog;
}
}

namespace RecordDialogs
{

HistoryDateTimePicker* picker(
    CloudRecordController& controller, bool start, const LanguageController* language, QWidget* parent)
{
    QPointer<CloudRecordController> c(&controller);
    const QDateTime value = start ? c->startTime() : c->endTime();
    auto* picker = new HistoryDateTimePicker(
        value, currentHistoryPickerLanguage(language),
        [c, start](const QDateTime& t) {
            if (!c)
                return;
            if (start)
                c->setStartTime(t);
            else
                c->setEndTime(t);
        },
        parent);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->open();
    return picker;
}

void query(CloudRecordController& controller)
{
    controller.saveLastQueryTimeRange();
    controller.getCloudData();
}

HistoryQuickRangeDialog* quickRange(
    CloudRecordController& controller, QWidget* parent, HistoryDialogForm form)
{
    const bool phone = form == HistoryDialogForm::Phone;
    QPointer<CloudRecordController> c(&controller);
    HistoryRangeTarget target {
        .now = [] { return QDateTime::currentDateTime(); },
        .setRange =
            [c](const QDateTime& start, const QDateTime& end) {
                if (!c)
                    return;
                c->setStartTime(start);
                c->setEndTime(end);
            },
        .lastRange = [c]() -> std::optional<HistoryRange> {
            if (!c)
                return std::nullopt;
            return c->getLastQueryTimeRange();
        },
    };
    return opened(
        new HistoryQuickRangeDialog(std::move(target), parent, phone ? HistoryDialogForm::Desktop : form),
        phone);
}

HistoryEmailDialog* email(CloudRecordController& controller, QWidget* parent, HistoryDialogForm form)
{
    const bool phone = form == HistoryDialogForm::Phone;
    CloudRecordController* c = &controller;
    HistoryEmailTarget target { c, [c] { return c->contacts(); }, [c] { return c->selectedContact(); },
        [c](std::optional<NotificationContact> contact) { c->setSelectedContact(std::move(contact)); },
        [c] { c->loadContacts(); }, [c](const QString& address) { c->sendToMail(address); }, nullptr,
        [c](HistoryEmailDialog* d) {
            QObject::connect(
                c, &CloudRecordController::contactsChanged, d, &HistoryEmailDialog::refreshContacts);
            QObject::connect(
                c, &CloudRecordController::selectedContactChanged, d, &HistoryEmailDialog::refreshContacts);
        } };
    HistoryEmailDialogTexts texts { QString::fromUtf8("发送到邮箱"), QString::fromUtf8("请选择邮箱"),
        QString::fromUtf8("云端数据将导出到文件，发送到邮箱中"),
        QString::fromUtf8("注意：频繁向邮箱发送邮件会受到限制"), QString::fromUtf8("请选择邮箱"),
        QString::fromUtf8("取消"), QString::fromUtf8("确认") };
    // The phone's: nine tenths of the screen, its title centred between the
    // icons and its notes smaller.
    return opened(new HistoryEmailDialog(std::move(target), std::move(texts), parent, form), phone);
}

HistoryDeleteDialog* remove(CloudRecordController& controller, const QString& refusal,
    const HistoryDeleteTexts& texts, QWidget* parent, bool phone)
{
    if (!HistoryDeleteModel::mayDelete(controller.device(), refusal))
        return nullptr;
    QPointer<CloudRecordController> c(&controller);
    // A countdown of its own for each opening, stopped however the dialog goes.
    HistoryDeleteTarget target { controller.device().deviceId, [c] {
                                    if (c)
                                        c->deleteCloudData();
                                } };
    return opened(new HistoryDeleteDialog(std::move(target), texts, parent), phone);
}

}
