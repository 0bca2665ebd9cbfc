#pragma once

#include "controllers/limits/limit_controller.h"
#include "models/notification_contact.h"

#include <QList>
#include <QPushButton>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class LimitBadge;
class QComboBox;
class QLabel;
class QToolButton;
class ToggleSwitch;

// The e-mail, phone-call and SMS blocks: the method's switch and its target
// chosen from the account's contacts. A target outside the list is listed
// first. The pencil opens the contacts page and reloads the contacts when it
// closes. Nothing is sent before the page's save.
class LimitTargetBlock : public QWidget
{
    Q_OBJECT
public:
    using Kind = LimitController::TargetMethod;

    LimitTargetBlock(std::shared_ptr<LimitController> controller, Kind kind, QWidget* parent);
    void refresh();

    Kind kind() const { return m_kind; }
    ToggleSwitch* toggle() const { return m_switch; }
    QComboBox* selector() const { return m_selector; }
    QToolButton* pencil() const { return m_pencil; }
    LimitBadge* badge() const { return m_badge; }
    // The selector's entries as shown, in order.
    QStringList entryTexts() const;

private:
    void choose(int index);

    std::shared_ptr<LimitController> m_controller;
    Kind m_kind;
    QList<NotificationContact> m_entries; // as the selector lists them
    LimitBadge* m_badge = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QComboBox* m_selector = nullptr;
    QToolButton* m_pencil = nullptr;
};

// The WeChat block: the switch, refused while the account is not bound to
// WeChat, and the binding row (avatar and nick name, or "not bound" leading
// to the WeChat help page).
class LimitWechatBlock : public QWidget
{
    Q_OBJECT
public:
    LimitWechatBlock(LimitController& controller, QWidget* parent);
    void refresh();
    void setPlainGreyUnbound(bool on);

    ToggleSwitch* toggle() const { return m_switch; }
    QPushButton* bindingRow() const { return m_bindingRow; }
    QLabel* nameLabel() const { return m_name; }
    bool showsBound() const { return m_bound; }
    // "network" while the head image shows, else "person" or "help".
    QString avatarSource() const;

signals:
    void avatarShown();

private:
    QCoro::Task<void> loadAvatar(QString url);
    void onWechatSwitch(bool on);
    void openWechatWiki();

    LimitController& m_controller;
    bool m_bound = false;
    bool m_plainGreyUnbound = false;
    QString m_avatarUrl;
    LimitBadge* m_badge = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QPushButton* m_bindingRow = nullptr;
    LimitBadge* m_avatarIcon = nullptr;
    QLabel* m_avatarImage = nullptr;
    QLabel* m_name = nullptr;
};
