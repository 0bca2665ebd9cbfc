#pragma once

#include "controllers/page_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class UserMenuController;

// The state behind a user menu while it is open: the account's user
// information (WeChat binding state, head image, nickname) and the texts made
// from it, the hidden test-mode gesture, and the binding confirmation. Both
// page sets' menus show it; a new model (each opening) starts with no user
// information and no taps.
class UserMenuModel : public QObject
{
    Q_OBJECT
public:
    // The services of the menu; without a user-menu controller the model
    // keeps one of its own for as long as it lives.
    explicit UserMenuModel(PageServices services, QObject* parent = nullptr);
    ~UserMenuModel() override;

    // The switch-on count of the hidden strip (taps before a version tap).
    static constexpr int kTestModeTaps = 5;
    static const char* const kProductUrl;
    static const char* const kShopUrl;

    // 11-digit numbers read "138****0001": the first run of four digits
    // starting at index 3 or later becomes "****".
    static QString maskPhone(const QString& phone);
    // At most 10 characters, else the first 10 and "…".
    static QString shortNickname(const QString& nickname);
    static QString _getLanguageText(const QString& language);
    static QString _getThemeText(const QString& mode);
    // The binding state of a user information object: the first of its keys
    // present, when it is a number; 0 otherwise (a text "2" is no state).
    static int bindStateOf(const nlohmann::json& info);
    // The value a menu entry shows at its end: the current language and
    // theme, "v" and the software version; empty for the other entries.
    QString trailingText(const QString& entryKey) const;

    // Loads the user information of the signed-in phone; nothing without a
    // phone or while a load runs. A refused or failed load leaves none.
    QCoro::Task<void> loadUserInfo();
    bool hasUserInfo() const { return bool(m_userInfo); }
    int userInfoLoads() const { return m_loads; }
    int bindState() const;
    QString headImageUrl() const;
    QString nickname() const;
    // The phone line: the masked number, or "not_logged_in".
    QString phoneText() const;
    // Bound (state 2) with a head image: the network picture in the head.
    bool showsNetworkHead() const { return bindState() == 2 && !headImageUrl().isEmpty(); }
    bool showsNickname() const { return bindState() == 2 && !nickname().isEmpty(); }
    // Waiting (state 1) with head image and nickname: the confirm-binding row.
    bool showsConfirmRow() const
    {
        return bindState() == 1 && !headImageUrl().isEmpty() && !nickname().isEmpty();
    }
    // Asks the service to confirm the pending binding; its toast, and on
    // success the user information loaded again.
    QCoro::Task<void> confirmBind();

    UserMenuController* userMenuController() const { return m_userMenuController; }
    bool testMode() const;
    int stripTapCount() const { return m_stripTapCount; }
    void tapStrip();
    // Switches test mode off, or on after exactly kTestModeTaps strip taps;
    // more taps are not forgiven until the menu is opened anew.
    void tapVersion();

signals:
    void userInfoChanged();
    void testModeChanged();

private:
    QString infoText(std::initializer_list<const char*> names) const;

    PageServices m_services;
    std::unique_ptr<UserMenuController> m_ownMenuController;
    UserMenuController* m_userMenuController = nullptr;
    std::unique_ptr<nlohmann::json> m_userInfo;
    int m_stripTapCount = 0;
    int m_loads = 0;
    bool m_loading = false;
};
