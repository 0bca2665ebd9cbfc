#pragma once

#include "controllers/page_services.h"
#include "controllers/user_menu_model.h"

#include <QMargins>
#include <QSize>
#include <QWidget>

#include <functional>

class QLabel;
class QPixmap;
class QPushButton;
class QVBoxLayout;

// The pieces both page sets' user menus are made of, each drawn to the
// measures of its set: the account head, the entries with their trailing
// values, the hidden test-mode strip and the language and theme dialogs.
// What they show and do is the user menu's model.
namespace UserMenuParts
{

// What a menu does for its entries: the dialogs, the links and the sign-out
// are the same on both page sets; a page entry and the version tap are the
// menu's own.
class Actions
{
public:
    virtual ~Actions() = default;
    void _showLanguageDialog();
    void _showThemeDialog();
    void _launchURL(const QString& url);
    void confirmLogout();
    virtual void tapVersion() = 0;
    // An entry that opens a page over the home page.
    virtual void openPage(const QString& route) = 0;

    // For tests: how a web address is opened (default: the system's browser).
    using UrlOpener = UserMenuModel::UrlOpener;
    static void setUrlOpener(UrlOpener opener);

protected:
    explicit Actions(UserMenuModel::PageSet set)
        : m_set(set)
    {
    }
    // The window the menu's dialogs open over.
    virtual QWidget* dialogParent() = 0;
    virtual UserMenuModel& menuModel() const = 0;
    virtual const PageServices& menuServices() const = 0;

private:
    UserMenuModel::PageSet m_set;
};

// The account head: the avatar, the nickname over the masked phone number,
// and below them the row that confirms a pending WeChat binding. It follows
// the model and the signed-in phone (a new phone loads the user
// information again).
class Head : public QWidget
{
    Q_OBJECT
public:
    struct Look {
        bool phone; // the phone's arrangement: the avatar centred, the names centred beside it
        QMargins margins;
        int avatarSide;
        int networkRadius; // of the network picture's circle in the head
        int placeholderSide; // the circle drawn when the application icon does not load
        int placeholderInset;
        int nicknamePx;
        int phonePx;
        int bindRowHeight; // 0: as high as its content
        QMargins bindMargins;
        int bindAvatarSide;
        int bindRadius;
        int bindNamePx;
        QSize bindButtonMinimum;
        int bindButtonRadius;
        int bindButtonPx;
    };
    // The measures of a page set's head.
    static const Look& look(UserMenuModel::PageSet set);
    Head(UserMenuModel* model, const PageServices& services, const Look& look, QWidget* parent);

    // The application icon scaled to `side`, or a circle of `placeholderSide`
    // in the accent colour with a person icon `inset` from its edge when the
    // icon file does not load.
    static QPixmap appIcon(
        const QString& path, int side, int placeholderSide, int inset, qreal dpr, bool* placeholder);

    QLabel* avatar() const { return m_avatar; }
    QLabel* nickname() const { return m_nickname; }
    QLabel* phone() const { return m_phone; }
    QWidget* bindRow() const { return m_bindRow; }
    QLabel* bindAvatar() const { return m_bindAvatar; }
    QLabel* bindName() const { return m_bindName; }
    QPushButton* bindButton() const { return m_bindButton; }

    void refresh();
    void retranslate();

private:
    UserMenuModel* m_model;
    Look m_look;
    QLabel* m_avatar = nullptr;
    QLabel* m_nickname = nullptr;
    QLabel* m_phone = nullptr;
    QWidget* m_bindRow = nullptr;
    QLabel* m_bindAvatar = nullptr;
    QLabel* m_bindName = nullptr;
    QPushButton* m_bindButton = nullptr;
};

// The measures of the entries, their separators and the strip.
struct EntryLook {
    int rowHeight;
    int titlePx;
    int trailingPx;
    int firstSeparatorHeight;
    int firstSeparatorMargin; // above and below the line
    int separatorHeight;
    int separatorMargin;
    int stripHeight; // 0: as high as its content
    QMargins stripMargins;
    int stripLabelMinimumHeight;
    bool stripPointingCursor;
    int dialogTitlePx; // of the language and theme dialogs
};
// The measures of a page set's entries.
const EntryLook& entryLook(UserMenuModel::PageSet set);

// Adds the separated groups of entries (objectName "menu_" + key) to
// `layout`; a click does what the entry's row in the menu's table says.
QList<QPushButton*> addEntries(QVBoxLayout* layout, QWidget* parent, const EntryLook& look, Actions* actions);
// Titles, icons and trailing values ("›" after the model's value) in the
// current theme and language.
void styleEntries(const QList<QPushButton*>& entries, const UserMenuModel& model, const EntryLook& look);
// The last row: empty while test mode is off, so nobody sees it; `label` is
// its text. The caller filters its releases (the hidden taps).
QWidget* addStrip(QVBoxLayout* layout, QWidget* parent, const EntryLook& look, QLabel** label);

// The radio-row choices of the language and the theme, the current one
// selected; a choice sets its controller and closes the dialog.
void showLanguageDialog(QWidget* parent, const UserMenuModel& model, UserMenuModel::PageSet set);
void showThemeDialog(QWidget* parent, const UserMenuModel& model, UserMenuModel::PageSet set);

// Asks "confirm_logout_message"; confirmed, runs the model's sign-out chain.
void confirmSignOut(QWidget* parent, const PageServices& services);

// Retranslates `view` whenever the theme, the language, the version or the
// test mode changes.
void followRetranslation(
    QWidget* view, const PageServices& services, UserMenuModel* model, std::function<void()> retranslate);

}
