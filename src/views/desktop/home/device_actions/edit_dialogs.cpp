// Renaming a device and changing its address: the text dialog, the length
// rule of each side and the update request.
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
// The rename and address dialog: content lines, one text field, cancel and
// confirm. confirm hands the trimmed text to the check, then to the request;
// the dialog closes only when the service has taken the text, so a refused or
// failed request leaves it open with the text as typed.
class TextEditDialog : public QDialog
{
public:
    using Check = std::function<bool(const QString&)>;
    // Sends the text and reports the answer; true when the service took it.
    using Submit = std::function<QCoro::Task<bool>(const QString&)>;
    TextEditDialog(QWidget* parent, const QString& name, const QString& title, const QStringList& lines,
        const QString& text, const QString& hint, bool multiLine, Check check, Submit submit, int titleSize,
        QPointer<DeviceController> devices)
        : QDialog(parent)
        , m_check(std::move(check))
        , m_submit(std::move(submit))
        , m_devices(std::move(devices))
    {
        setObjectName(name);
        setWindowTitle(title);
        setAttribute(Qt::WA_DeleteOnClose);
        QVBoxLayout* layout = ConfirmDialog::buildFrame(this, title);
        auto* t = findChild<QLabel*>("title");
        QFont f = t->font();
        f.setPixelSize(titleSize); // the card's dialogs keep their larger title
        t->setFont(f);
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
        m_confirm = device_action_parts::addCancelConfirmRow(this, layout);
        connect(m_confirm, &QPushButton::clicked, this, [this] { confirmed(); });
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
    QCoro::Task<void> confirmed()
    {
        const QString value = fieldText().trimmed();
        if (!m_check(value))
            co_return;
        QPointer<TextEditDialog> self(this);
        const Submit submit = m_submit; // the dialog may be closed meanwhile
        const QPointer<DeviceController> devices = m_devices;
        m_confirm->setEnabled(false); // one request at a time
        const bool taken = co_await submit(value);
        if (self) {
            m_confirm->setEnabled(true);
            if (taken)
                accept();
        }
        // The new text reaches the cards and the list through the reloaded registry.
        if (taken)
            co_await device_action_parts::refreshRegistry(devices);
    }

    Check m_check;
    Submit m_submit;
    QPointer<DeviceController> m_devices;
    QPushButton* m_confirm = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
};

void openTextDialog(TextEditDialog* d)
{
    d->open();
    d->focusField();
}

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

DeviceActionsModel::Counting DeviceActions::counting(Side side)
{
    return side == Side::Card ? DeviceActionsModel::Counting::CodeUnits
                              : DeviceActionsModel::Counting::CodePoints;
}

QString DeviceActions::failureLine(const char* line, Side side)
{
    return side == Side::Card ? QString::fromLatin1(line) : QString();
}

void DeviceActions::showEditNameDialog(
    QWidget* context, const PageServices& services, const DeviceModel& device, Side side)
{
    QStringList lines { tr_("device_id") + ": " + device.deviceId };
    if (side == Side::Card)
        lines << trParams("original_name", { { "name", device.deviceName } });
    const QString id = device.deviceId;
    auto* d = new TextEditDialog(
        device_action_parts::dialogParent(context), "editNameDialog", tr_("edit_device_name"), lines,
        device.deviceName, tr_("input_device_name"), false,
        [side](const QString& name) {
            if (const auto refusal = DeviceActionsModel::nameRefusal(name, counting(side))) {
                ToastUtil::showWarning(*refusal);
                return false;
            }
            return true;
        },
        [id, side](const QString& name) { return requestName(id, name, side); }, side == Side::Card ? 18 : 16,
        services.devices);
    openTextDialog(d);
}

void DeviceActions::showEditAddressDialog(
    QWidget* context, const PageServices& services, const DeviceModel& device, Side side)
{
    QStringList lines;
    if (side == Side::Card)
        lines << tr_("device_id") + ": " + device.deviceId;
    lines << tr_("device_name") + ": " + device.deviceName;
    const QString id = device.deviceId;
    auto* d = new TextEditDialog(
        device_action_parts::dialogParent(context), "editAddressDialog", tr_("edit_address"), lines,
        device.address.value_or(QString()), tr_("input_remark_address"), true,
        [side](const QString& address) {
            if (const auto refusal = DeviceActionsModel::addressRefusal(address, counting(side))) {
                ToastUtil::showWarning(*refusal);
                return false;
            }
            return true;
        },
        [id, side](const QString& address) { return requestAddress(id, address, side); },
        side == Side::Card ? 18 : 16, services.devices);
    openTextDialog(d);
}

QCoro::Task<bool> DeviceActions::requestName(QString deviceId, QString name, Side side)
{
    return DeviceActionsModel::requestName(deviceId, name, failureLine("edit device name failed: ", side));
}

QCoro::Task<bool> DeviceActions::requestAddress(QString deviceId, QString address, Side side)
{
    return DeviceActionsModel::requestAddress(
        deviceId, address, failureLine("edit device address failed: ", side));
}

QCoro::Task<void> DeviceActions::submitName(PageServices services, QString deviceId, QString name, Side side)
{
    return DeviceActionsModel::submitName(
        std::move(services), deviceId, name, failureLine("edit device name failed: ", side));
}

QCoro::Task<void> DeviceActions::submitAddress(
    PageServices services, QString deviceId, QString address, Side side)
{
    return DeviceActionsModel::submitAddress(
        std::move(services), deviceId, address, failureLine("edit device address failed: ", side));
}
