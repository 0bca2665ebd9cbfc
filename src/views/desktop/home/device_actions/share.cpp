// Sharing a device: the share dialog with its date picker, the share request
// and the dialog with the share code and its QR code.
#include "views/desktop/home/device_actions.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/language_controller.h"
#include "models/device_model.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_host.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDebug>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "views/desktop/home/device_actions/action_parts.h"
#include <nlohmann/json.hpp>

namespace
{
// The share dialog: expiry date (with a date picker) and the control right.
class ShareDialog : public QDialog
{
public:
    ShareDialog(QWidget* parent, const DeviceModel& d, QPointer<LanguageController> language)
        : QDialog(parent)
        , m_language(std::move(language))
    {
        setObjectName("shareDialog");
        setAttribute(Qt::WA_DeleteOnClose);
        m_expire = QDateTime::currentDateTime().addSecs(DeviceActionsModel::kShareDefaultSeconds);
        QVBoxLayout* layout = device_action_parts::accentFrame(this, tr_("share_device"));
        setFixedWidth(320); // after the frame: this dialog keeps its own width
        layout->addWidget(new QLabel(d.deviceName, this));
        auto* id = new QLabel(d.deviceId, this);
        id->setEnabled(false);
        layout->addWidget(id);
        auto* dateRow = new QHBoxLayout;
        dateRow->addWidget(new QLabel(tr_("expire_date"), this));
        m_date = new QPushButton(this);
        m_date->setObjectName("expireDate");
        m_date->setFlat(true);
        m_date->setStyleSheet(device_action_parts::accentCss() + "text-decoration: underline;");
        dateRow->addWidget(m_date);
        dateRow->addStretch();
        layout->addLayout(dateRow);
        auto* controlRow = new QHBoxLayout;
        controlRow->addWidget(new QLabel(tr_("control"), this));
        // Both radio buttons have this dialog as parent, which makes Qt treat them as one
        // exclusive group without a QButtonGroup. A second pair with the same parent would join
        // that group and need its own.
        m_allow = new QRadioButton(tr_("allow"), this);
        m_allow->setObjectName("allow");
        m_notAllow = new QRadioButton(tr_("not_allow"), this);
        m_notAllow->setObjectName("not_allow");
        // Control is refused unless the user switches it on, since allowControl() reads just the
        // other button.
        m_notAllow->setChecked(true);
        controlRow->addWidget(m_allow);
        controlRow->addWidget(m_notAllow);
        controlRow->addStretch();
        layout->addLayout(controlRow);
        auto* confirm = device_action_parts::addCancelConfirmRow(this, layout);
        connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
        connect(m_date, &QPushButton::clicked, this, [this] { openPicker(); });
        showDate();
    }
    QDateTime expireDate() const { return m_expire; }
    bool allowControl() const { return m_allow->isChecked(); }
    // Replaces the day and keeps the time of day: an expiry of 14:20 on the 3rd with the 9th
    // picked becomes 14:20 on the 9th. The text is refreshed in the same step, so the button and
    // expireDate() agree.
    void setExpireDate(const QDate& date)
    {
        m_expire.setDate(date);
        showDate();
    }

private:
    void showDate() { m_date->setText(DeviceActionsModel::formatDate(m_expire)); }
    void openPicker()
    {
        auto* picker = new QDialog(this);
        picker->setObjectName("datePicker");
        picker->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(picker);
        auto* calendar = new QCalendarWidget(picker);
        calendar->setObjectName("calendar");
        // The controller is held weakly and may be gone by the time the date is clicked; "system"
        // is then used as the language.
        calendar->setLocale(DeviceActionsModel::datePickerLocale(
            m_language ? m_language->language() : QStringLiteral("system")));
        calendar->setMinimumDate(QDate::currentDate());
        calendar->setSelectedDate(m_expire.date());
        layout->addWidget(calendar);
        auto* confirm = device_action_parts::addCancelConfirmRow(picker, layout);
        // The picked day is taken over on confirm, before the picker closes and frees the
        // calendar. With the picker as context object, the connection ends together with it.
        connect(confirm, &QPushButton::clicked, picker, [this, picker, calendar] {
            setExpireDate(calendar->selectedDate());
            picker->accept();
        });
        picker->open();
    }

    QPointer<LanguageController> m_language;
    QDateTime m_expire;
    QPushButton* m_date;
    QRadioButton* m_allow;
    QRadioButton* m_notAllow;
};
} // namespace

void DeviceActions::showShareDialog(QWidget* context, const PageServices& services, const DeviceModel& device)
{
    auto* d = new ShareDialog(device_action_parts::dialogParent(context), device, services.language);
    // Copied because the dialog opens without blocking: the caller's device may be gone when the
    // user confirms.
    const QString name = device.deviceName, id = device.deviceId;
    QPointer<QWidget> ctx(context);
    // Date and control right are read inside the handler, while the dialog still exists;
    // WA_DeleteOnClose rules out a later read. A cancelled dialog doesn't emit accepted, so no
    // request is made.
    QObject::connect(d, &QDialog::accepted, d,
        [d, ctx, name, id] { _createShare(ctx, name, id, d->expireDate(), d->allowControl()); });
    d->open();
}

// Takes the strings and the date by value because a coroutine outlives the call: references could
// dangle once it suspends at the request.
QCoro::Task<void> DeviceActions::_createShare(
    QWidget* context, QString deviceName, QString deviceId, QDateTime expireDate, bool allowControl)
{
    // Has to be set up before co_await: the page may be destroyed during the request, and this
    // pointer then reads null while the plain one would dangle.
    QPointer<QWidget> ctx(context);
    const DeviceActionsModel::ShareOutcome out
        = co_await DeviceActionsModel::createShare(deviceId, expireDate, allowControl);
    if (!out.created) {
        ToastUtil::showError(out.message);
        co_return;
    }
    _showShareResult(ctx, deviceName, deviceId, out.shareCode, out.qrCode);
}

void DeviceActions::_showShareResult(QWidget* context, const QString& deviceName, const QString& deviceId,
    const std::optional<QString>& shareCode, const std::optional<QString>& qrCode)
{
    QWidget* parent = DialogHost::parentFor(context);
    auto* d = new QDialog(parent);
    d->setObjectName("shareResultDialog");
    d->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout* outer = device_action_parts::accentFrame(d, tr_("share_created"));
    d->setFixedWidth(320); // after the frame: this dialog keeps its own width
    // The content scrolls by itself; the confirm button goes into the outer layout below, so it
    // stays in reach however tall the content gets.
    auto* scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    auto* name = new QLabel(deviceName, content);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    layout->addWidget(name);
    layout->addWidget(new QLabel(deviceId, content));
    // An empty value is as good as none: its block is left out.
    if (qrCode && !qrCode->trimmed().isEmpty()) {
        layout->addWidget(new QLabel(tr_("qr_code"), content));
        auto* image = new QLabel(content);
        image->setObjectName("qrImage");
        image->setFixedSize(200, 200);
        // fromBase64 by default skips characters outside its alphabet but decodes ordinary
        // letters, so a prefix left on the text would spoil the image bytes. The picture is fitted
        // in proportion: 400 by 300 becomes 200 by 150.
        QImage img;
        if (img.loadFromData(
                QByteArray::fromBase64(DeviceActionsModel::_removeBase64Prefix(*qrCode).toLatin1()), "PNG"))
            image->setPixmap(
                QPixmap::fromImage(img).scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            image->setText(QStringLiteral("—")); // not an image: the dialog stays usable
        layout->addWidget(image, 0, Qt::AlignHCenter);
    }
    if (shareCode && !shareCode->trimmed().isEmpty()) {
        layout->addWidget(new QLabel(tr_("share_code"), content));
        auto* copy = device_action_parts::button(tr_("copy_share_code"), "copyShareCode", content);
        // The click comes after this method has returned, so the handler needs its own copy of the
        // text.
        const QString code = *shareCode;
        QObject::connect(copy, &QPushButton::clicked, copy, [code] {
            QGuiApplication::clipboard()->setText(code);
            ToastUtil::showSuccess(tr_("share_code_copied"));
        });
        layout->addWidget(copy);
    }
    // Worked out from the moment this dialog is built; the expiry date chosen for the share isn't
    // passed to this method.
    auto* valid = new QLabel(
        tr_("share_qr_expire_until") + " " + DeviceActionsModel::validUntilText(QDateTime::currentDateTime()),
        content);
    valid->setObjectName("validUntil");
    valid->setStyleSheet("color: grey;");
    layout->addWidget(valid);
    // Set after the layout is in place, as QScrollArea requires; a layout added to the content
    // later would leave it invisible.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto* confirm = device_action_parts::button(tr_("confirm"), "confirm", d, true);
    QObject::connect(confirm, &QPushButton::clicked, d, &QDialog::accept);
    outer->addWidget(confirm, 0, Qt::AlignRight);
    d->open();
}
