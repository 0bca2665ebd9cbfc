#pragma once

#include "controllers/page_services.h"
#include "controllers/user_menu_model.h"
#include "widgets/home/user_menu_parts.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPixmap;
class QPushButton;
class QVBoxLayout;

// The right panel of the desktop home page: the signed-in account (WeChat
// avatar and nickname, masked phone number, the pending-binding confirmation)
// over the menu (language, theme, contacts, notices, shared devices, product
// and shop pages, version with the hidden test-mode gesture, password change,
// cancellation and sign-out). Its state lives while the panel is open. It
// reads and sets the controllers its page handed in; without a user-menu
// controller it keeps one of its own for as long as it is open.
class UserMenuDesktopDrawer : public QWidget, public UserMenuParts::Actions
{
    Q_OBJECT
public:
    explicit UserMenuDesktopDrawer(PageServices services, QWidget* parent = nullptr);
    ~UserMenuDesktopDrawer() override;

    QCoro::Task<void> _loadUserInfo();
    void tapStrip();
    void tapVersion() override;
    void openPage(const QString& route) override;

    int stripTapCount() const { return m_model->stripTapCount(); }
    bool hasUserInfo() const { return m_model->hasUserInfo(); }
    int wechatBindState() const { return m_model->bindState(); }
    UserMenuModel* model() const { return m_model.get(); }
    QLabel* phoneLabel() const { return m_head->phone(); }
    QLabel* nicknameLabel() const { return m_head->nickname(); }
    // The head's avatar (48 × 48) and the confirmation row's (28 × 28); the
    // head's "avatarSource" property reads "network", "app_icon" or "person".
    QLabel* avatarLabel() const { return m_head->avatar(); }
    QLabel* bindAvatarLabel() const { return m_head->bindAvatar(); }
    // The application icon at 48 × 48, or a circle of radius 24 with a person
    // icon when the icon file does not load.
    static QPixmap appIconAvatar(const QString& path = QStringLiteral(":/assets/images/icon_app.png"),
        qreal dpr = 1.0, bool* placeholder = nullptr);
    QWidget* confirmBindRow() const { return m_head->bindRow(); }
    QPushButton* menuRow(const QString& key) const; // objectName "menu_" + key
    QWidget* strip() const { return m_strip; }
    QLabel* stripLabel() const { return m_stripLabel; }
    int userInfoLoads() const { return m_model->userInfoLoads(); }

signals:
    void userInfoLoaded();
    // A network avatar finished loading (ok false: it could not be fetched or decoded).
    void avatarLoaded(bool ok);

protected:
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* dialogParent() override { return window(); }
    UserMenuModel& menuModel() const override { return *m_model; }
    const PageServices& menuServices() const override { return m_services; }
    void retranslate();

    PageServices m_services;
    std::unique_ptr<UserMenuModel> m_model;
    UserMenuParts::Head* m_head = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_stripLabel = nullptr;
    QList<QPushButton*> m_rows;
};
