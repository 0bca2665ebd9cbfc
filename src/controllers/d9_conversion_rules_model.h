#pragma once

#include "controllers/d9_conversion_rule.h"
#include "platform/broadcast.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class DeviceCommandRequest;
class MqttMessageService;

// The D9 transmitter's conversion rule page, without its widgets: the form
// (input kind, option, six texts), the query and the write over the live link
// and their verdicts. Both page sets show this one model.
//
// The query and the write each wait for their own reply (5 s): a query ends
// by the next "d9Params" of the device, a write by its acknowledgement
// ("setConversionRuleResult"), which closes only a pending write. Every
// "d9Params" of the device fills the form, also one that answers another
// page's query or comes after the time-out. A command that does not leave
// (no live link, broker not connected) ends at once with "not_connected".
class D9ConversionRulesModel : public QObject
{
    Q_OBJECT
public:
    // Listens to the device's parameter stream through `mqtt` (none: nothing
    // is heard) and sends the opening query, which nothing awaits.
    D9ConversionRulesModel(MqttMessageService* mqtt, QString deviceId, QObject* parent = nullptr);
    ~D9ConversionRulesModel() override;

    const D9ConversionRule::Form& form() const { return m_form; }
    bool isQuerying() const;
    bool isSaving() const;
    // Both measured fields are read-only while a preset (1-6) is chosen.
    bool measuredReadOnly() const;

    // The input kind; the option and every text stay.
    void setCurrentChannel(bool current);
    // Chooses an option; a preset writes its bounds into the measured fields.
    void selectOption(int option);
    // What the user typed (the page's fields, as they stand).
    void setFields(const D9ConversionRule::Fields& fields);

    // The query button: sends 0x1303 and awaits the device's parameters;
    // nothing while one is pending.
    void query();
    // The complete-settings button: checks the form, then sends 0x1301 and
    // awaits its acknowledgement; a refused form shows its error and sends
    // nothing. Nothing while a write is pending.
    void confirm();

signals:
    // The form changed other than by typing (a reply, a preset, a choice).
    void formChanged();
    // A query or write began or ended.
    void busyChanged();
    // A write was acknowledged ("settings_saved" shown): the page closes.
    void saved();

private:
    void onParameters(const QVariantMap& message);

    QString m_deviceId;
    D9ConversionRule::Form m_form;
    Subscription m_parameters;
    DeviceCommandRequest* m_query;
    DeviceCommandRequest* m_save;
};
