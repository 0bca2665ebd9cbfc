#include "widgets/contacts/notification_contacts_view.h"

#include "controllers/notification_contacts_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/home/home_icons.h"
#include "widgets/lists/list_page_frame.h"
#include "widgets/lists/windowed_rows.h"
#include "widgets/page_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace
{
const QColor kContactBlue(0xFF49A1FF);
const QColor kContactGrey(0xFF9E9E9E);
const QColor kContactRed(0xFFF44336);
// A row shows one line of a contact's value: many times what the widest row holds.
constexpr int kContactChars = 512;

// Keeps the digits of whatever is typed or pasted and drops the rest, so a
// pasted "abc123" gives "123" rather than nothing; the cursor stays after
// the digits that stood before it.
class DigitsOnlyValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        QString digits;
        digits.reserve(input.size());
        int cursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (input[i] < QLatin1Char('0') || input[i] > QLatin1Char('9'))
                continue;
            digits += input[i];
            if (i < pos)
                ++cursor;
        }
        input = digits;
        pos = cursor;
        return Acceptable;
    }
};

// The room a card's soft shadow takes around it, within the spacing.
constexpr int kContactShadow = 6;

// A rounded card that paints its own soft shadow in a margin around it. A
// graphics effect would draw the whole card into a pixmap and blur it, which
// for a list card of thousands of rows (as tall as all of them) holds the
// window for seconds on every paint; this paints only what is exposed.
class ContactShadowCard : public QFrame
{
public:
    ContactShadowCard(const QColor& background, QWidget* parent)
        : QFrame(parent)
        , m_background(background)
    {
        setObjectName(QStringLiteral("contactCard"));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QRectF card = QRectF(rect()).adjusted(
            kContactShadow, kContactShadow - 2, -kContactShadow, -kContactShadow - 2);
        // A card of 100,000 contacts is millions of pixels tall: its rounded
        // shapes are drawn only from a little above to a little below what is
        // to be painted (their ends, corners and all, then lie outside it),
        // else every step of a scroll rasterised the whole card.
        const qreal reach = 4 * kContactShadow + 32;
        card.setTop(std::max(card.top(), qreal(event->rect().top()) - reach));
        card.setBottom(std::min(card.bottom(), qreal(event->rect().bottom()) + reach));
        // Black at a few per cent in rings that widen and fade, 2 down: the
        // look of a blur of 8.
        for (int ring = kContactShadow; ring > 0; --ring) {
            p.setBrush(QColor(0, 0, 0, 4));
            p.drawRoundedRect(card.adjusted(-ring, -ring + 2, ring, ring + 2), 8 + ring, 8 + ring);
        }
        p.setBrush(m_background);
        p.drawRoundedRect(card, 8, 8);
    }

private:
    QColor m_background;
};
}

NotificationContactsView::NotificationContactsView(Look look, QWidget* parent)
    : QWidget(parent)
    , m_phone(look == Look::Phone)
{
    setObjectName(QStringLiteral("page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new PageAppBar(tr_("notification_contacts"), true, this);
    if (m_phone)
        m_appBar->setHeaderLook(int(ScreenUtil::sp(18)));
    outer->addWidget(m_appBar);

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(buildLoadingPage());
    m_stack->addWidget(buildContactsPage());
    outer->addWidget(m_stack, 1);
    applyContactStyle();

    // Drawn once: every row shows one of them.
    m_emailIcon = HomeIcons::icon(HomeIcons::Kind::Message, kContactGrey, 18).pixmap(18, 18);
    m_phoneIcon = HomeIcons::icon(HomeIcons::Kind::Phone, kContactGrey, 18).pixmap(18, 18);
    m_deleteIcon = HomeIcons::icon(HomeIcons::Kind::Delete, kContactRed, 18);
    connectController();
    render();
}

QWidget* NotificationContactsView::buildLoadingPage()
{
    auto* loading = new QWidget(m_stack);
    auto* loadingLayout = new QVBoxLayout(loading);
    m_spinner = new LoadingSpinner(loading);
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    return loading;
}

QScrollArea* NotificationContactsView::buildContactsPage()
{
    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("page"));
    auto* centre = new QHBoxLayout(content);
    // The cards' shadows stand in the margins and the spacing.
    // The card lies 2 above the middle of its shadow's room.
    const int margin = (m_phone ? int(ScreenUtil::r(16)) : 24) - kContactShadow;
    centre->setContentsMargins(margin, margin + 2, margin, margin - 2);
    auto* columns = new QWidget(content);
    columns->setMaximumWidth(m_phone ? QWIDGETSIZE_MAX : 900);
    // The desktop sets the e-mail and the phone cards side by side, the phone
    // all four cards in one column.
    QBoxLayout* pair
        = m_phone ? static_cast<QBoxLayout*>(new QVBoxLayout(columns)) : new QHBoxLayout(columns);
    pair->setContentsMargins(0, 0, 0, 0);
    const int spacing = (m_phone ? int(ScreenUtil::r(24)) : 20) - 2 * kContactShadow;
    pair->setSpacing(spacing);
    for (const bool email : { true, false }) {
        auto* column = new QVBoxLayout;
        column->setSpacing(spacing);
        column->addWidget(buildAddSection(email));
        column->addWidget(buildCard(
            tr_(email ? "added_emails" : "added_phone_numbers"), buildListSection(email, scroll), nullptr));
        if (!m_phone)
            column->addStretch(1);
        pair->addLayout(column, 1);
    }
    if (m_phone)
        pair->addStretch(1);
    // The desktop's columns, at most 900 wide, stand centred; the phone's
    // span the width between the margins.
    if (!m_phone)
        centre->addStretch(1);
    centre->addWidget(columns, 100);
    if (!m_phone)
        centre->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

void NotificationContactsView::applyContactStyle()
{
    const auto& theme = AppThemeExtension::current();
    setStyleSheet(
        QStringLiteral("#contactCardTitle { color: %1; font-size: 14px; font-weight: 600; }"
                       "#contactRow { background: %2; border-radius: 6px; }"
                       "#contactRowText { color: %1; font-size: 13px; }"
                       "QLineEdit#contactField { background: %2; border: 1px solid #BDBDBD;"
                       " border-radius: 4px; padding: 0 8px; color: %1; }"
                       "QLineEdit#contactField:focus { border: 1px solid %3; }"
                       "QPushButton#contactAdd { background: %3; color: white; border: none;"
                       " border-radius: 4px; padding: 0 16px; }"
                       "QPushButton#contactAdd:disabled { background: #9E9E9E; }")
            .arg(cssColor(theme.textColor), cssColor(theme.inputBackgroundColor), cssColor(kContactBlue)));
}

void NotificationContactsView::connectController()
{
    auto* c = m_controller.get();
    // The lists are rebuilt when they change; the loading flag only enables
    // and disables what is built.
    connect(c, &NotificationContactsController::isLoadingChanged, this, [this] { showLoading(); });
    connect(c, &NotificationContactsController::contactsChanged, this, [this] { render(); });
    connect(m_emailField, &QLineEdit::textChanged, c, &NotificationContactsController::setEmailText);
    connect(m_phoneField, &QLineEdit::textChanged, c, &NotificationContactsController::setPhoneText);
    connect(c, &NotificationContactsController::emailTextChanged, this, [this](const QString& t) {
        if (m_emailField->text() != t)
            m_emailField->setText(t);
    });
    connect(c, &NotificationContactsController::phoneTextChanged, this, [this](const QString& t) {
        if (m_phoneField->text() != t)
            m_phoneField->setText(t);
    });
    connect(m_addEmail, &QPushButton::clicked, c, [c] { c->addEmail(); });
    connect(m_addPhone, &QPushButton::clicked, c, [c] { c->addPhone(); });
}

NotificationContactsView::~NotificationContactsView() = default;

QWidget* NotificationContactsView::buildCard(const QString& title, QWidget* content, QLabel** titleLabel)
{
    auto* card = new ContactShadowCard(AppThemeExtension::current().cardBackgroundColor, this);
    auto* column = new QVBoxLayout(card);
    const int inside = 16 + kContactShadow;
    column->setContentsMargins(inside, inside - 2, inside, inside + 2);
    column->setSpacing(12);
    auto* head = new QLabel(title, card);
    head->setObjectName(QStringLiteral("contactCardTitle"));
    column->addWidget(head);
    content->setParent(card);
    column->addWidget(content);
    if (titleLabel)
        *titleLabel = head;
    return card;
}

QWidget* NotificationContactsView::buildAddSection(bool email)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* field = new QLineEdit(box);
    field->setObjectName(QStringLiteral("contactField"));
    const int height = m_phone ? int(ScreenUtil::h(36)) : 40;
    field->setFixedHeight(height);
    field->setPlaceholderText(tr_(email ? "enter_email_address" : "enter_phone_number"));
    // An on-screen keyboard opens on the keys the field takes.
    field->setInputMethodHints(email ? Qt::ImhEmailCharactersOnly : Qt::ImhDialableCharactersOnly);
    if (!email) // typed or pasted, anything but digits is dropped
        field->setValidator(new DigitsOnlyValidator(field));
    auto* add = new QPushButton(tr_("add"), box);
    add->setObjectName(QStringLiteral("contactAdd"));
    if (m_phone)
        add->setMinimumHeight(std::max(height, int(ScreenUtil::h(32))));
    else
        add->setFixedHeight(height);
    add->setCursor(Qt::PointingHandCursor);
    row->addWidget(field, 1);
    row->addWidget(add);
    (email ? m_emailField : m_phoneField) = field;
    (email ? m_addEmail : m_addPhone) = add;
    return buildCard(tr_(email ? "add_email" : "add_phone_number"), box, nullptr);
}

// The rows of one list, and the text that stands in for an empty one.
QWidget* NotificationContactsView::buildListSection(bool email, QScrollArea* scroll)
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* none = new QLabel(tr_(email ? "no_emails" : "no_phone_numbers"), box);
    none->setObjectName(QStringLiteral("contactEmpty"));
    none->setAlignment(Qt::AlignCenter);
    none->setContentsMargins(0, 20, 0, 20);
    none->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(kContactGrey)));
    column->addWidget(none);
    auto* rows = new WindowedRows(scroll, 1, box);
    rows->setGap(6);
    column->addWidget(rows);
    (email ? m_noEmails : m_noPhones) = none;
    (email ? m_emailRows : m_phoneRows) = rows;
    return box;
}

void NotificationContactsView::fillList(bool email)
{
    const int count = int((email ? m_controller.get()->emails() : m_controller.get()->phoneNumbers()).size());
    WindowedRows* rows = email ? m_emailRows : m_phoneRows;
    (email ? m_noEmails : m_noPhones)->setVisible(count == 0);
    rows->setVisible(count > 0);
    if (count > 0)
        rows->setRowHeight(rowHeight());
    rows->reset(
        count, [this, email](int i, QWidget* host) { return makeRow(email, i, host); },
        [this, email](QWidget* row, int i) { return refillRow(email, i, row); });
}

QWidget* NotificationContactsView::makeRow(bool email, int index, QWidget* host)
{
    auto* c = m_controller.get();
    const auto& contacts = email ? c->emails() : c->phoneNumbers();
    if (index < 0 || index >= contacts.size())
        return nullptr;
    auto* row = new QFrame(host);
    row->setObjectName(QStringLiteral("contactRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 4, 4, 4);
    auto* icon = new QLabel(row);
    icon->setPixmap(email ? m_emailIcon : m_phoneIcon);
    line->addWidget(icon);
    // One line: a value longer than the row ends in "…", with the whole value as its tooltip.
    auto* text = new ElidedLabel(row);
    text->setObjectName(QStringLiteral("contactRowText"));
    text->setTextFormat(Qt::PlainText);
    line->addWidget(text, 1);
    auto* remove = new QPushButton(row);
    remove->setObjectName(QStringLiteral("contactDelete"));
    remove->setFlat(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setIcon(m_deleteIcon);
    // The row's contact when clicked: a row shows other contacts as the list
    // scrolls. A member coroutine, not a capturing lambda: the row may be
    // rebuilt while the dialog is open.
    connect(remove, &QPushButton::clicked, this,
        [this, email, row] { confirmDelete(email, row->property(kContactIdProperty).toInt()); });
    line->addWidget(remove);
    refillRow(email, index, row);
    return row;
}

bool NotificationContactsView::refillRow(bool email, int index, QWidget* row)
{
    auto* c = m_controller.get();
    const auto& contacts = email ? c->emails() : c->phoneNumbers();
    auto* text = row->findChild<ElidedLabel*>(QStringLiteral("contactRowText"), Qt::FindDirectChildrenOnly);
    auto* remove = row->findChild<QPushButton*>(QStringLiteral("contactDelete"), Qt::FindDirectChildrenOnly);
    if (index < 0 || index >= contacts.size() || !text || !remove)
        return false;
    const NotificationContact& contact = contacts[index];
    text->setFullText(contact.value.left(kContactChars));
    remove->setEnabled(!c->isLoading());
    row->setProperty(kContactIdProperty, contact.id);
    return true;
}

// Every row is as tall as one row measured with the page's style sheet.
int NotificationContactsView::rowHeight()
{
    if (m_rowHeight > 0)
        return m_rowHeight;
    QWidget* probe = makeRow(true, 0, m_emailRows);
    if (!probe)
        probe = makeRow(false, 0, m_phoneRows);
    if (!probe)
        return 1;
    probe->ensurePolished();
    m_rowHeight = probe->sizeHint().height();
    delete probe;
    return m_rowHeight;
}

QCoro::Task<void> NotificationContactsView::confirmDelete(bool email, int id)
{
    QPointer<NotificationContactsView> self(this);
    const ConfirmDialog::Options question { .title = tr_("confirm_delete"),
        .message = tr_(email ? "confirm_delete_email" : "confirm_delete_phone"),
        .confirmText = tr_("delete"),
        .cancelText = tr_("cancel"),
        .destructive = true };
    const bool yes = co_await ConfirmDialog::ask(this, question);
    if (!self || !yes)
        co_return;
    auto* c = m_controller.get();
    email ? c->deleteEmail(id) : c->deletePhone(id); // the dialog does not wait for it
}

void NotificationContactsView::render()
{
    fillList(true);
    fillList(false);
    showLoading();
}

void NotificationContactsView::showLoading()
{
    auto* c = m_controller.get();
    const bool spinner = c->isLoading() && c->emails().isEmpty() && c->phoneNumbers().isEmpty();
    m_stack->setCurrentIndex(spinner ? 0 : 1);
    m_addEmail->setEnabled(!c->isLoading());
    m_addPhone->setEnabled(!c->isLoading());
    for (QPushButton* remove : deleteButtons())
        remove->setEnabled(!c->isLoading());
}

bool NotificationContactsView::showsSpinner() const
{
    return m_stack->currentIndex() == 0;
}

namespace
{
QStringList contactRowTexts(const WindowedRows* rows, const QLabel* none)
{
    if (none->isVisibleTo(none->parentWidget()))
        return { none->text() };
    QStringList out;
    for (QWidget* row : rows->rows())
        if (auto* text = row->findChild<ElidedLabel*>(QStringLiteral("contactRowText")))
            out << text->fullText();
    return out;
}
}

QStringList NotificationContactsView::emailRowTexts() const
{
    return contactRowTexts(m_emailRows, m_noEmails);
}

QStringList NotificationContactsView::phoneRowTexts() const
{
    return contactRowTexts(m_phoneRows, m_noPhones);
}

QList<QPushButton*> NotificationContactsView::deleteButtons() const
{
    QList<QPushButton*> out;
    for (const WindowedRows* rows : { m_emailRows, m_phoneRows })
        for (QWidget* row : rows->rows())
            if (auto* remove = row->findChild<QPushButton*>(QStringLiteral("contactDelete")))
                out << remove;
    return out;
}
