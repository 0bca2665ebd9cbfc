#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class ApiService;
class DeviceController;

// What became of a share acceptance.
struct ShareAcceptVerdict {
    enum class Kind {
        Accepted, // the service's code 0
        Refused, // any other code, or none
        Failed, // the request failed, or its answer could not be read
    };
    Kind kind = Kind::Failed;
    // Refused: the answer's code (an integer, or a text holding one); none
    // when the answer carries no such code.
    std::optional<int> code;
    // Refused: the service's reason ("message", else "msg"; empty texts skipped).
    std::optional<QString> reason;
    // Failed: the request's error, or what in the answer was unreadable.
    QString error;
    // Accepted: the device the share gave (the answer's data, else the
    // device id of the share text).
    QString cardId;
    // The answer in short, for the debug console (it carries no share token).
    QString summary;
};

// Accepting a device share, for every place that takes one (the clipboard
// check of the phone's home, the share-code entry of the device list, a
// scanned code): the service call, the reading of its answer, and after an
// acceptance the reload of the registry and the shared device's home card.
// What the user is told stays with the caller, each in its own words.
class ShareAcceptFlow
{
public:
    // How the text goes to the service: as the share code a user pasted, or
    // as the token a scanned code carries.
    enum class Sent { AsShareCode, AsShareToken };

    ShareAcceptFlow(ApiService& api, QPointer<DeviceController> devices);

    // Sends the whole share text. The flow may go while the call runs.
    QCoro::Task<ShareAcceptVerdict> accept(QString shareText, Sent sent) const;
    // After an acceptance: reloads the registry, then gives the shared device
    // a home card when `addCard` (nothing when it has one already). A failed
    // save of the cards leaves the share accepted: it is only logged.
    QCoro::Task<void> settle(ShareAcceptVerdict verdict, bool addCard) const;

private:
    ApiService& m_api;
    QPointer<DeviceController> m_devices;
};
