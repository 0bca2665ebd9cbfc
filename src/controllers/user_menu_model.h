#pragma once

#include "controllers/page_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

    // Which page set's menu: the desktop offers two themes, the phone also
    // the system's.
    enum class PageSet { Desktop, Mobile };
    // One choice of the language or the theme dialog: its text key and the
    // value the controller is set to.
    struct Choice {
        const char* textKey;
        const char* value;
    };
    // The languages, in the order the dialog lists them.
    static const std::vector<Choice>& languageChoices();
    static const std::vector<Choice>& themeChoices(PageSet set);
    QString currentLanguage() const;
    QString currentTheme() const;
    // What a choice does: sets the language or the theme controller. Each
    // holds the controller, not the model, so that a dialog that outlives the
    // menu still chooses.
    std::function<void(const QString&)> languageSetter() const;
    std::function<void(const QString&)> themeSetter() const;

    // The sign-out chain, in this order: the account signed out (awaited),
    // the home's right drawer closed, the sign-in page shown unless it
    // already is. It takes the services, not a model, so that it runs on
    // after the menu has closed.
    static QCoro::Task<void> signOut(PageServices services);

    // Opens a web address with `open`; an invalid address, or one that
    // cannot be opened, toasts "cannot_open_link".
    using UrlOpener = std::function<bool(const QString&)>;
    static void _launchURL(const QString& address, const UrlOpener& open);

    // The head's picture: the network image of the user information while a
    // WeChat account is bound (state 2) or one waits for confirmation, loaded
    // through the loader the view installs (it keeps the picture in a
    // QVariant, the core knows no images). A picture that arrives for an
    // address the menu no longer shows, or after the model is gone, is dropped.
    using AvatarLoader = std::function<QCoro::Task<QVariant>(QString url)>;
    void setAvatarLoader(AvatarLoader loader) { m_avatarLoader = std::move(loader); }
    QString avatarUrl() const { return m_avatarUrl; }
    QVariant avatarPicture() const { return m_avatarPicture; }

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
    // A network picture arrived (ok false: it could not be fetched or decoded).
    void avatarLoaded(bool ok);

private:
    QString infoText(std::initializer_list<const char*> names) const;
    // Follows the address the user information asks for: a new one drops the
    // old picture and loads its own.
    void followAvatar();
    QCoro::Task<void> fetchAvatar(QString url);

    PageServices m_services;
    std::unique_ptr<UserMenuController> m_ownMenuController;
    UserMenuController* m_userMenuController = nullptr;
    std::unique_ptr<nlohmann::json> m_userInfo;
    AvatarLoader m_avatarLoader;
    QString m_avatarUrl;
    QVariant m_avatarPicture;
    int m_stripTapCount = 0;
    int m_loads = 0;
    bool m_loading = false;
};
