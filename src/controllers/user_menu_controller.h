#pragma once

#include <QObject>

class StorageService;

// The user menu's state: the hidden test mode and two notice counts.
//
// Test mode moves the service client to its test address and the broker to
// its test endpoint; switching it off moves both back to production. The flag
// is kept in the preference store as "test_mode" and restored at registration.
class UserMenuController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int systemNoticeCount READ systemNoticeCount NOTIFY systemNoticeCountChanged)
    Q_PROPERTY(int deviceNoticeCount READ deviceNoticeCount NOTIFY deviceNoticeCountChanged)
    Q_PROPERTY(bool testMode READ testMode NOTIFY testModeChanged)
public:
    // Takes the StorageService instance installed at that moment.
    UserMenuController();
    explicit UserMenuController(StorageService& storage);

    // Counts to 0, then _restoreTestMode().
    void onInit();
    void onClose() { }

    int systemNoticeCount() const { return m_systemNoticeCount; }
    int deviceNoticeCount() const { return m_deviceNoticeCount; }
    bool testMode() const { return m_testMode; }

    // Switches the service client at once, saves the flag (not awaited) and
    // reconnects the registered broker service, which reads the new flag.
    void _applyTestMode(bool flag);
    void updateSystemNoticeCount(int count);

    // A stored "test_mode" true: test mode on, the service client on its test
    // address, and in a later turn (the broker service is registered after this
    // controller) the broker reconnected when its service is registered by then.
    void _restoreTestMode();

signals:
    void systemNoticeCountChanged(int count);
    void deviceNoticeCountChanged(int count);
    void testModeChanged(bool testMode);

private:
    void setTestMode(bool flag);
    // Points the registered broker service at this flag and reconnects it.
    void reconnectBroker();

    StorageService& m_storage;
    int m_systemNoticeCount = 0;
    int m_deviceNoticeCount = 0;
    bool m_testMode = false;
};
