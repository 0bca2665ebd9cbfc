/*
 * Builds the phone's dialogs for one device and carries out what the user confirms in them. The
 * dialogs are opened without blocking, so the click handlers hold copies of the device's id and of
 * the services instead of references to the caller's arguments. Name and address edits share one
 * confirm step that checks the text and hands it to DeviceActionsModel. A share runs from its
 * options dialog through createShare to a second dialog with the result. A change of group goes
 * through the group controller and then reloads the device controller, which may have gone while
 * the answer was awaited.
 */
#include "views/mobile/home/mobile_device_dialogs.h"

#include "controllers/device_actions_model.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/language_controller.h"
#include "models/device_model.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_host.h"
#include "widgets/elided_label.h"
#include "widgets/home/home_icons.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDebug>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace
{

using Counting = DeviceActionsModel::Counting;

// The primary button is raised and is the dialog's default, so Enter in a single-line field
// presses it; the others are flat.
QPushButton* dialogButton(const QString& text, const char* name, QWidget* parent, bool primary)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFlat(!primary);
    b->setDefault(primary);
    return b;
}

// Cancel and confirm at the foot of a dialog; cancel rejects it.
QPushButton* cancelConfirmRow(QDialog* d, QBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = dialogButton(tr_("cancel"), "cancel", d, false);
    auto* confirm = dialogButton(tr_("confirm"), "confirm", d, true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    // Returned unconnected: the caller decides what confirming does and whether the dialog may
    // close.
    return confirm;
}

// The dialog deletes itself once it is closed, accepted or rejected, so callers open it and never
// delete it. Nothing that runs later may count on it still being there.
QDialog* phoneDialog(QWidget* parent, const char* name, const QString& title)
{
    auto* d = new QDialog(parent);
    d->setObjectName(name);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(title);
    // Scales with the screen but stops at 320: a scaled width of 300 stays 300, one of 350 becomes
    // 320.
    d->setFixedWidth(std::min(320, int(std::lround(ScreenUtil::w(330)))));
    return d;
}

QLabel* titleLabel(QDialog* d, const QString& text, bool centred)
{
    auto* t = new QLabel(text, d);
    t->setObjectName("title");
    QFont f = t->font();
    f.setPixelSize(17);
    f.setBold(true);
    t->setFont(f);
    if (centred)
        t->setAlignment(Qt::AlignCenter);
    return t;
}

} // namespace

namespace
{

// The head of both edit dialogs: the centred title, a rule, the device's id.
QVBoxLayout* editHead(QDialog* d, const QString& title, const DeviceModel& device)
{
    // Constructed on the dialog, the layout becomes the dialog's own; the callers add their rows
    // below these.
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(titleLabel(d, title, true));
    auto* rule = new QFrame(d);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
    layout->addWidget(new QLabel(tr_("device_id") + ": " + device.deviceId, d));
    return layout;
}

using Refusal = std::optional<QString> (*)(const QString&, Counting);

// Confirm sends the typed text, trimmed, unless it is refused: then a warning
// toast, and the dialog stays open.
void confirmText(QDialog* d, QPushButton* confirm, std::function<QString()> typed, Refusal refusal,
    std::function<void(const QString&)> submit)
{
    // `typed` is a function so that the field is read at the click and not when the dialog is
    // built. Trimming comes before the check, so a text of nothing but blanks is judged as an
    // empty one.
    QObject::connect(confirm, &QPushButton::clicked, d, [d, typed, refusal, submit] {
        const QString text = typed().trimmed();
        if (const auto why = refusal(text, Counting::CodeUnits)) {
            ToastUtil::showWarning(*why);
            return;
        }
        // Closing only schedules the dialog's deletion for later, so this handler and what it
        // captured are still valid for the submit that follows.
        d->accept();
        submit(text);
    });
}

} // namespace

void MobileDeviceDialogs::editName(
    QWidget* context, const PageServices& services, const DeviceModel& device, From from)
{
    auto* d = phoneDialog(DialogHost::parentFor(context), "editNameDialog", tr_("edit_device_name"));
    QVBoxLayout* layout = editHead(d, tr_("edit_device_name"), device);
    // The old name stays readable here while the field below is being changed.
    layout->addWidget(new QLabel(trParams("original_name", { { "name", device.deviceName } }), d));
    auto* field = new QLineEdit(device.deviceName, d);
    field->setObjectName("field");
    field->setPlaceholderText(tr_("input_device_name"));
    layout->addWidget(field);
    auto* confirm = cancelConfirmRow(d, layout);
    // Copied because `device` is the caller's reference and may be gone by the time confirm is
    // pressed.
    const QString id = device.deviceId;
    // Where the dialog was opened from changes nothing but the wording of this failure line.
    const QString failureLine = from == From::Card ? QStringLiteral("edit device name failed: ")
                                                   : QStringLiteral("修改设备名称失败: ");
    confirmText(
        d, confirm, [field] { return field->text(); }, &DeviceActionsModel::nameRefusal,
        [id, services, failureLine](
            const QString& name) { DeviceActionsModel::submitName(services, id, name, failureLine); });
    // open() returns at once; the result arrives through the confirm handler. The focus is set
    // afterwards so that typing can start in the field.
    d->open();
    field->setFocus();
}

void MobileDeviceDialogs::editAddress(
    QWidget* context, const PageServices& services, const DeviceModel& device, From from)
{
    auto* d = phoneDialog(DialogHost::parentFor(context), "editAddressDialog", tr_("edit_address"));
    QVBoxLayout* layout = editHead(d, tr_("edit_address"), device);
    layout->addWidget(new QLabel(tr_("device_name") + ": " + device.deviceName, d));
    // A device without an address starts with an empty field. The field takes several lines, so
    // Enter adds a line here and does not confirm.
    auto* field = new QPlainTextEdit(device.address.value_or(QString()), d);
    field->setObjectName("field");
    field->setPlaceholderText(tr_("input_remark_address"));
    // Room for three lines of text plus 12 pixels.
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 12);
    layout->addWidget(field);
    auto* confirm = cancelConfirmRow(d, layout);
    const QString id = device.deviceId;
    const QString failureLine = from == From::Card ? QStringLiteral("edit device address failed: ")
                                                   : QStringLiteral("修改设备地址失败: ");
    // No empty check: an empty text clears the address.
    confirmText(
        d, confirm, [field] { return field->toPlainText(); }, &DeviceActionsModel::addressRefusal,
        [id, services, failureLine](const QString& address) {
            DeviceActionsModel::submitAddress(services, id, address, failureLine);
        });
    d->open();
    field->setFocus();
}

void MobileDeviceDialogs::deleteDevice(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    ConfirmDialog::Options o { tr_("delete_device"), tr_("delete_device_confirm"), tr_("confirm"),
        tr_("cancel") };
    // Set here and not for deleteCard, which only takes the card off the home page.
    o.destructive = true;
    auto* d = new ConfirmDialog(o, DialogHost::parentFor(context));
    d->setObjectName("deleteDeviceDialog");
    const QString id = device.deviceId;
    // The registry removes the device whether or not the service accepts,
    // and reports a refusal itself; the dialog does not wait for it.
    QObject::connect(d, &QDialog::accepted, d, [id, devices = services.devices] {
        if (!devices)
            return;
        // The pointer and the id are passed as parameters and not captured: parameters are copied
        // into the coroutine's frame, while captures live in the lambda object, which is gone once
        // this statement ends and the call is still waiting for its answer.
        [](QPointer<DeviceController> devices, QString id) -> QCoro::Task<void> {
            const auto r = co_await devices->deleteDevice(id);
            if (!r.ok())
                qDebug().noquote() << "删除设备失败: " << r.error();
        }(devices, id);
    });
    d->open();
}

namespace
{

// A year, month and day wheel over its own cancel and done, captioned in the
// picker's language; nothing before the day it opens. Turning the wheels
// changes nothing until done.
void openExpiryPicker(
    QDialog* d, const QLocale& locale, const QDateTime& initial, std::function<void(const QDate&)> done)
{
    auto* picker = new QDialog(d);
    picker->setObjectName("datePicker");
    picker->setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(picker);
    // Captions exist in two languages: English for an English locale, Chinese for any other.
    const bool english = locale.language() == QLocale::English;
    auto* head = new QHBoxLayout;
    auto* cancel = dialogButton(
        english ? QStringLiteral("Cancel") : QString::fromUtf8("取消"), "pickerCancel", picker, false);
    auto* ok = dialogButton(
        english ? QStringLiteral("Done") : QString::fromUtf8("完成"), "pickerDone", picker, false);
    head->addWidget(cancel);
    head->addStretch();
    head->addWidget(ok);
    l->addLayout(head);
    const QDate earliest = QDate::currentDate();
    // An initial date that already lies in the past opens the picker on today instead.
    const QDate start = std::max(initial.date(), earliest);
    auto wheel = [picker](const char* name, int low, int high, int value) {
        auto* w = new QSpinBox(picker);
        w->setObjectName(name);
        w->setRange(low, high);
        w->setValue(value);
        // Each wheel wraps by itself: going up from December gives January of the same year, with
        // the year wheel untouched.
        w->setWrapping(true);
        w->setAlignment(Qt::AlignCenter);
        w->setMinimumHeight(40);
        return w;
    };
    // With the current year as the lowest value, a date before today can only come from the month
    // or the day wheel.
    auto* year = wheel("pickerYear", earliest.year(), 9999, start.year());
    auto* month = wheel("pickerMonth", 1, 12, start.month());
    auto* day = wheel("pickerDay", 1, start.daysInMonth(), start.day());
    auto* wheels = new QHBoxLayout;
    for (QSpinBox* w : { year, month, day })
        wheels->addWidget(w, 1);
    l->addLayout(wheels);
    // The days follow the month, and a day before the earliest turns back to it.
    auto settle = [year, month, day, earliest] {
        // From 31 January to February of a year without a leap day, `last` is 28 and lowering the
        // maximum pulls the day down to 28. That change runs this handler once more, inside this
        // call.
        const int last = QDate(year->value(), month->value(), 1).daysInMonth();
        day->setMaximum(last);
        const QDate chosen(year->value(), month->value(), std::min(day->value(), last));
        // With today at 15 June, choosing 10 June of this year puts the wheels back on 15 June.
        // The year needs no correction, as its wheel cannot go below the current one.
        if (chosen < earliest) {
            // Without the blockers, setting the month would run this handler again while the day
            // still belongs to the old month.
            const QSignalBlocker by(year), bm(month), bd(day);
            month->setValue(earliest.month());
            // The maximum is set before the day: after a shorter month it could be too low to take
            // the earliest day.
            day->setMaximum(earliest.daysInMonth());
            day->setValue(earliest.day());
        }
    };
    // Connected after the wheels have their first values, so that building the picker does not set
    // off a correction.
    for (QSpinBox* w : { year, month, day })
        QObject::connect(w, &QSpinBox::valueChanged, picker, settle);
    QObject::connect(cancel, &QPushButton::clicked, picker, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, picker, [picker, year, month, day, done] {
        // The only place where the chosen date leaves the picker; cancelling or closing it leaves
        // the share's expiry as it was.
        done(QDate(year->value(), month->value(), day->value()));
        picker->accept();
    });
    picker->open();
}

// The share dialog's expiry row: the date, underlined in the accent colour;
// a tap opens the date picker in the app's language, nothing before today.
void addExpiryRow(
    QDialog* d, QVBoxLayout* layout, std::shared_ptr<QDateTime> expire, QPointer<LanguageController> language)
{
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(tr_("expire_date"), d));
    // Shows the same shared value that the confirm handler of the share dialog reads later, so the
    // text must be set again whenever that value changes.
    auto* date = new QPushButton(DeviceActionsModel::formatDate(*expire), d);
    date->setObjectName("expireDate");
    date->setFlat(true);
    date->setStyleSheet(QString("color: %1; text-decoration: underline;")
                            .arg(cssColor(AppThemeExtension::current().accentColor)));
    dateRow->addWidget(date);
    dateRow->addStretch();
    layout->addLayout(dateRow);
    QObject::connect(date, &QPushButton::clicked, d, [d, date, expire, language] {
        // Asked at each tap, so the picker follows the language in use at that moment; without a
        // language controller it goes by "system".
        const QLocale locale = DeviceActionsModel::datePickerLocale(
            language ? language->language() : QStringLiteral("system"));
        // The plain `date` pointer holds because the picker is a child of the dialog that also
        // owns the button, so it cannot outlive it.
        openExpiryPicker(d, locale, *expire, [date, expire](const QDate& chosen) {
            // Only the date is replaced. The time of day stays the one worked out when the share
            // dialog was opened.
            expire->setDate(chosen);
            date->setText(DeviceActionsModel::formatDate(*expire));
        });
    });
}

// The share dialog's control row (not allowed unless chosen); its "allow" button.
QRadioButton* addControlRow(QDialog* d, QVBoxLayout* layout)
{
    auto* controlRow = new QHBoxLayout;
    controlRow->addWidget(new QLabel(tr_("control"), d));
    // Radio buttons with the same parent exclude each other, so both sit directly on the dialog
    // and no button group is needed. Another pair on this dialog would need a group of its own.
    auto* allow = new QRadioButton(tr_("allow"), d);
    allow->setObjectName("allow");
    auto* notAllow = new QRadioButton(tr_("not_allow"), d);
    notAllow->setObjectName("not_allow");
    notAllow->setChecked(true);
    controlRow->addWidget(allow);
    controlRow->addWidget(notAllow);
    controlRow->addStretch();
    layout->addLayout(controlRow);
    return allow;
}

// The drawer's trace of a confirmed share.
// The card tells a failed share in a snackbar titled "error", the drawer in
// an error toast.
void tellShareFailure(MobileDeviceDialogs::From from, const QString& message)
{
    if (from == MobileDeviceDialogs::From::Card)
        ToastUtil::showTitledSnackbar(ToastUtil::Kind::Error, tr_("error"), message);
    else
        ToastUtil::showError(message);
}

// Called for the drawer only, and before the date's length is checked, so a refused date is traced
// too.
void traceShare(const QString& deviceId, const QDateTime& expire, bool allowControl, const QString& text)
{
    qDebug().noquote() << "=== 分享对话框确定按钮点击 ===";
    qDebug().noquote() << "deviceId: " << deviceId;
    qDebug().noquote() << "selectedDate: " << expire.toString(Qt::ISODate);
    qDebug().noquote() << "allowControl: " << allowControl;
    qDebug().noquote() << "expireDate (formatted): " << text;
    qDebug().noquote() << "allowControl (int): " << (allowControl ? 1 : 0);
}

} // namespace

void MobileDeviceDialogs::share(
    QWidget* context, const PageServices& services, const DeviceModel& device, From from)
{
    auto* d = phoneDialog(DialogHost::parentFor(context), "shareDialog", tr_("share_device"));
    // Shared by the expiry row, its picker and the confirm handler: a date picked in one is what
    // the other sends. The handlers keep it alive after share() has returned.
    auto expire = std::make_shared<QDateTime>(
        QDateTime::currentDateTime().addSecs(DeviceActionsModel::kShareDefaultSeconds));
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(titleLabel(d, tr_("share_device"), false));
    layout->addWidget(new QLabel(device.deviceName, d));
    auto* id = new QLabel(device.deviceId, d);
    // The id in the name's colour at half strength.
    id->setObjectName(QStringLiteral("shareDeviceId"));
    id->setStyleSheet(
        QString("color: %1;").arg(cssColor(withAlpha(d->palette().color(QPalette::WindowText), 0.5))));
    layout->addWidget(id);
    addExpiryRow(d, layout, expire, services.language);
    QRadioButton* allow = addControlRow(d, layout);
    auto* confirm = cancelConfirmRow(d, layout);

    const QString deviceId = device.deviceId, deviceName = device.deviceName;
    // The parent for the result dialog is settled now, since this dialog will be closed by then.
    // The guarded pointer turns null if that widget is destroyed while the service is answering.
    QPointer<QWidget> resultContext = DialogHost::parentFor(context);
    QObject::connect(
        confirm, &QPushButton::clicked, d, [d, allow, expire, deviceId, deviceName, resultContext, from] {
            const QString text = DeviceActionsModel::formatDate(*expire);
            if (from == From::Drawer)
                traceShare(deviceId, *expire, allow->isChecked(), text);
            // A formatted date that is not 10 characters long is reported, and the return leaves
            // the dialog open for another choice.
            if (text.size() != 10) {
                qDebug().noquote() << "错误：日期格式不正确: " << text;
                tellShareFailure(from, tr_("date_format_error"));
                return;
            }
            // The choices are read into locals before the dialog is closed, and the call after it
            // works on these alone.
            const bool control = allow->isChecked();
            const QDateTime when = *expire;
            d->accept();
            // The returned task is not awaited: the coroutine runs on by itself and reports
            // success or failure on its own.
            createShare(resultContext, deviceName, deviceId, when, control, from);
        });
    d->open();
}

// Parameters are taken by value because the coroutine goes on after its caller has returned;
// references could dangle once it resumes.
QCoro::Task<void> MobileDeviceDialogs::createShare(QPointer<QWidget> context, QString deviceName,
    QString deviceId, QDateTime expireDate, bool allowControl, From from)
{
    const bool trace = from == From::Drawer;
    if (trace) {
        qDebug().noquote() << "=== _createShare 方法调用 ===";
        qDebug().noquote() << "deviceId: " << deviceId;
        qDebug().noquote() << "expireDate (DateTime): " << expireDate.toString(Qt::ISODate);
        qDebug().noquote() << "allowControl (bool): " << allowControl;
        qDebug().noquote() << "expireDate (formatted): " << DeviceActionsModel::formatDate(expireDate);
        qDebug().noquote() << "allowControl (int): " << (allowControl ? 1 : 0);
    }
    const DeviceActionsModel::ShareOutcome out
        = co_await DeviceActionsModel::createShare(deviceId, expireDate, allowControl);
    // The answer holds the share text, which grants the share: only whether
    // it came is written down, never the text.
    if (trace) {
        qDebug().noquote() << "=== API 响应 ===";
        qDebug().noquote() << "share created: " << out.created << " deviceId: " << deviceId;
    }
    // Without a created share no result dialog opens; the outcome's message is told in the manner
    // of the place the share was started from.
    if (!out.created) {
        if (trace)
            qDebug().noquote() << "创建分享失败，错误信息: " << out.message;
        tellShareFailure(from, out.message);
        co_return;
    }
    // Both codes are optional, and the result dialog leaves out the section of one that did not
    // come.
    showShareResult(context, deviceName, deviceId, out.shareCode, out.qrCode);
}

void MobileDeviceDialogs::showShareResult(QWidget* context, const QString& deviceName,
    const QString& deviceId, const std::optional<QString>& shareCode, const std::optional<QString>& qrCode)
{
    auto* d = phoneDialog(DialogHost::parentFor(context), "shareResultDialog", tr_("share_created"));
    auto* outer = new QVBoxLayout(d);
    outer->addWidget(titleLabel(d, tr_("share_created"), false));
    auto* scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tall enough for the picture and the copy button on a phone's screen.
    scroll->setMinimumHeight(std::min(560, int(std::lround(ScreenUtil::h(560)))));
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    // No side margins: the picture's 280 units fit the dialog's width.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget(content);
    box->setObjectName("deviceBox");
    box->setAttribute(Qt::WA_StyledBackground);
    QColor tint = AppThemeExtension::current().accentColor;
    tint.setAlphaF(0.1);
    // The id selector keeps the tint and the rounded corners on the box itself; without it the
    // labels inside would take them over as well.
    box->setStyleSheet(QString("#deviceBox { background: %1; border-radius: 8px; }").arg(cssColor(tint)));
    auto* boxLayout = new QVBoxLayout(box);
    auto* name = new ElidedLabel(box);
    name->setObjectName("shareName");
    name->setFullText(deviceName);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    boxLayout->addWidget(name);
    auto* id = new QLabel(deviceId, box);
    id->setStyleSheet("color: grey; font-size: 12px;");
    boxLayout->addWidget(id);
    layout->addWidget(box);
    if (qrCode) {
        layout->addWidget(new QLabel(tr_("qr_code"), content));
        // The same length serves as width and height, so the picture's place is square and keeps
        // its size even if no image can be decoded.
        const int side = int(std::lround(ScreenUtil::w(280)));
        auto* image = new QLabel(content);
        image->setObjectName("qrImage");
        image->setFixedSize(side, side);
        image->setAlignment(Qt::AlignCenter);
        QImage img;
        // The prefix has to go before decoding: fromBase64 skips characters outside its alphabet
        // but would take the prefix's letters as data and so shift the image's bytes.
        const QByteArray bytes
            = QByteArray::fromBase64(DeviceActionsModel::_removeBase64Prefix(*qrCode).toLatin1());
        // The format is recognised from the data itself; empty or damaged bytes make this false.
        if (img.loadFromData(bytes))
            image->setPixmap(
                QPixmap::fromImage(img).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            image->setText(QStringLiteral("—")); // not an image: the dialog stays usable
        layout->addWidget(image, 0, Qt::AlignHCenter);
    }
    if (shareCode) {
        layout->addWidget(new QLabel(tr_("share_code"), content));
        auto* copy = dialogButton(tr_("copy_share_code"), "copyShareCode", content, true);
        copy->setMinimumSize(100, 40);
        // Copied for the handler, which runs long after the caller's argument may have gone.
        const QString code = *shareCode;
        QObject::connect(copy, &QPushButton::clicked, copy, [code] {
            QGuiApplication::clipboard()->setText(code);
            ToastUtil::showSnackbar(ToastUtil::Kind::Success, tr_("share_code_copied"));
        });
        layout->addWidget(copy, 0, Qt::AlignLeft);
    }
    // A grey clock beside the two lines of how long the code serves.
    auto* validRow = new QHBoxLayout;
    auto* clock = new QLabel(content);
    clock->setObjectName("validClock");
    clock->setPixmap(HomeIcons::icon(HomeIcons::Kind::Clock, QColor(0xFF9E9E9E), 20).pixmap(20, 20));
    validRow->addWidget(clock, 0, Qt::AlignVCenter);
    // Worked out once, from the moment the dialog is built; it does not move on while the dialog
    // stays open.
    auto* valid = new QLabel(tr_("share_qr_expire_until") + "\n"
            + DeviceActionsModel::validUntilText(QDateTime::currentDateTime()),
        content);
    valid->setObjectName("validUntil");
    valid->setStyleSheet("color: grey;");
    validRow->addWidget(valid, 1);
    layout->addLayout(validRow);
    // Set once the content has its layout, since a layout added afterwards would leave the content
    // invisible. The scroll area owns the widget from here on.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // Put below the scroll area and not inside it, so it stays in reach however long the content
    // is. It just closes the dialog, as the share already exists.
    auto* confirm = dialogButton(tr_("confirm"), "confirm", d, true);
    QObject::connect(confirm, &QPushButton::clicked, d, &QDialog::accept);
    outer->addWidget(confirm, 0, Qt::AlignRight);
    d->open();
}

namespace
{

// The group choice's list: transparent over the dialog's panel.
QScrollArea* groupScroll(QDialog* d)
{
    // The second selector of the style below reaches the content widget: scroll area, then its
    // viewport, then the content.
    auto* scroll = new QScrollArea(d);
    scroll->setObjectName("groups");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The dialog's own panel shows through the list.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    return scroll;
}

// One group's entry; the device's own group is marked and does nothing, a
// tap on another moves the device there and reloads the registry.
QToolButton* groupEntry(QDialog* d, QWidget* content, const GroupModel& g, bool isCurrent, const QString& id,
    const PageServices& services)
{
    const auto& ext = AppThemeExtension::current();
    const QColor text = d->palette().color(QPalette::WindowText);
    auto* entry = new QToolButton(content);
    // The name carries the group's id, so group 7 gives "group_7" and two groups with the same
    // title remain distinct.
    entry->setObjectName(QStringLiteral("group_%1").arg(g.groupId));
    entry->setProperty("current", isCurrent);
    entry->setAutoRaise(true);
    entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry->setMinimumHeight(44);
    entry->setIcon(HomeIcons::icon(HomeIcons::Kind::Group, isCurrent ? ext.accentColor : text, 20));
    entry->setText(isCurrent ? g.groupName + QStringLiteral("  ✓") : g.groupName);
    if (isCurrent) {
        entry->setStyleSheet(QString("color: %1;").arg(cssColor(ext.accentColor)));
        // Returning before the click is connected is what makes the current group's entry do
        // nothing.
        return entry; // the device is there already
    }
    // The group and the services are copied, since the list the reference points into is a local
    // of fillGroups and is gone when the user taps.
    QObject::connect(entry, &QToolButton::clicked, d, [d, id, g, services] {
        d->accept();
        // As in deleteDevice, the coroutine gets its values as parameters, so it can go on after
        // the dialog and this handler have been deleted.
        [](QPointer<GroupController> groups, QPointer<DeviceController> devices, QString id,
            int groupId) -> QCoro::Task<void> {
            if (!groups)
                co_return;
            // The device controller is tested after the wait, because it may have been destroyed
            // meanwhile. The devices are reloaded only if the assignment succeeded.
            if (co_await groups->assignDeviceToGroup(id, groupId) && devices)
                co_await devices->refreshDevices();
        }(services.groups, services.devices, id, g.groupId);
    });
    return entry;
}

// Fills the list anew from the group controller's groups.
void fillGroups(QDialog* d, QScrollArea* scroll, const QString& id, std::optional<int> current,
    const PageServices& services)
{
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // No group controller counts as no groups, so the same hint is shown in both cases.
    const QList<GroupModel> groups = services.groups ? services.groups->groups() : QList<GroupModel>();
    if (groups.isEmpty()) {
        auto* hint = new QLabel(tr_("no_groups_available"), content);
        hint->setObjectName("noGroups");
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        list->addWidget(hint, 1);
    }
    for (int i = 0; i < groups.size(); ++i) {
        if (i > 0) {
            auto* rule = new QFrame(content);
            rule->setFrameShape(QFrame::HLine);
            list->addWidget(rule);
        }
        // A device that belongs to no group leaves every entry unmarked, and each of them can be
        // tapped.
        const bool isCurrent = current && *current == groups[i].groupId;
        list->addWidget(groupEntry(d, content, groups[i], isCurrent, id, services));
    }
    // Keeps the entries together at the top when the list is taller than they are; the hint fills
    // the space by its own stretch.
    if (!groups.isEmpty())
        list->addStretch();
    scroll->setWidget(content); // drops the previous entries
    // As tall as its entries, up to a phone's comfortable list.
    const int most = std::min(300, int(std::lround(ScreenUtil::h(300))));
    // Where the cap is 300, content 40 high gives 80, 200 gives 202 and 500 gives 300, beyond
    // which the list scrolls.
    scroll->setFixedHeight(std::clamp(content->sizeHint().height() + 2, 80, most));
}

} // namespace

void MobileDeviceDialogs::addToGroup(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    auto* d = phoneDialog(DialogHost::parentFor(context), "selectGroupDialog", tr_("select_group"));
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(titleLabel(d, tr_("select_group"), false));
    auto* scroll = groupScroll(d);
    layout->addWidget(scroll);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = dialogButton(tr_("cancel"), "cancel", d, false);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);

    const QString id = device.deviceId;
    // Taken when the dialog opens: refilling the list renews the groups but keeps the mark on this
    // one.
    const std::optional<int> current = device.groupId;
    // The entries follow the group controller's list for as long as the
    // dialog is open; it never reloads the list itself.
    auto rebuild = [d, scroll, id, current, services] { fillGroups(d, scroll, id, current, services); };
    // The first fill is done by hand, as the signal only tells of later changes.
    rebuild();
    // With the dialog as the connection's context, its deletion ends the updates, so the rebuild
    // never touches a deleted dialog or list.
    if (services.groups)
        QObject::connect(services.groups, &GroupController::groupsChanged, d, rebuild);
    d->open();
}

// Works without a dialog or a question. Both arguments are taken by value, so they stay valid
// while the answer is awaited.
QCoro::Task<void> MobileDeviceDialogs::removeFromGroup(PageServices services, QString deviceId)
{
    const QPointer<GroupController> groups = services.groups;
    const QPointer<DeviceController> devices = services.devices;
    if (!groups)
        co_return;
    // No value stands for no group. As with a move, the reload waits for success and for a device
    // controller that still exists.
    if (co_await groups->assignDeviceToGroup(deviceId, std::nullopt) && devices)
        co_await devices->refreshDevices();
}

void MobileDeviceDialogs::deleteCard(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    // The four texts fill the options in order: title, message, confirm, cancel. The other options
    // keep their defaults.
    auto* d
        = new ConfirmDialog({ tr_("delete_card"), tr_("delete_card_confirm"), tr_("confirm"), tr_("cancel") },
            DialogHost::parentFor(context));
    d->setObjectName("deleteCardDialog");
    const QString id = device.deviceId;
    // Only the home card goes; the dialog does not wait for it.
    QObject::connect(d, &QDialog::accepted, d, [id, devices = services.devices] {
        // Tested when the user accepts and not when the dialog opens, because the controller may
        // go away in between.
        if (devices)
            devices->removeFromHomeCards(id);
    });
    d->open();
}
