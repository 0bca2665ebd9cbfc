#include "views/desktop/home/device_actions.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/language_controller.h"
#include "models/device_model.h"
#include "platform/registry.h"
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

#include <nlohmann/json.hpp>

namespace
{

QWidget* dialogParent(QWidget* context)
{
    return context ? context->window() : nullptr;
}

QString accentCss()
{
    return QString("color: %1;").arg(cssColor(AppThemeExtension::current().accentColor));
}

std::optional<QString> reasonOf(const nlohmann::json& body)
{
    for (const char* key : { "message", "msg" }) {
        auto it = body.find(key);
        if (it != body.end() && it->is_string() && !it->get<std::string>().empty())
            return QString::fromStdString(it->get<std::string>());
    }
    return std::nullopt;
}

bool codeIsZero(const nlohmann::json& body)
{
    auto it = body.find("code");
    return it != body.end() && it->is_number_integer() && it->get<long long>() == 0;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent, bool accent = false)
{
    // The theme fills buttons with the accent colour; the secondary choice of a
    // dialog is a text button so that the primary one stands out.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFlat(!accent);
    b->setDefault(accent);
    return b;
}

// The cancel / confirm row at the foot of a dialog; cancel rejects it, the
// caller decides what confirm does.
QPushButton* addCancelConfirmRow(QDialog* dialog, QBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = button(tr_("cancel"), "cancel", dialog);
    auto* confirm = button(tr_("confirm"), "confirm", dialog, true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return confirm;
}

// The rename and address dialog: content lines, one text field, cancel and
// confirm. confirm hands the trimmed text to the check; the dialog closes
// only when the check accepts it.
class TextEditDialog : public QDialog
{
public:
    using Check = std::function<bool(const QString&)>;
    using Submit = std::function<void(const QString&)>;
    TextEditDialog(QWidget* parent, const QString& name, const QString& title, const QStringList& lines,
        const QString& text, const QString& hint, bool multiLine, Check check, Submit submit, int titleSize)
        : QDialog(parent)
        , m_check(std::move(check))
        , m_submit(std::move(submit))
    {
        setObjectName(name);
        setWindowTitle(title);
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        auto* t = new QLabel(title, this);
        t->setObjectName("title");
        QFont f = t->font();
        f.setPixelSize(titleSize);
        f.setBold(true);
        t->setFont(f);
        layout->addWidget(t);
        for (const QString& l : lines) {
            auto* label = new QLabel(l, this);
            label->setObjectName("content");
            layout->addWidget(label);
        }
        if (multiLine) {
            m_multi = new QPlainTextEdit(text, this);
            m_multi->setObjectName("field");
            m_multi->setPlaceholderText(hint);
            m_multi->setFixedHeight(m_multi->fontMetrics().lineSpacing() * 3 + 12);
            layout->addWidget(m_multi);
        } else {
            m_line = new QLineEdit(text, this);
            m_line->setObjectName("field");
            m_line->setPlaceholderText(hint);
            layout->addWidget(m_line);
        }
        auto* confirm = addCancelConfirmRow(this, layout);
        connect(confirm, &QPushButton::clicked, this, [this] {
            const QString value = fieldText().trimmed();
            if (!m_check(value))
                return;
            accept(); // the dialog closes before its request starts
            m_submit(value);
        });
    }
    QString fieldText() const { return m_line ? m_line->text() : m_multi->toPlainText(); }
    void focusField()
    {
        if (m_line)
            m_line->setFocus();
        else
            m_multi->setFocus();
    }

private:
    Check m_check;
    Submit m_submit;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
};

void openTextDialog(TextEditDialog* d)
{
    d->open();
    d->focusField();
}

DeviceController* devices()
{
    return Registry::instance().find<DeviceController>();
}

QCoro::Task<void> refreshRegistry()
{
    if (auto* c = devices())
        co_await c->refreshDevices();
}

QCoro::Task<void> reportUpdate(ApiResult r, const char* debugLine, DeviceActions::Side side)
{
    if (!r.ok()) {
        ToastUtil::showError(trParams("update_failed_with_reason", { { "reason", r.error() } }));
        if (side == DeviceActions::Side::Card)
            qDebug().noquote() << debugLine << r.error();
        co_return;
    }
    if (codeIsZero(r.value())) {
        ToastUtil::showSuccess(tr_("update_success"));
        co_await refreshRegistry();
    } else {
        ToastUtil::showError(reasonOf(r.value()).value_or(tr_("update_failed")));
    }
}

QLocale pickerLocale()
{
    QString language = QStringLiteral("system");
    if (auto* lc = Registry::instance().find<LanguageController>())
        language = lc->language();
    const QLocale simplified(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    const QLocale traditional(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (language == "zh_CN")
        return simplified;
    if (language == "zh_TW")
        return traditional;
    if (language == "en_US")
        return english;
    if (language == "system") {
        const QLocale sys = QLocale::system();
        if (sys.language() == QLocale::Chinese)
            return (sys.territory() == QLocale::Taiwan || sys.territory() == QLocale::HongKong) ? traditional
                                                                                                : simplified;
        if (sys.language() == QLocale::English)
            return english;
    }
    return simplified;
}

// The share dialog: expiry date (with a date picker) and the control right.
class ShareDialog : public QDialog
{
public:
    ShareDialog(QWidget* parent, const DeviceModel& d)
        : QDialog(parent)
    {
        setObjectName("shareDialog");
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedWidth(320);
        m_expire = QDateTime::currentDateTime().addSecs(DeviceActions::kShareDefaultSeconds);
        auto* layout = new QVBoxLayout(this);
        auto* title = new QLabel(tr_("share_device"), this);
        title->setObjectName("title");
        title->setStyleSheet(accentCss());
        layout->addWidget(title);
        layout->addWidget(new QLabel(d.deviceName, this));
        auto* id = new QLabel(d.deviceId, this);
        id->setEnabled(false);
        layout->addWidget(id);
        auto* dateRow = new QHBoxLayout;
        dateRow->addWidget(new QLabel(tr_("expire_date"), this));
        m_date = new QPushButton(this);
        m_date->setObjectName("expireDate");
        m_date->setFlat(true);
        m_date->setStyleSheet(accentCss() + "text-decoration: underline;");
        dateRow->addWidget(m_date);
        dateRow->addStretch();
        layout->addLayout(dateRow);
        auto* controlRow = new QHBoxLayout;
        controlRow->addWidget(new QLabel(tr_("control"), this));
        m_allow = new QRadioButton(tr_("allow"), this);
        m_allow->setObjectName("allow");
        m_notAllow = new QRadioButton(tr_("not_allow"), this);
        m_notAllow->setObjectName("not_allow");
        m_notAllow->setChecked(true);
        controlRow->addWidget(m_allow);
        controlRow->addWidget(m_notAllow);
        controlRow->addStretch();
        layout->addLayout(controlRow);
        auto* confirm = addCancelConfirmRow(this, layout);
        connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
        connect(m_date, &QPushButton::clicked, this, [this] { openPicker(); });
        showDate();
    }
    QDateTime expireDate() const { return m_expire; }
    bool allowControl() const { return m_allow->isChecked(); }
    void setExpireDate(const QDate& date)
    {
        m_expire.setDate(date);
        showDate();
    }

private:
    void showDate() { m_date->setText(DeviceActions::formatDate(m_expire)); }
    void openPicker()
    {
        auto* picker = new QDialog(this);
        picker->setObjectName("datePicker");
        picker->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(picker);
        auto* calendar = new QCalendarWidget(picker);
        calendar->setObjectName("calendar");
        calendar->setLocale(pickerLocale());
        calendar->setMinimumDate(QDate::currentDate());
        calendar->setSelectedDate(m_expire.date());
        layout->addWidget(calendar);
        auto* confirm = addCancelConfirmRow(picker, layout);
        connect(confirm, &QPushButton::clicked, picker, [this, picker, calendar] {
            setExpireDate(calendar->selectedDate());
            picker->accept();
        });
        picker->open();
    }

    QDateTime m_expire;
    QPushButton* m_date;
    QRadioButton* m_allow;
    QRadioButton* m_notAllow;
};

} // namespace

QString DeviceActions::localText(const QString& key)
{
    const QString t = tr_(key);
    if (t != key)
        return t;
    const auto locale = AppTranslations::locale();
    const bool chinese = !locale || locale->language() == QLocale::Chinese;
    const bool traditional = locale && chinese
        && (locale->script() == QLocale::TraditionalChineseScript || locale->territory() == QLocale::Taiwan
            || locale->territory() == QLocale::HongKong);
    static const QHash<QString, QStringList> texts = {
        { "no_group_hint",
            { "暂无分组，请先在分组管理中创建", "暫無分組，請先在分組管理中建立",
                "No groups yet, create one in Group Management" } },
        { "add_to_group_success", { "已添加到分组", "已加入分組", "Added to group" } },
        { "remove_from_group_success", { "已移出分组", "已移出分組", "Removed from group" } },
    };
    const auto it = texts.find(key);
    if (it == texts.end())
        return key;
    return it->at(!chinese ? 2 : traditional ? 1 : 0);
}

bool DeviceActions::hasControlRight(const DeviceModel& d)
{
    return !d.isShared || d.allowControl;
}

int DeviceActions::_calculateCharLength(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) ? 2 : 1;
    return n;
}

int DeviceActions::_calcCharLen(const QString& text)
{
    int n = 0;
    for (char32_t cp : text.toUcs4())
        n += (cp >= 0x4E00 && cp <= 0x9FFF) ? 2 : 1;
    return n;
}

int DeviceActions::weight(const QString& text, Side side)
{
    return side == Side::Card ? _calculateCharLength(text) : _calcCharLen(text);
}

void DeviceActions::showEditNameDialog(QWidget* context, const DeviceModel& device, Side side)
{
    QStringList lines { tr_("device_id") + ": " + device.deviceId };
    if (side == Side::Card)
        lines << trParams("original_name", { { "name", device.deviceName } });
    const QString id = device.deviceId;
    auto* d = new TextEditDialog(
        dialogParent(context), "editNameDialog", tr_("edit_device_name"), lines, device.deviceName,
        tr_("input_device_name"), false,
        [id, side](const QString& name) {
            if (name.isEmpty()) {
                ToastUtil::showWarning(tr_("device_name_empty"));
                return false;
            }
            if (weight(name, side) > kNameLimit) {
                ToastUtil::showWarning(
                    trParams("device_name_too_long", { { "count", QString::number(kNameLimit) } }));
                return false;
            }
            return true;
        },
        [id, side](const QString& name) { submitName(id, name, side); }, side == Side::Card ? 18 : 16);
    openTextDialog(d);
}

void DeviceActions::showEditAddressDialog(QWidget* context, const DeviceModel& device, Side side)
{
    QStringList lines;
    if (side == Side::Card)
        lines << tr_("device_id") + ": " + device.deviceId;
    lines << tr_("device_name") + ": " + device.deviceName;
    const QString id = device.deviceId;
    auto* d = new TextEditDialog(
        dialogParent(context), "editAddressDialog", tr_("edit_address"), lines,
        device.address.value_or(QString()), tr_("input_remark_address"), true,
        [id, side](const QString& address) {
            if (weight(address, side) > kAddressLimit) {
                ToastUtil::showWarning(
                    trParams("remark_address_too_long", { { "count", QString::number(kAddressLimit) } }));
                return false;
            }
            return true;
        },
        [id, side](const QString& address) { submitAddress(id, address, side); },
        side == Side::Card ? 18 : 16);
    openTextDialog(d);
}

QCoro::Task<void> DeviceActions::submitName(QString deviceId, QString name, Side side)
{
    ApiResult r = co_await ApiService::instance().updateDeviceName(deviceId, name);
    co_await reportUpdate(std::move(r), "edit device name failed: ", side);
}

QCoro::Task<void> DeviceActions::submitAddress(QString deviceId, QString address, Side side)
{
    ApiResult r = co_await ApiService::instance().updateDeviceAddress(deviceId, address);
    co_await reportUpdate(std::move(r), "edit device address failed: ", side);
}

void DeviceActions::showShareDialog(QWidget* context, const DeviceModel& device)
{
    auto* d = new ShareDialog(dialogParent(context), device);
    const QString name = device.deviceName, id = device.deviceId;
    QPointer<QWidget> ctx(context);
    QObject::connect(d, &QDialog::accepted, d,
        [d, ctx, name, id] { _createShare(ctx, name, id, d->expireDate(), d->allowControl()); });
    d->open();
}

QCoro::Task<void> DeviceActions::_createShare(
    QWidget* context, QString deviceName, QString deviceId, QDateTime expireDate, bool allowControl)
{
    QPointer<QWidget> ctx(context);
    ApiResult r = co_await ApiService::instance().createDeviceShare(
        allowControl ? 1 : 0, deviceId, formatDate(expireDate));
    if (!r.ok()) {
        ToastUtil::showError(trParams("create_share_failed_with_reason", { { "reason", r.error() } }));
        co_return;
    }
    const nlohmann::json& body = r.value();
    if (!codeIsZero(body)) {
        ToastUtil::showError(reasonOf(body).value_or(tr_("create_share_failed")));
        co_return;
    }
    std::optional<QString> code, qr;
    auto data = body.find("data");
    if (data != body.end() && data->is_object()) {
        auto c = data->find("share_code");
        if (c != data->end() && c->is_string())
            code = QString::fromStdString(c->get<std::string>());
        auto q = data->find("qrcode");
        if (q != data->end() && q->is_string())
            qr = QString::fromStdString(q->get<std::string>());
    }
    _showShareResult(ctx, deviceName, deviceId, code, qr);
}

void DeviceActions::_showShareResult(QWidget* context, const QString& deviceName, const QString& deviceId,
    const std::optional<QString>& shareCode, const std::optional<QString>& qrCode)
{
    QWidget* parent = DialogHost::parentFor(context);
    auto* d = new QDialog(parent);
    d->setObjectName("shareResultDialog");
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setFixedWidth(320);
    auto* outer = new QVBoxLayout(d);
    auto* title = new QLabel(tr_("share_created"), d);
    title->setObjectName("title");
    title->setStyleSheet(accentCss());
    outer->addWidget(title);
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
    if (qrCode) {
        layout->addWidget(new QLabel(tr_("qr_code"), content));
        auto* image = new QLabel(content);
        image->setObjectName("qrImage");
        image->setFixedSize(200, 200);
        QImage img;
        if (img.loadFromData(QByteArray::fromBase64(_removeBase64Prefix(*qrCode).toLatin1()), "PNG"))
            image->setPixmap(
                QPixmap::fromImage(img).scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            image->setText(QStringLiteral("—")); // not an image: the dialog stays usable
        layout->addWidget(image, 0, Qt::AlignHCenter);
    }
    if (shareCode) {
        layout->addWidget(new QLabel(tr_("share_code"), content));
        auto* copy = button(tr_("copy_share_code"), "copyShareCode", content);
        const QString code = *shareCode;
        QObject::connect(copy, &QPushButton::clicked, copy, [code] {
            QGuiApplication::clipboard()->setText(code);
            ToastUtil::showSuccess(tr_("share_code_copied"));
        });
        layout->addWidget(copy);
    }
    auto* valid = new QLabel(
        tr_("share_qr_expire_until") + " " + validUntilText(QDateTime::currentDateTime()), content);
    valid->setObjectName("validUntil");
    valid->setStyleSheet("color: grey;");
    layout->addWidget(valid);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto* confirm = button(tr_("confirm"), "confirm", d, true);
    QObject::connect(confirm, &QPushButton::clicked, d, &QDialog::accept);
    outer->addWidget(confirm, 0, Qt::AlignRight);
    d->open();
}

QString DeviceActions::_removeBase64Prefix(const QString& text)
{
    const int comma = text.lastIndexOf(',');
    return comma >= 0 ? text.mid(comma + 1) : text;
}

QString DeviceActions::formatDate(const QDateTime& t)
{
    return t.toString("yyyy-MM-dd");
}

QString DeviceActions::validUntilText(const QDateTime& now)
{
    return now.addSecs(kShareCodeValiditySeconds).toString("yyyy-MM-dd HH:mm:ss");
}

void DeviceActions::showAddToGroupDialog(QWidget* context, const DeviceModel& device)
{
    auto* d = new QDialog(dialogParent(context));
    d->setObjectName("addToGroupDialog");
    d->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(d);
    auto* title = new QLabel(tr_("add_to_group"), d);
    title->setObjectName("title");
    title->setStyleSheet(accentCss());
    layout->addWidget(title);
    QList<GroupModel> groups;
    if (auto* gc = Registry::instance().find<GroupController>())
        groups = gc->groups();
    if (groups.isEmpty()) {
        auto* hint = new QLabel(localText("no_group_hint"), d);
        hint->setObjectName("noGroupHint");
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet("color: grey;");
        hint->setFixedSize(300, 300);
        layout->addWidget(hint);
    } else {
        auto* list = new QListWidget(d);
        list->setObjectName("groups");
        list->setFixedSize(300, 300);
        for (const auto& g : groups) {
            auto* item = new QListWidgetItem(g.groupName, list);
            item->setData(Qt::UserRole, g.groupId);
        }
        const QString id = device.deviceId;
        QObject::connect(list, &QListWidget::itemClicked, d, [d, id](QListWidgetItem* item) {
            const int groupId = item->data(Qt::UserRole).toInt();
            d->accept();
            [](QString id, int groupId) -> QCoro::Task<void> {
                auto* gc = Registry::instance().find<GroupController>();
                if (!gc)
                    co_return;
                if (co_await gc->assignDeviceToGroup(id, groupId)) {
                    ToastUtil::showSuccess(localText("add_to_group_success"));
                    co_await refreshRegistry();
                }
            }(id, groupId);
        });
        layout->addWidget(list);
    }
    auto* cancel = button(tr_("cancel"), "cancel", d);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    d->open();
}

QCoro::Task<void> DeviceActions::removeDeviceFromGroup(QString deviceId)
{
    auto* gc = Registry::instance().find<GroupController>();
    if (!gc)
        co_return;
    if (co_await gc->assignDeviceToGroup(deviceId, std::nullopt)) {
        ToastUtil::showSuccess(localText("remove_from_group_success"));
        co_await refreshRegistry();
    }
}

void DeviceActions::showDeleteCardDialog(QWidget* context, const DeviceModel& device)
{
    const QString id = device.deviceId;
    auto* d
        = new ConfirmDialog({ tr_("delete_card"), tr_("delete_card_confirm"), tr_("confirm"), tr_("cancel") },
            dialogParent(context));
    d->setObjectName("deleteCardDialog");
    QObject::connect(d, &QDialog::accepted, d, [id] {
        if (auto* c = devices())
            c->removeFromHomeCards(id);
    });
    d->open();
}

void DeviceActions::showDeleteDeviceDialog(QWidget* context, const DeviceModel& device)
{
    const QString id = device.deviceId;
    ConfirmDialog::Options o { tr_("delete_device"), tr_("delete_device_confirm"), tr_("confirm"),
        tr_("cancel") };
    o.destructive = true;
    auto* d = new ConfirmDialog(o, dialogParent(context));
    d->setObjectName("deleteDeviceDialog");
    QObject::connect(d, &QDialog::accepted, d, [id] {
        auto* c = devices();
        if (!c)
            return;
        [](DeviceController* c, QString id) -> QCoro::Task<void> {
            QPointer<DeviceController> guard(c);
            auto r = co_await c->deleteDevice(id);
            if (!r.ok())
                qDebug().noquote() << "delete device failed: " << r.error();
        }(c, id);
    });
    d->open();
}
