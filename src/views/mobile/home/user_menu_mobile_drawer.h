#pragma once

#include "controllers/page_services.h"
#include "controllers/user_menu_model.h"
#include "widgets/home/user_menu_parts.h"

#include <QCoro/QCoroTask>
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
class UserMenuMobileDrawer : public QWidget, public UserMenuParts::Actions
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
    QLabel* phoneLabel() const { return m_head->phone(); }
    QLabel* nicknameLabel() const { return m_head->nickname(); }
    // The head's "avatarSource" property reads "network", "app_icon" or "person".
    QLabel* avatarLabel() const { return m_head->avatar(); }
    QWidget* confirmBindRow() const { return m_head->bindRow(); }
    QLabel* confirmBindName() const { return m_head->bindName(); }
    QPushButton* confirmBindButton() const { return m_head->bindButton(); }
    QPushButton* entry(const QString& key) const; // objectName "menu_" + key
    QWidget* strip() const { return m_strip; }
    QLabel* stripLabel() const { return m_stripLabel; }

    void tapVersion() override;
    // Closes the drawer first; the page goes over the home page.
    void openPage(const QString& route) override;

signals:
    void userInfoLoaded();

protected:
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* dialogParent() override { return m_host ? m_host->window() : this; }
    UserMenuModel& menuModel() const override { return *m_model; }
    const PageServices& menuServices() const override { return m_services; }
    void retranslate();

    QPointer<QWidget> m_host;
    PageServices m_services;
    std::unique_ptr<UserMenuModel> m_model;
    SlideDrawer* m_slide = nullptr;
    UserMenuParts::Head* m_head = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_stripLabel = nullptr;
    QList<QPushButton*> m_entries;
};
