#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/template/device_setting_model.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QPushButton;
class QVBoxLayout;

// What one device setting page shows and, for a page without a tool model
// of its own, awaits.
struct DeviceSettingPageSetup {
    QString objectName = {};
    QString titleKey = {};
    QString descriptionKey = {};
    // The reply types that acknowledge the page's set command.
    QStringList replyTypes = {};
    QString successToastKey = QStringLiteral("settings_saved");
    QString timeoutToastKey = QStringLiteral("set_timeout");
    // The frame's sizes; the phone's pages scale them to the screen.
    QSize buttonSize = { 120, 36 };
    int margin = 16;
    // The query and confirm buttons' look: the theme's padding would cut
    // "Complete Settings" in 120 px.
    QString buttonStyle = QStringLiteral("padding: 0px 4px;");
    // The ring "Complete Settings" shows in place of its label while saving.
    int busyRingSide = 16;
    // The title centred in the bar (the phone's pages).
    bool centredTitle = false;
    // The buttons spread evenly: the same free space before, between and
    // after them; else each has an equal free space on both of its sides.
    bool buttonsEvenly = false;
};

// The frame and command flow of a setting page that the other-settings page
// opens over a live panel: a bar with the title whose arrow closes the page,
// the description, the page's own controls, and "Query Params" and "Complete
// Settings" (120 × 36 unless the setup says otherwise, twice the free space
// between them as at either end).
//
// The page is a view of its tool's DeviceSettingModel, which listens to the
// device's parameter stream for the page's whole life, sends, waits and
// gives the verdict with its toast: success closes the page; a time-out or
// a frame that cannot leave leaves it open and usable again.
class DeviceSettingPage : public QWidget
{
    Q_OBJECT
public:
    ~DeviceSettingPage() override;

    bool isSaving() const { return m_model->isSaving(); }
    const DeviceSettingPageSetup& setup() const { return m_setup; }
    DeviceSettingModel* model() const { return m_model; }
    // "Query Params": asks the device for the values (no wait, no time-out).
    virtual void onQuery() { m_model->query(); }
    // "Complete Settings": sends the values (nothing while saving).
    virtual void onConfirm() { m_model->confirm(); }

signals:
    void closeRequested();

protected:
    // A view of the tool's model (the page takes it over); the page's replies
    // and toasts are the model's.
    DeviceSettingPage(
        DeviceSettingModel* model, DeviceSettingPageSetup setup, QWidget* parent, PageServices services);
    // A page whose command flow is its own: a plain model with the setup's
    // replies and toasts.
    DeviceSettingPage(QString deviceId, DeviceSettingPageSetup setup, QWidget* parent, PageServices services);

    const QString& deviceId() const { return m_model->deviceId(); }
    // The page's own controls go into content(), children of body().
    QWidget* body() const { return m_body; }
    QVBoxLayout* content() const { return m_content; }

    // Starts saving, sends the command and waits 5 s for one of the page's
    // reply types with "success" exactly true.
    void sendSetting(int command, const QList<int>& payload);
    // Every message of the device's parameter stream while the page is open,
    // after the model read it.
    virtual void onMessage(const QVariantMap& message) { Q_UNUSED(message) }
    // Rebuilds the buttons and then the page's own controls.
    void refresh();
    virtual void updateControls(bool saving) = 0;

private:
    DeviceSettingModel* m_model;
    DeviceSettingPageSetup m_setup;
    QWidget* m_body;
    QVBoxLayout* m_content;
    QPushButton* m_query;
    QPushButton* m_confirm;
};

// The desktop offset pages (the DC collectors' and the transmitter's): the
// title centred in the bar, "Query Params" and "Complete Settings" with
// round ends, each channel's line in a card across the page on the card
// colour.
namespace OffsetPageLook
{
DeviceSettingPageSetup setup(const QString& objectName);
// Makes `card` a channel's card; its layout's margins are 12.
void styleCard(QFrame* card, int index);
}
