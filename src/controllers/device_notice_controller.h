#pragma once

#include "controllers/notice_list_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class ApiService;

// The device notices of the signed-in account, all of them or those of one
// device: query, search, read marks, deletes and the multi-select state. One
// per opening of the notice page (registered by it, removed with it); a result
// that arrives after that changes nothing.
//
// The full list holds the service's list in reverse order (its last entry
// first); the shown list holds the same records that pass the search keyword.
// Positions are indexes into the shown list. After every change of the shown
// list the selection flags are one false flag per shown notice.
//
// changed() tells the list area to redraw; the reactive fields have their own
// signals.
class DeviceNoticeController : public NoticeListModel
{
    Q_OBJECT
    Q_PROPERTY(bool isSelectMode READ isSelectMode NOTIFY selectModeChanged)
    Q_PROPERTY(QString searchKeyword READ searchKeyword NOTIFY searchKeywordChanged)
public:
    // Reads the argument of the route being built.
    DeviceNoticeController();
    // A map with text keys "deviceId" and "deviceName"; anything else: all notices.
    explicit DeviceNoticeController(const QVariant& argument, ApiService* api = nullptr);

    void onInit() { }
    void onClose() { }
    // The first query; the page calls it after its first frame.
    QCoro::Task<void> onReady();

    std::optional<QString> deviceId() const { return m_deviceId; }
    std::optional<QString> deviceName() const { return m_deviceName; }
    bool hasDevice() const { return m_deviceId && !m_deviceId->isEmpty(); }
    const QList<NoticeRecord>& fullList() const { return m_full; }
    const QList<NoticeRecord>& shownList() const { return m_shown; }
    const QList<bool>& selectionFlags() const { return m_flags; }
    bool isSelected(int position) const
    {
        return position >= 0 && position < m_flags.size() && m_flags[position];
    }
    int selectedCount() const { return int(m_flags.count(true)); }
    bool isSelectMode() const { return m_selectMode; }
    QString searchKeyword() const { return m_keyword; }
    // What an empty list says: "no_matching_notices" with a keyword set,
    // "no_device_notices" without.
    const char* emptyTextKey() const
    {
        return m_keyword.isEmpty() ? "no_device_notices" : "no_matching_notices";
    }

    QCoro::Task<void> queryDeviceNotices();
    void setSearchKeyword(const QString& text);
    void clearSearch();
    void filterNotices();
    void ensureLength(int count);
    // Leaving select mode clears the selection too, so no card keeps the
    // selected look outside it.
    void toggleSelectMode();
    void toggleSelected(int position);

    // The read marks are set at once and never taken back; the answer only logs.
    void readDeviceNotice(int position);
    void readSelectedNotices();
    void readAllNotices();
    QCoro::Task<void> deleteDeviceNotice(int position);
    QCoro::Task<void> deleteSelectedNotices();
    QCoro::Task<void> deleteAllNotices();

signals:
    void selectModeChanged(bool on);
    void searchKeywordChanged(const QString& keyword);
    void selectionChanged();

private:
    enum class DeleteKind { One, Selected, All };
    QCoro::Task<void> _performDelete(QList<QVariant> ids, DeleteKind kind);
    QCoro::Task<void> sendRead(QString body, QList<QVariant> ids);
    void resetFlags();
    void setSelectMode(bool on);
    void removeFromLists(const QList<QVariant>& ids);

    std::optional<QString> m_deviceId;
    std::optional<QString> m_deviceName;
    QList<NoticeRecord> m_full;
    QList<NoticeRecord> m_shown;
    QList<bool> m_flags;
    bool m_selectMode = false;
    QString m_keyword;
};
