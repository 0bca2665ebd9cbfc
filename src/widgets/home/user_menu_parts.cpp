/*
 * Builds the account head, the entry list, the test-mode strip and the dialogs of a user menu from
 * two static tables: one lists the entries, the other kind holds a row of measures for the desktop
 * and one for the phone. Building and filling are separate steps: the constructors and add
 * functions create widgets without translated text or theme colours, and Head::retranslate and
 * styleEntries put those in, so both must run once after building and again on each change.
 * followRetranslation hooks up those later runs but does not make the first. A click on an entry
 * goes through act to an Actions object, which opens a dialog, a link or a page.
 */
#include "widgets/home/user_menu_parts.h"

#include "controllers/auth_controller.h"
#include "controllers/home_controller.h"
#include "controllers/language_controller.h"
#include "controllers/theme_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/home/home_icons.h"
#include "widgets/network_image_cache.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace UserMenuParts
{

namespace
{

// One opener shared by all Actions objects. While it is empty, _launchURL falls back to the
// system's browser.
Actions::UrlOpener s_opener;

// Selects the branch in act. Only Page and Link read an entry's target, so the other kinds can
// leave it null.
enum class Does { Language, Theme, Page, Link, Version, Logout };

// The menu's entries in their order; a new group starts after a separator.
struct Entry {
    // Serves four purposes: the translation key of the title, the end of the button's objectName,
    // the titleKey property and the argument of the model's trailingText. Renaming one changes
    // them all.
    const char* key;
    HomeIcons::Kind icon;
    Does does;
    const char* target; // the route of a page, the address of a link
    bool groupStart;
};

// The first entry must start a group, since the separator above it is the one drawn with the
// first-separator measures. The buttons keep references into this table, which works because it
// has static storage.
const Entry kEntries[] = {
    { "language", HomeIcons::Kind::Language, Does::Language, nullptr, true },
    { "theme", HomeIcons::Kind::Brightness, Does::Theme, nullptr, false },
    { "notification_contacts", HomeIcons::Kind::Person, Does::Page, "/notification_contacts", true },
    { "system_notices", HomeIcons::Kind::Feed, Does::Page, "/system_notices", false },
    { "device_notices", HomeIcons::Kind::Bell, Does::Page, "/device_notices", false },
    { "my_shared_devices", HomeIcons::Kind::Share, Does::Page, "/my_shared_devices", true },
    { "received_shared_devices", HomeIcons::Kind::Inbox, Does::Page, "/received_shared_devices", false },
    { "product_introduction", HomeIcons::Kind::Ballot, Does::Link, UserMenuModel::kProductUrl, true },
    { "purchase_product", HomeIcons::Kind::Cart, Does::Link, UserMenuModel::kShopUrl, false },
    { "software_version", HomeIcons::Kind::Update, Does::Version, nullptr, true },
    { "change_password", HomeIcons::Kind::Lock, Does::Page, "/change_password", true },
    { "cancel_account", HomeIcons::Kind::Delete, Does::Page, "/cancellation", false },
    { "logout", HomeIcons::Kind::Logout, Does::Logout, nullptr, false },
};

// One row per page set: the desktop's, then the phone's (see Head::Look and
// EntryLook for what each column is).
const Head::Look kHeadLooks[] = {
    { false, QMargins(16, 20, 16, 16), 48, 24, 48, 10, 13, 14, 0, QMargins(0, 8, 4, 0), 28, 14, 12,
        QSize(50, 22), 11, 11 },
    { true, QMargins(16, 24, 12, 12), 60, 20, 40, 8, 14, 16, 40, QMargins(0, 0, 0, 0), 30, 15, 14,
        QSize(60, 24), 12, 12 },
};
// A separator's height is its two margins plus the one-pixel line: 4 + 1 + 4 = 9 on the desktop,
// and on the phone 0 + 1 + 0 = 1 for the first and 5 + 1 + 5 = 11 for the others. Change a height
// together with its margin.
const EntryLook kEntryLooks[] = {
    { 44, 14, 12, 9, 4, 9, 4, 0, QMargins(16, 8, 16, 8), 8, true, 16 },
    { 40, 15, 13, 1, 0, 11, 5, 40, QMargins(16, 0, 16, 0), 0, false, 18 },
};

// Index into both tables of measures, so their rows must stay in the same order. Any set other
// than Mobile gets the desktop row.
int row(UserMenuModel::PageSet set)
{
    return set == UserMenuModel::PageSet::Mobile ? 1 : 0;
}

void act(const Entry& entry, Actions* actions)
{
    switch (entry.does) {
    case Does::Language:
        actions->_showLanguageDialog();
        break;
    case Does::Theme:
        actions->_showThemeDialog();
        break;
    case Does::Page:
        actions->openPage(QString::fromLatin1(entry.target));
        break;
    case Does::Link:
        actions->_launchURL(QString::fromLatin1(entry.target));
        break;
    case Does::Version:
        actions->tapVersion();
        break;
    case Does::Logout:
        actions->confirmLogout();
        break;
    }
}

// The line is the top border of a frame of fixed height, and the style sheet's margin keeps it
// away from the frame's edges, 15 px at the sides.
void addSeparator(QVBoxLayout* layout, QWidget* parent, int height, int margin)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(height);
    line->setStyleSheet(
        QStringLiteral("border: none; border-top: 1px solid rgba(0,0,0,31); margin: %1px 15px;").arg(margin));
    layout->addWidget(line);
}

// Creates the button without title, icon or trailing value. It stores the key and the icon kind as
// properties, from which styleEntries fills the button in whenever the theme or language changes,
// without needing the table.
QPushButton* addEntry(QVBoxLayout* layout, QWidget* parent, const Entry& entry, int height)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QStringLiteral("menu_") + entry.key);
    b->setProperty("titleKey", entry.key);
    b->setProperty("iconKind", int(entry.icon));
    b->setFixedHeight(height);
    b->setFlat(true);
    b->setIconSize(QSize(20, 20));
    auto* trailing = new QLabel(b);
    trailing->setObjectName("trailing");
    // The label lies on top of the button, so without this a click on the trailing value would
    // land on the label instead of the entry.
    trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* l = new QHBoxLayout(b);
    l->setContentsMargins(12, 0, 12, 0);
    // The stretch pushes the label to the right edge, while the button draws its own icon and
    // title at the left.
    l->addStretch();
    l->addWidget(trailing);
    layout->addWidget(b);
    return b;
}

// Shared by the language and theme dialogs. The dialog is opened without blocking, so the function
// returns before a choice is made, and whatever the click needs is copied into the lambda.
void choiceDialog(QWidget* parent, const char* name, const QString& title,
    const std::vector<UserMenuModel::Choice>& rows, const QString& current, int titlePx,
    std::function<void(const QString&)> choose)
{
    const auto& ext = AppThemeExtension::current();
    auto* d = new QDialog(parent);
    d->setObjectName(name);
    // Nobody keeps a pointer to the dialog after this function returns, so it deletes itself when
    // closed.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setStyleSheet(QString("QDialog { background: %1; }").arg(cssColor(ext.cardBackgroundColor)));
    auto* layout = new QVBoxLayout(d);
    auto* t = new QLabel(title, d);
    t->setStyleSheet(QString("color: %1; font-size: %2px;").arg(cssColor(ext.accentColor)).arg(titlePx));
    layout->addWidget(t);
    for (const auto& [textKey, value] : rows) {
        auto* r = new QRadioButton(tr_(textKey), d);
        const QString v = QString::fromLatin1(value);
        r->setObjectName("choice_" + v);
        // The check marks come only from the comparison with the current value. If that value
        // matches no row, no row is checked.
        r->setAutoExclusive(false);
        r->setChecked(v == current);
        layout->addWidget(r);
        // Reacts to clicked rather than toggled, so the setChecked call above cannot trigger a
        // choice. Picking the row that is already current still calls the setter and closes the
        // dialog.
        QObject::connect(r, &QRadioButton::clicked, d, [d, v, choose] {
            choose(v);
            d->accept();
        });
    }
    d->open();
}

} // namespace

// Replaces the opener for every menu at once; passing an empty function brings the default back.
void Actions::setUrlOpener(UrlOpener opener)
{
    s_opener = std::move(opener);
}

void Actions::_showLanguageDialog()
{
    showLanguageDialog(dialogParent(), menuModel(), m_set);
}

void Actions::_showThemeDialog()
{
    showThemeDialog(dialogParent(), menuModel(), m_set);
}

void Actions::_launchURL(const QString& address)
{
    UserMenuModel::_launchURL(
        address,
        s_opener ? s_opener : [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); });
}

void Actions::confirmLogout()
{
    confirmSignOut(dialogParent(), menuServices());
}

const Head::Look& Head::look(UserMenuModel::PageSet set)
{
    return kHeadLooks[row(set)];
}

const EntryLook& entryLook(UserMenuModel::PageSet set)
{
    return kEntryLooks[row(set)];
}

// Lays out the widgets and connects the model, but sets neither the texts nor the pictures; the
// first retranslate does that. The look is copied, the model is kept as a plain pointer and must
// outlive the head's use of it.
Head::Head(UserMenuModel* model, const PageServices& services, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_look(look)
{
    setObjectName("userHead");
    // A plain QWidget subclass does not paint a style sheet background without this attribute, and
    // retranslate sets the head's background that way.
    setAttribute(Qt::WA_StyledBackground);
    auto* head = new QVBoxLayout(this);
    head->setContentsMargins(look.margins);
    auto* first = new QHBoxLayout;
    if (look.phone)
        first->setSpacing(10);
    else
        first->addSpacing(4);
    m_avatar = new QLabel(this);
    m_avatar->setObjectName("avatar");
    m_avatar->setFixedSize(look.avatarSide, look.avatarSide);
    if (look.phone) {
        // The phone's label is larger than the picture it shows: a network circle of radius 20 is
        // 40 px wide in a 60 px label, so centring leaves 10 px on each side.
        m_avatar->setAlignment(Qt::AlignCenter);
        first->addWidget(m_avatar);
    } else {
        first->addSpacing(8);
        first->addWidget(m_avatar);
        first->addSpacing(8);
    }
    auto* names = new QVBoxLayout;
    if (look.phone)
        names->addStretch();
    m_nickname = new QLabel(this);
    m_nickname->setObjectName("nickname");
    m_nickname->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(look.nicknamePx));
    names->addWidget(m_nickname);
    m_phone = new QLabel(this);
    m_phone->setObjectName("phone");
    m_phone->setStyleSheet(
        QStringLiteral("color: white; font-size: %1px; font-weight: bold;").arg(look.phonePx));
    names->addWidget(m_phone);
    if (look.phone)
        names->addStretch();
    // The stretch factor gives the names all the width the avatar leaves.
    first->addLayout(names, 1);
    head->addLayout(first);

    m_bindRow = new QWidget(this);
    m_bindRow->setObjectName("confirmBindRow");
    if (look.bindRowHeight > 0)
        m_bindRow->setFixedHeight(look.bindRowHeight);
    auto* bind = new QHBoxLayout(m_bindRow);
    bind->setContentsMargins(look.bindMargins);
    bind->setSpacing(6);
    // Pushes the avatar, the name and the button of the row to the right.
    bind->addStretch();
    m_bindAvatar = new QLabel(m_bindRow);
    m_bindAvatar->setObjectName("bindAvatar");
    m_bindAvatar->setFixedSize(look.bindAvatarSide, look.bindAvatarSide);
    bind->addWidget(m_bindAvatar);
    m_bindName = new QLabel(m_bindRow);
    m_bindName->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(look.bindNamePx));
    bind->addWidget(m_bindName);
    m_bindButton = new QPushButton(m_bindRow);
    m_bindButton->setObjectName("confirmBind");
    m_bindButton->setMinimumSize(look.bindButtonMinimum);
    bind->addWidget(m_bindButton);
    connect(m_bindButton, &QPushButton::clicked, this, [this] { m_model->confirmBind(); });
    head->addWidget(m_bindRow);

    // The avatar loader keeps the picture as a QImage in a QVariant; a picture
    // that cannot be had is none.
    m_model->setAvatarLoader([](QString url) -> QCoro::Task<QVariant> {
        const QImage image = co_await NetworkImageCache::instance().load(url);
        co_return image.isNull() ? QVariant() : QVariant::fromValue(image);
    });
    // User information and its picture may arrive at different times, so both signals lead to the
    // same refresh, which redraws from whatever the model holds by then.
    connect(m_model, &UserMenuModel::userInfoChanged, this, &Head::refresh);
    connect(m_model, &UserMenuModel::avatarLoaded, this, &Head::refresh);
    if (AuthController* auth = services.auth)
        connect(auth, &AuthController::userPhoneChanged, this, [this] {
            // Shows the new phone number at once, before the user information for it has been
            // requested.
            refresh();
            m_model->loadUserInfo();
        });
}

// The sizes are in logical pixels. The pixmap is made larger by the device pixel ratio and then
// marked with it, so a side of 60 at a ratio of 2 gives 120 real pixels drawn as 60. `placeholder`
// may be null; otherwise it tells whether the circle was drawn.
QPixmap Head::appIcon(
    const QString& path, int side, int placeholderSide, int inset, qreal dpr, bool* placeholder)
{
    QPixmap icon(path);
    if (placeholder)
        *placeholder = icon.isNull();
    if (!icon.isNull()) {
        QPixmap out = icon.scaled(QSize(side, side) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        out.setDevicePixelRatio(dpr);
        return out;
    }
    QPixmap out(QSize(placeholderSide, placeholderSide) * dpr);
    // Must be set before the painter starts, so that the drawing below can use logical
    // coordinates.
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppThemeExtension::current().accentColor);
    p.drawEllipse(QRectF(0, 0, placeholderSide, placeholderSide));
    // The inset is taken off both sides: 48 - 2 * 10 = 28 on the desktop, 40 - 2 * 8 = 24 on the
    // phone.
    const qreal person = placeholderSide - 2 * inset;
    HomeIcons::paint(p, HomeIcons::Kind::Person, QRectF(inset, inset, person, person), Qt::white);
    return out;
}

// Redraws everything that depends on the account from the model's present state. It keeps nothing
// from the previous call, so it can run at any time and as often as needed.
void Head::refresh()
{
    m_phone->setText(m_model->phoneText());
    const QString avatar = m_model->headImageUrl();
    const QString nick = UserMenuModel::shortNickname(m_model->nickname());
    m_nickname->setVisible(m_model->showsNickname());
    m_nickname->setText(nick);
    // The network picture serves the head once a WeChat account is bound and
    // the confirmation row while one waits; until it has loaded (and when it
    // cannot be loaded) the head shows the application icon.
    const bool networkHead = m_model->showsNetworkHead();
    const bool confirmRow = m_model->showsConfirmRow();
    // An empty QVariant, as the loader returns on failure, becomes a null image here and so leads
    // to the application icon.
    const QImage picture = m_model->avatarPicture().value<QImage>();
    const qreal dpr = devicePixelRatioF();
    if (networkHead && !picture.isNull()) {
        m_avatar->setPixmap(
            QPixmap::fromImage(NetworkImageCache::circular(picture, m_look.networkRadius, dpr)));
        // Records which picture is shown: "network", "app_icon", or "person" when the icon file
        // did not load either.
        m_avatar->setProperty("avatarSource", "network");
    } else {
        bool placeholder = false;
        m_avatar->setPixmap(appIcon(QStringLiteral(":/assets/images/icon_app.png"), m_look.avatarSide,
            m_look.placeholderSide, m_look.placeholderInset, dpr, &placeholder));
        m_avatar->setProperty("avatarSource", placeholder ? "person" : "app_icon");
    }
    // The address is exposed only while the head is meant to show the network picture, even if
    // that picture has not loaded yet.
    m_avatar->setProperty("avatarUrl", networkHead ? avatar : QString());
    if (confirmRow && !picture.isNull())
        m_bindAvatar->setPixmap(
            QPixmap::fromImage(NetworkImageCache::circular(picture, m_look.bindRadius, dpr)));
    else
        m_bindAvatar->clear();
    // The row's picture and name are kept up to date even while it is hidden.
    m_bindRow->setVisible(confirmRow);
    m_bindName->setText(nick);
}

// Applies the current theme and language. The selector with the object name keeps the background
// on the head itself instead of passing it to the child widgets.
void Head::retranslate()
{
    const auto& ext = AppThemeExtension::current();
    setStyleSheet(QString("#userHead { background: %1; }").arg(cssColor(ext.headerBackgroundColor)));
    m_bindButton->setText(tr_("confirm_bind"));
    m_bindButton->setStyleSheet(
        QString("QPushButton { color: %1; background: %2; border-radius: %3px; "
                "font-size: %4px; padding: 2px 8px; }")
            .arg(cssColor(ext.textColor), cssColor(AppTheme::current().scaffoldBackground))
            .arg(m_look.bindButtonRadius)
            .arg(m_look.bindButtonPx));
    // Redraws the placeholder too, as its circle uses the accent colour of the theme.
    refresh();
}

// Returns the buttons in table order for styleEntries, which must run before they show any title.
QList<QPushButton*> addEntries(QVBoxLayout* layout, QWidget* parent, const EntryLook& look, Actions* actions)
{
    QList<QPushButton*> entries;
    bool first = true;
    for (const Entry& entry : kEntries) {
        if (entry.groupStart) {
            // Only the separator above the first group takes the first measures; `first` is
            // cleared as soon as it is drawn.
            addSeparator(layout, parent, first ? look.firstSeparatorHeight : look.separatorHeight,
                first ? look.firstSeparatorMargin : look.separatorMargin);
            first = false;
        }
        QPushButton* b = addEntry(layout, parent, entry, look.rowHeight);
        // The entry is captured by reference to the static table, not to the loop variable's
        // scope. The connection ends with `parent`, so `actions` must stay alive as long as
        // `parent` can deliver clicks.
        QObject::connect(b, &QPushButton::clicked, parent, [&entry, actions] { act(entry, actions); });
        entries << b;
    }
    return entries;
}

// Works only on buttons made by addEntry, since it relies on their titleKey and iconKind
// properties and on the child label named "trailing", which is used without a null check.
void styleEntries(const QList<QPushButton*>& entries, const UserMenuModel& model, const EntryLook& look)
{
    const auto& ext = AppThemeExtension::current();
    // A copy of the text colour at 60 percent opacity, so trailing values stay fainter than titles
    // in any theme.
    QColor faded = ext.textColor;
    faded.setAlphaF(0.6);
    for (QPushButton* b : entries) {
        const QString key = b->property("titleKey").toString();
        b->setText(tr_(key));
        b->setIcon(HomeIcons::icon(HomeIcons::Kind(b->property("iconKind").toInt()), ext.textColor, 20));
        b->setStyleSheet(QString("QPushButton { text-align: left; padding-left: 12px; color: %1; "
                                 "font-size: %2px; border: none; }")
                             .arg(cssColor(ext.textColor))
                             .arg(look.titlePx));
        const QString trailing = model.trailingText(key);
        auto* label = b->findChild<QLabel*>("trailing");
        label->setText(trailing.isEmpty() ? QStringLiteral("›") : trailing + QStringLiteral("  ›"));
        label->setStyleSheet(
            QString("color: %1; font-size: %2px;").arg(cssColor(faded)).arg(look.trailingPx));
        // Keeps the model's bare value, without the arrow that the label adds.
        b->setProperty("trailing", trailing);
    }
}

// `label` must not be null: it receives the new label, which the strip owns.
QWidget* addStrip(QVBoxLayout* layout, QWidget* parent, const EntryLook& look, QLabel** label)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName("testModeStrip");
    if (look.stripHeight > 0)
        strip->setFixedHeight(look.stripHeight);
    if (look.stripPointingCursor)
        strip->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(look.stripMargins);
    *label = new QLabel(strip);
    (*label)->setStyleSheet("color: grey; font-size: 11px;");
    // Keeps the desktop strip open while its text is empty: 8 px of label and margins of 8 above
    // and below make 24. The phone's strip has a fixed height of 40 instead.
    if (look.stripLabelMinimumHeight > 0)
        (*label)->setMinimumHeight(look.stripLabelMinimumHeight);
    row->addWidget(*label);
    layout->addWidget(strip);
    return strip;
}

void showLanguageDialog(QWidget* parent, const UserMenuModel& model, UserMenuModel::PageSet set)
{
    choiceDialog(parent, "languageDialog", tr_("language"), UserMenuModel::languageChoices(),
        model.currentLanguage(), entryLook(set).dialogTitlePx, model.languageSetter());
}

// Unlike the languages, the themes on offer depend on the page set.
void showThemeDialog(QWidget* parent, const UserMenuModel& model, UserMenuModel::PageSet set)
{
    choiceDialog(parent, "themeDialog", tr_("theme"), UserMenuModel::themeChoices(set), model.currentTheme(),
        entryLook(set).dialogTitlePx, model.themeSetter());
}

void confirmSignOut(QWidget* parent, const PageServices& services)
{
    ConfirmDialog::Options o;
    o.message = tr_("confirm_logout_message");
    o.confirmText = tr_("confirm");
    o.cancelText = tr_("cancel");
    auto* d = new ConfirmDialog(o, parent);
    d->setObjectName("logoutDialog");
    // The services are captured by copy because open returns at once and the caller's reference
    // may be gone when the user answers. Cancelling runs nothing.
    QObject::connect(d, &QDialog::accepted, d, [services] { UserMenuModel::signOut(services); });
    d->open();
}

// The controllers may be null and are then skipped, but the model must exist. Each connection has
// `view` as its context, so `retranslate` may use the view freely: it is no longer called once the
// view is destroyed.
void followRetranslation(
    QWidget* view, const PageServices& services, UserMenuModel* model, std::function<void()> retranslate)
{
    if (ThemeController* theme = services.theme)
        QObject::connect(theme, &ThemeController::themeModeChanged, view, retranslate);
    if (LanguageController* language = services.language)
        QObject::connect(language, &LanguageController::languageChanged, view, retranslate);
    if (HomeController* home = services.home)
        QObject::connect(home, &HomeController::versiOnNameChanged, view, retranslate);
    QObject::connect(model, &UserMenuModel::testModeChanged, view, retranslate);
}

}
