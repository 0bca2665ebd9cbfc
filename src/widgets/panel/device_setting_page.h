#pragma once

#include "controllers/page_services.h"
#include "platform/broadcast.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class DeviceCommandRequest;
class QPushButton;
class QVBoxLayout;

// What one device setting page shows and awaits.
struct DeviceSettingPageSetup {
    QString objectName = {};
    QString titleKey = {};
    QString descriptionKey = {};
    // The reply types that acknowledge the page's set command.
    QStringList replyTypes = {};
    QString successToastKey = QStringLiteral("settings_saved");
    QString timeoutToastKey = QStringLiteral("set_timeout");
};

// The frame and command flow of a setting page that the other-settings page
// opens over a live panel: a bar with the title whose arrow closes the page,
// the description, the page's own controls, and "Query Params" and "Complete
// Settings" (120 × 36, twice the free space between them as at either end).
//
// The page listens to the device's parameter stream for its whole life (the
// listener is attached before the page's first query goes out). A set command
// waits up to 5 s for one of the page's reply types: none gives the page's
// time-out toast and the page stays; one gives its success toast and closes
// the page. An acknowledgement while no set command is waited for (a refused
// one, or one after the time-out) is ignored; a command that cannot leave
// gives the not-sent toast at once and the page stays.
class DeviceSettingPage : public QWidget
{
    Q_OBJECT
public:
    ~DeviceSettingPage() override;

    bool isSaving() const { return m_saving; }
    const DeviceSettingPageSetup& setup() const { return m_setup; }
    // "Query Params": asks the device for the values (no wait, no time-out).
    virtual void onQuery() = 0;
    // "Complete Settings": sends the values (nothing while saving).
    virtual void onConfirm() = 0;

signals:
    void closeRequested();

protected:
    DeviceSettingPage(QString deviceId, DeviceSettingPageSetup setup, QWidget* parent, PageServices services);

    const QString& deviceId() const { return m_deviceId; }
    // The page's own controls go into content(), children of body().
    QWidget* body() const { return m_body; }
    QVBoxLayout* content() const { return m_content; }

    // Starts saving, sends the command and waits 5 s for one of the page's
    // reply types with "success" exactly true.
    void sendSetting(int command, const QList<int>& payload);
    // Every message of the device's parameter stream while the page is open.
    virtual void onMessage(const QVariantMap& message) = 0;
    // Rebuilds the buttons and then the page's own controls.
    void refresh();
    virtual void updateControls(bool saving) = 0;

private:
    QString m_deviceId;
    DeviceSettingPageSetup m_setup;
    bool m_saving = false;
    Subscription m_messages;
    DeviceCommandRequest* m_request;
    QWidget* m_body;
    QVBoxLayout* m_content;
    QPushButton* m_query;
    QPushButton* m_confirm;
};
