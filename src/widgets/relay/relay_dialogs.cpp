/*
 * Builds the relay dialogs for jog time, initial state and picking by columns on top of
 * ConfirmDialog. Each constructor passes translated options to the base, then has
 * relayDialogContent insert its own controls and reroute the confirm button. The jog and
 * initial-state dialogs hand their input to a verdict callback and close only when it returns
 * true. The open functions check the control right, bind that callback to a RelayPanelCore and
 * show the dialog without blocking.
 */
#include "widgets/relay/relay_dialogs.h"

#include "controllers/panel/relay/relay_panel_core.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace
{

// An empty messageKey gives an empty message, as the column picker wants, which hides the message
// label.
ConfirmDialog::Options relayDialogOptions(const QString& titleKey, const QString& messageKey)
{
    ConfirmDialog::Options o;
    o.title = tr_(titleKey);
    o.message = messageKey.isEmpty() ? QString() : tr_(messageKey);
    o.confirmText = tr_("confirm");
    o.cancelText = tr_("cancel");
    return o;
}

// The dialog's own controls go between the message and the buttons; confirm
// runs the dialog's check instead of closing at once.
QVBoxLayout* relayDialogContent(
    ConfirmDialog* dialog, std::function<void()> onConfirm, RelayDialogLook look = RelayDialogLook::desktop)
{
    // Without this both slots would run on a click, and the dialog would close even when the check
    // refuses the input.
    QObject::disconnect(dialog->confirmButton(), &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(dialog->confirmButton(), &QPushButton::clicked, dialog, std::move(onConfirm));
    auto* content = new QVBoxLayout();
    content->setContentsMargins(0, 4, 0, 4);
    // Relies on ConfirmDialog using a QVBoxLayout with the buttons as its last item: inserting at
    // count() - 1 puts the content right above them.
    auto* column = static_cast<QVBoxLayout*>(dialog->layout());
    column->insertLayout(column->count() - 1, content);
    if (look == RelayDialogLook::phone) {
        // Within the phone's width: the wrapped description would otherwise
        // ask for its whole line.
        dialog->setFixedWidth(ScreenUtil::wPx(330));
        // The divider depends on the title label; a dialog that has none gets no line.
        if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("title"))) {
            title->setAlignment(Qt::AlignCenter);
            auto* line = new QFrame(dialog);
            line->setObjectName(QStringLiteral("titleDivider"));
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1;")
                                    .arg(cssColorAlpha(AppThemeExtension::current().textColor, 0.15)));
            column->insertWidget(column->indexOf(title) + 1, line);
        }
    }
    return content;
}

QComboBox* relayStateBox(bool on, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItem(tr_("relay_off"));
    box->addItem(tr_("relay_on"));
    // Index 0 is off and index 1 is on. RelayInitStateDialog::confirm reads the state back from
    // the index, so the order of the two items must not change.
    box->setCurrentIndex(on ? 1 : 0);
    return box;
}

}

RelayJogTimeDialog::RelayJogTimeDialog(const QString& titleKey, int tenths,
    std::function<bool(const QString&)> verdict, QWidget* parent, RelayDialogLook look)
    : ConfirmDialog(relayDialogOptions(titleKey, QStringLiteral("jog_control_desc")), parent)
    , m_verdict(std::move(verdict))
{
    setObjectName(QStringLiteral("relayJogTimeDialog"));
    QVBoxLayout* content = relayDialogContent(
        this, [this] { confirm(); }, look);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(tr_("jog_time_label"), this));
    // The value comes in tenths of a second and is shown in seconds with one decimal: 15 becomes
    // "1.5". Zero or a negative value stands for no setting and shows the default jog time.
    m_field = new QLineEdit(
        QString::number((tenths > 0 ? tenths : RelayPanelCore::kDefaultJogTime) / 10.0, 'f', 1), this);
    m_field->setObjectName(QStringLiteral("jogTimeField"));
    m_field->setPlaceholderText(QStringLiteral("0.0"));
    if (look == RelayDialogLook::phone)
        m_field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px;"
                                              " padding: 4px 6px; }")
                                   .arg(cssColorAlpha(AppThemeExtension::current().textColor, 0.4)));
    // Limits typing to digits and one point, but still lets through an empty field, a lone "." or
    // a number outside the range shown below. Judging the value is left to the verdict callback.
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d*$")), m_field));
    row->addWidget(m_field, 1);
    row->addWidget(new QLabel(QStringLiteral(" ") + tr_("second_unit_short"), this));
    content->addLayout(row);
    auto* range = new QLabel(trParams(QStringLiteral("jog_time_range"),
                                 { { QStringLiteral("min"), QStringLiteral("0.2") },
                                     { QStringLiteral("max"), QStringLiteral("25.4") } }),
        this);
    content->addWidget(range);
}

// A refusal leaves the dialog open with the typed text, so the user can correct it. Without a
// callback, confirming does nothing.
void RelayJogTimeDialog::confirm()
{
    if (m_verdict && m_verdict(m_field->text()))
        accept();
}

RelayInitStateDialog::RelayInitStateDialog(
    int initState, std::function<bool(bool, bool)> verdict, QWidget* parent, RelayDialogLook look)
    : ConfirmDialog(
        relayDialogOptions(QStringLiteral("set_relay_init_state"), QStringLiteral("relay_init_state_desc")),
        parent)
    , m_verdict(std::move(verdict))
{
    setObjectName(QStringLiteral("relayInitStateDialog"));
    QVBoxLayout* content = relayDialogContent(
        this, [this] { confirm(); }, look);
    // Bit 0 of initState belongs to relay 1 and bit 1 to relay 2: a value of 2 shows relay 1 off
    // and relay 2 on.
    m_relay1 = relayStateBox(initState & 1, this);
    m_relay2 = relayStateBox(initState & 2, this);
    for (int relay = 1; relay <= 2; ++relay) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(tr_(relay == 1 ? "relay_1_label" : "relay_2_label"), this));
        row->addWidget(relayBox(relay), 1);
        content->addLayout(row);
    }
}

void RelayInitStateDialog::confirm()
{
    if (m_verdict && m_verdict(m_relay1->currentIndex() == 1, m_relay2->currentIndex() == 1))
        accept();
}

namespace relay_dialogs
{
// The phone picker's divider between two columns: "|" a thin line as high as
// the columns, any other text bold and centred.
QWidget* relayPickerDivider(const QString& text, QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    if (text == QLatin1String("|")) {
        auto* line = new QFrame(parent);
        line->setObjectName(QStringLiteral("pickerDivider"));
        line->setFixedWidth(2);
        line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                                .arg(cssColor(readableOn(QColor(0xFF9E9E9E), ext.cardBackgroundColor))));
        return line;
    }
    auto* label = new QLabel(text, parent);
    // Both kinds of divider share this object name, so a lookup by name finds either.
    label->setObjectName(QStringLiteral("pickerDivider"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    return label;
}
}

using relay_dialogs::relayPickerDivider;

// Each column is a list over one column of the model. A chosen row is written to m_model at once,
// not on confirm, so confirming has nothing to check and simply accepts.
RelayColumnPickerDialog::RelayColumnPickerDialog(RelayTimePickerModel model, QWidget* parent, int unitWidth)
    : ConfirmDialog(relayDialogOptions(QString(), QString()), parent)
    , m_model(std::move(model))
{
    setObjectName(QStringLiteral("relayColumnPicker"));
    findChild<QLabel*>(QStringLiteral("message"))->hide();
    confirmButton()->setText(m_model.text(QStringLiteral("confirm")));
    cancelButton()->setText(m_model.text(QStringLiteral("cancel")));
    QVBoxLayout* content = relayDialogContent(this, [this] { accept(); });
    auto* row = new QHBoxLayout();
    // The entry at c is the text drawn before column c; the first column has none.
    const QString dividers[RelayTimePickerModel::kColumns]
        = { QString(), m_model.leftDivider(), m_model.rightDivider() };
    // On the phone's narrow picker a lone "|" in the text font reads as a
    // text caret: the weekday divider is drawn as a line of the columns'
    // height there, the ":" stays a bold text.
    const bool phone = unitWidth < kDesktopUnitWidth;
    for (int c = 0; c < RelayTimePickerModel::kColumns; ++c) {
        if (!dividers[c].isEmpty() && phone) {
            row->addWidget(relayPickerDivider(dividers[c], this));
        } else if (!dividers[c].isEmpty()) {
            row->addWidget(new QLabel(dividers[c], this));
        }
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("pickerColumn%1").arg(c));
        list->setMinimumHeight(180);
        // The columns keep the model's proportions at a width of their own:
        // a list's default size hint would make the picker wider than a
        // small window.
        list->setFixedWidth(unitWidth * qMax(1, m_model.width(c)));
        // lastRow is inclusive. The model's row number is stored with the item because the list
        // counts from 0 while firstRow may be higher.
        for (int r = m_model.firstRow(c); r <= m_model.lastRow(c); ++r) {
            auto* item = new QListWidgetItem(m_model.label(c, r), list);
            item->setData(Qt::UserRole, r);
        }
        // Turns the model's row into a list row: with firstRow 1, index 3 selects list row 2, and
        // index 0 gives -1 and selects nothing.
        const int current = m_model.index(c) - m_model.firstRow(c);
        // A value outside the column's rows (weekday 0) stays until a row is chosen.
        if (current >= 0 && current < list->count()) {
            list->setCurrentRow(current);
            list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
        }
        // Connected after the rows are filled and the current one is selected, so setting up the
        // list writes nothing back to the model.
        connect(list, &QListWidget::currentItemChanged, this, [this, c](QListWidgetItem* item) {
            if (item)
                m_model.setIndex(c, item->data(Qt::UserRole).toInt());
        });
        // A hidden column is still built and filled, so m_columns holds a list for every column.
        list->setVisible(!m_model.isHidden(c));
        m_columns[c] = list;
        row->addWidget(list, m_model.width(c));
    }
    content->addLayout(row);
}

RelayJogTimeDialog* openRelayJogTimeDialog(RelayPanelCore& core, QWidget* parent, RelayDialogLook look)
{
    // Without the control right no dialog is made, and callers must expect a null pointer.
    if (!core.checkControlRight())
        return nullptr;
    // open() returns at once, so the core may be destroyed while the dialog is still up. The
    // QPointer then turns null, where a captured reference would dangle.
    QPointer<RelayPanelCore> guarded(&core);
    auto* dialog = new RelayJogTimeDialog(
        QStringLiteral("set_jog_time"), core.jogTime(),
        [guarded](const QString& text) { return !guarded || guarded->confirmJogTime(text); }, parent, look);
    dialog->open();
    return dialog;
}

RelayInitStateDialog* openRelayInitStateDialog(RelayPanelCore& core, QWidget* parent, RelayDialogLook look)
{
    if (!core.checkControlRight())
        return nullptr;
    QPointer<RelayPanelCore> guarded(&core);
    // The callback returns false when the core is gone or refuses the states, and the dialog then
    // stays open.
    auto* dialog = new RelayInitStateDialog(
        core.initState(),
        [guarded](bool r1, bool r2) { return guarded && guarded->confirmInitState(r1, r2); }, parent, look);
    dialog->open();
    return dialog;
}

// Copies base and replaces only its month, day and time of day; every other field is kept and the
// picked year is not used. Seconds are dropped: 5 March, 14:30:45 gives month 3, day 5, 14:30:00.
// The parts are not checked, so picked must be valid: an invalid QDateTime would give month 0 and
// hour -1.
RelaySchedule relayPickedDateTime(const RelaySchedule& base, const QDateTime& picked)
{
    RelaySchedule s = base;
    s.month = picked.date().month();
    s.day = picked.date().day();
    s.hour = picked.time().hour();
    s.minute = picked.time().minute();
    s.second = 0;
    return s;
}
