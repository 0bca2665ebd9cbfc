#pragma once

#include "controllers/page_services.h"
#include "controllers/user_menu_model.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;
class SlideDrawer;

// The right drawer of the phone's home page: the signed-in account (WeChat
// picture and nickname, masked phone number, the pending-binding
// confirmation) over the entries (language, theme, contacts, notices, shared
// devices, the maker's site and shop, the version with the hidden test-mode
// switch, password change, cancellation, sign-out). Its state is the user
// menu's model and lives while the drawer is open: each opening starts anew.
class UserMenuMobileDrawer : public QWidget
{
    Q_OBJECT
public:
    UserMenuMobileDrawer(QWidget* host, PageServices services);
    ~UserMenuMobileDrawer() override;

    // Makes a drawer over `host`, opens it, and lets it go once closed.
    static UserMenuMobileDrawer* open(QWidget* host, PageServices services);
    void openDrawer();
    void closeDrawer();
    SlideDrawer* slide() const { return m_slide; }

    static constexpr int kWidth = 280; // design units

    UserMenuModel* model() const { return m_model.get(); }
    QLabel* phoneLabel() const { return m_phone; }
    QLabel* nicknameLabel() const { return m_nickname; }
    // The head's "avatarSource" property reads "network", "app_icon" or "person".
    QLabel* avatarLabel() const { return m_avatar; }
    QWidget* confirmBindRow() const { return m_bindRow; }
    QLabel* confirmBindName() const { return m_bindName; }
    QPushButton* confirmBindButton() const { return m_bindButton; }
    QPushButton* entry(const QString& key) const; // objectName "menu_" + key
    QWidget* strip() const { return m_strip; }
    QLabel* stripLabel() const { return m_stripLabel; }

    void _showThemeDialog();
    void _showLanguageDialog();
    void _launchURL(const QString& url);
    void confirmLogout();

    // For tests: how a web address is opened (default: the system's browser).
    using UrlOpener = std::function<bool(const QString&)>;
    static void setUrlOpener(UrlOpener opener);

signals:
    void userInfoLoaded();

protected:
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHead(QVBoxLayout* layout);
    void buildEntries(QVBoxLayout* layout);
    void refreshHead();
    void retranslate();
    QCoro::Task<void> fetchAvatar(QString url);

    QPointer<QWidget> m_host;
    PageServices m_services;
    std::unique_ptr<UserMenuModel> m_model;
    SlideDrawer* m_slide = nullptr;
    QWidget* m_head = nullptr;
    QLabel* m_avatar = nullptr;
    QLabel* m_nickname = nullptr;
    QLabel* m_phone = nullptr;
    QWidget* m_bindRow = nullptr;
    QLabel* m_bindAvatar = nullptr;
    QLabel* m_bindName = nullptr;
    QPushButton* m_bindButton = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_stripLabel = nullptr;
    QList<QPushButton*> m_entries;
    QString m_avatarUrl;
    QImage m_avatarImage;
};
