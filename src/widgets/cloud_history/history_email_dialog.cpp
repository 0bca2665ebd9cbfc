/*
 * Builds the dialog that picks an e-mail address and hands it to a HistoryEmailTarget, a set of
 * callbacks that keeps the dialog independent of the page behind it. The constructor builds the
 * rows from top to bottom, connects them, lets the target watch for changes, and then fills the
 * selector and the summary. The chosen contact lives in the target and not in the dialog: a pick
 * is written there, and refreshContacts() and confirm() read it back. A target must supply
 * contacts, selected, select and send, which are called unchecked, while summary, watch and
 * reloadContacts may be empty.
 */
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/dialog_host.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_email_model.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
const QColor kOrange(0xFFFF9800);
// Shared by the selector's arrow, the pencil and the confirm text.
const QColor kEditBlue(0xFF49A1FF);
}

// Each callback captures its own copy of the local model, so the target stays usable after this
// function returns. The values are matched to the struct's fields by position: reordering the
// fields means reordering this list too.
HistoryEmailTarget HistoryEmailTarget::of(CloudHistoryController& controller)
{
    const HistoryEmailModel m(controller);
    return { m.owner(), [m] { return m.contacts(); }, [m] { return m.selected(); },
        [m](std::optional<NotificationContact> contact) { m.select(std::move(contact)); },
        [m] { m.reloadContacts(); }, [m](const QString& address) { m.send(address); },
        [m]() -> std::optional<std::pair<QString, bool>> { return m.summary(); },
        [m](HistoryEmailDialog* d) {
            m.watch(
                d, [d] { d->refreshContacts(); }, [d] { d->refreshSummary(); });
        } };
}

// Also filled by position. The hint and the missing-address toast share one key. The strings are
// looked up when this is called and then stored, so a dialog already open keeps the language it
// was opened in.
HistoryEmailDialogTexts HistoryEmailDialogTexts::history()
{
    return { tr_("send_email"), tr_("please_select_email"), tr_("cloud_data_export_email"),
        tr_("email_frequency_warning"), tr_("please_select_email"), tr_("cancel"), tr_("confirm") };
}

HistoryEmailDialog::HistoryEmailDialog(
    CloudHistoryController& controller, QWidget* parent, HistoryDialogForm form)
    : HistoryEmailDialog(HistoryEmailTarget::of(controller), HistoryEmailDialogTexts::history(), parent, form)
{
}

// m_noteSize is computed from m_phone, so m_phone has to stay declared before it in the class:
// members are initialised in the order of declaration, not of this list.
HistoryEmailDialog::HistoryEmailDialog(
    HistoryEmailTarget target, HistoryEmailDialogTexts texts, QWidget* parent, HistoryDialogForm form)
    : QDialog(parent)
    , m_target(std::move(target))
    , m_texts(std::move(texts))
    , m_phone(form == HistoryDialogForm::Phone)
    , m_spaced(form == HistoryDialogForm::Spaced)
    , m_noteSize(m_phone ? ScreenUtil::spPx(12) : 13)
{
    setObjectName(QStringLiteral("historyEmailDialog"));
    setModal(true);
    DialogHost::setCornerRadius(this, 16);
    setFixedWidth(m_phone ? int(ScreenUtil::screenSize().width() * 0.9) : 500);
    auto* column = new QVBoxLayout(this);
    if (m_phone) {
        const int edge = ScreenUtil::wPx(20);
        column->setContentsMargins(edge, edge, edge, edge);
    } else {
        column->setContentsMargins(24, 24, 24, m_spaced ? 24 : 20);
    }
    // Spaced: 20 under the title, 16 under the address, 8 over the note and
    // 24 over the buttons.
    column->setSpacing(m_spaced ? 0 : 14);
    column->addLayout(buildTitleRow());
    if (m_spaced)
        column->addSpacing(20);
    column->addLayout(buildAddressRow());
    addTexts(column);
    if (m_spaced)
        column->addSpacing(24);
    column->addLayout(buildButtons());
    // Needs the selector and the pencil, so it follows buildAddressRow().
    connectAddressRow();
    // Comes after all the building, because the callbacks it hands out touch the selector and the
    // summary, which must exist by then. The two refreshes below give the first contents, with or
    // without a watch.
    if (m_target.watch)
        m_target.watch(this);
    refreshContacts();
    refreshSummary();
}

QLayout* HistoryEmailDialog::buildTitleRow()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(HistoryStyle::label(QString::fromUtf8("✉"), 20, this));
    m_title = HistoryStyle::label(m_texts.title, 18, this, true);
    m_title->setObjectName(QStringLiteral("emailTitle"));
    if (m_phone)
        m_title->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(m_title, 1);
    auto* close = new QPushButton(QString::fromUtf8("✕"), this);
    close->setObjectName(QStringLiteral("emailClose"));
    close->setFlat(true);
    close->setStyleSheet(
        QStringLiteral("border: none; font-size: 16px; color: %1;").arg(cssColor(ext.textColor)));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    return titleRow;
}

// Creates the selector and the pencil but leaves their actions to connectAddressRow(). Only the
// look of the hint is connected here.
QLayout* HistoryEmailDialog::buildAddressRow()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* addressRow = new QHBoxLayout();
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("emailSelector"));
    m_selector->setFixedHeight(40);
    // Shown while the current index is -1, the state refreshContacts() sets when no contact is
    // chosen.
    m_selector->setPlaceholderText(m_texts.hint);
    QPalette hint = m_selector->palette();
    hint.setColor(QPalette::PlaceholderText, QColor(0xFF9E9E9E));
    m_selector->setPalette(hint);
    m_selector->setStyleSheet(
        QStringLiteral("QComboBox { border: 1px solid %1; border-radius: 8px; background: %2;"
                       " color: %3; padding: 0px 10px; font-size: 14px; }"
                       // The hint, while no address is chosen, in grey: the
                       // sheet's text colour would draw it as a chosen one.
                       " QComboBox[hinting=\"true\"] { color: #9E9E9E; }"
                       " QComboBox::drop-down { border: none; width: 28px; }"
                       " QComboBox::down-arrow { image: none; width: 0px; height: 0px; }")
            .arg(HistoryStyle::alpha(ext.textColor, 0.3), cssColor(AppTheme::current().scaffoldBackground),
                cssColor(ext.textColor)));
    // Covers the picks made by the user. refreshContacts() blocks this signal and calls markHint()
    // itself.
    connect(m_selector, &QComboBox::currentIndexChanged, this, &HistoryEmailDialog::markHint);
    // The selector's arrow: a blue glyph over its right end, clicks go through.
    auto* arrowRow = new QHBoxLayout(m_selector);
    // Keeps the glyph 10 px from the selector's right end. The style sheet above removes the combo
    // box's own arrow, so only this one is seen.
    arrowRow->setContentsMargins(0, 0, 10, 0);
    arrowRow->addStretch(1);
    // As large as the pencil beside the row, in its blue.
    auto* arrow = HistoryStyle::label(QString::fromUtf8("▼"), 20, m_selector, false, kEditBlue);
    arrow->setObjectName(QStringLiteral("emailSelectorArrow"));
    // Without this the label would take the clicks that land on it, and the list would not open
    // from its arrow.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrowRow->addWidget(arrow);
    // The phone's selector keeps its width: a long address is cut with an
    // ellipsis, in the field and in its list.
    if (m_phone) {
        // The width hint now comes from a minimum of 8 characters instead of the longest address,
        // so the list's contents cannot push the row wider. The stretch in the row then gives the
        // selector the room that is left.
        m_selector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_selector->setMinimumContentsLength(8);
        m_selector->view()->setTextElideMode(Qt::ElideRight);
    }
    addressRow->addWidget(m_selector, 1);
    // The pencil 8 after the selector (12 in the spaced form), no more.
    addressRow->setSpacing(0);
    addressRow->addSpacing(m_spaced ? 12 : 8);
    m_edit = new QPushButton(QString::fromUtf8("✎"), this);
    m_edit->setObjectName(QStringLiteral("emailEditContacts"));
    m_edit->setFlat(true);
    // Only as wide as its 20 px icon: a button's own padding would stand the
    // drawn pencil well beyond the gap the row gives it.
    m_edit->setFixedWidth(20);
    m_edit->setStyleSheet(
        QStringLiteral("border: none; padding: 0px; min-width: 0px; font-size: 20px; color: %1;")
            .arg(cssColor(kEditBlue)));
    addressRow->addWidget(m_edit);
    return addressRow;
}

void HistoryEmailDialog::addTexts(QVBoxLayout* column)
{
    auto* explanation = HistoryStyle::label(m_texts.explanation, 14, this);
    explanation->setWordWrap(true);
    if (m_spaced)
        column->addSpacing(16);
    column->addWidget(explanation);
    if (m_spaced)
        column->addSpacing(8);
    // Gets its text, colour and visibility from refreshSummary(); until then it is an empty label
    // holding its place above the warning.
    m_summary = HistoryStyle::label(QString(), m_noteSize, this);
    m_summary->setObjectName(QStringLiteral("emailSummary"));
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);
    m_warning = HistoryStyle::label(m_texts.warning, m_noteSize, this, false, kOrange);
    m_warning->setObjectName(QStringLiteral("emailWarning"));
    m_warning->setWordWrap(true);
    column->addWidget(m_warning);
}

// Cancel closes through reject(), while confirm goes through confirm(), which may refuse and leave
// the dialog open.
QLayout* HistoryEmailDialog::buildButtons()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* buttons = new QHBoxLayout();
    if (m_spaced)
        buttons->setSpacing(16);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(m_texts.cancel, this);
    cancel->setFlat(true);
    cancel->setStyleSheet(
        QStringLiteral("border: none; font-size: 14px; color: %1;").arg(cssColor(ext.textColor)));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_confirm = new QPushButton(m_texts.confirm, this);
    m_confirm->setObjectName(QStringLiteral("emailConfirm"));
    m_confirm->setFlat(true);
    m_confirm->setStyleSheet(QStringLiteral("border: none; font-size: 14px; font-weight: bold; color: %1;")
                                 .arg(cssColor(kEditBlue)));
    connect(m_confirm, &QPushButton::clicked, this, &HistoryEmailDialog::confirm);
    buttons->addWidget(m_confirm);
    return buttons;
}

void HistoryEmailDialog::connectAddressRow()
{
    // activated is sent only for a choice by the user, not when code changes the index, so
    // refilling the list never writes a selection back to the target. The items carry nothing but
    // their text, so pick() is given the address with the contacts and the selection as they are
    // at that moment.
    connect(m_selector, &QComboBox::activated, this, [this](int index) {
        m_target.select(
            HistoryEmailModel::pick(m_selector->itemText(index), m_target.contacts(), m_target.selected()));
    });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        // The contacts page opens under this modal dialog, which would keep
        // it out of reach: the dialog steps aside until the page is closed,
        // then comes back with the reloaded list.
        QPointer<QObject> owner = m_target.owner;
        const std::function<void()> reload = m_target.reloadContacts;
        QPointer<HistoryEmailDialog> self(this);
        // hide() does not pass through done(), so finished() is not emitted and the dialog can be
        // shown again later.
        hide();
        Router::toNamed(QStringLiteral("/notification_contacts"), {}, [owner, reload, self](const QVariant&) {
            if (owner && reload)
                reload();
            if (self)
                self->show();
        });
    });
}

// Rebuilds the list from the target, dropping what the selector held. The blocker lasts to the end
// of the function, so neither clear() nor the new index sends a signal for a half-filled list.
void HistoryEmailDialog::refreshContacts()
{
    const QSignalBlocker block(m_selector);
    m_selector->clear();
    const auto selected = m_target.selected();
    m_selector->addItems(HistoryEmailModel::addresses(m_target.contacts(), selected));
    // findText() also gives -1 when the selected address is not among the items, and the selector
    // then shows the hint as if nothing were chosen.
    m_selector->setCurrentIndex(selected ? m_selector->findText(selected->value) : -1);
    // Called directly because the blocked signal cannot do it.
    markHint();
}

// The style sheet's [hinting="true"] rule is matched when the widget is polished, so after the
// property changes the selector is unpolished and polished again; otherwise the old colour would
// stay.
void HistoryEmailDialog::markHint()
{
    const bool hinting = m_selector->currentIndex() < 0;
    // An unset property also reads as false. On a first call with an address at index 0, hinting
    // is false and equals that reading, so isValid() is what lets the property be set at all.
    // Later calls return here unless the state flips, as from index -1 to 0 but not from 0 to 2.
    if (m_selector->property("hinting").toBool() == hinting && m_selector->property("hinting").isValid())
        return;
    m_selector->setProperty("hinting", hinting);
    m_selector->style()->unpolish(m_selector);
    m_selector->style()->polish(m_selector);
    m_selector->update();
}

// A target without a summary callback is treated like one that returns nothing: the label is
// hidden and takes no room in the column. Its old text may remain but is replaced before it is
// shown with a new line.
void HistoryEmailDialog::refreshSummary()
{
    const auto line = m_target.summary ? m_target.summary() : std::nullopt;
    m_summary->setVisible(line.has_value());
    if (!line)
        return;
    m_summary->setText(line->first);
    // The plain time alone, without an interval, is a warning in orange.
    m_summary->setStyleSheet(
        QStringLiteral("font-size: %1px; color: %2;")
            .arg(m_noteSize)
            .arg(cssColor(line->second ? kOrange : AppThemeExtension::current().accentColor)));
}

// Sends the target's selected contact, not the selector's text, so the two agree only as long as
// picks go through select() and changes through refreshContacts().
void HistoryEmailDialog::confirm()
{
    const auto selected = m_target.selected();
    if (!selected) {
        ToastUtil::showWarning(m_texts.noAddress);
        return;
    }
    // The dialog closes before the order is placed, so whatever send() shows does not appear
    // behind a modal dialog. The address comes from the copy taken at the top and cannot change
    // while the dialog closes.
    accept();
    m_target.send(selected->value);
}
