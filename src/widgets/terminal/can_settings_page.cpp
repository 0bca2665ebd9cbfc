/*
 * Offers the bus rate, the receive filter and the firmware upgrade as entries of a settings page,
 * and keeps its own copy of the values they show. A click passes the guard, opens a dialog filled
 * from that copy, and an accepted choice is written back to the copy before the matching callback
 * is told. forTerminal() ties those callbacks to a terminal; a page built without them still keeps
 * its values. The rate takes effect on a click, the filter on confirmation.
 */
#include "widgets/terminal/can_settings_page.h"

#include "controllers/terminal/can_terminal.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"
#include "widgets/terminal/terminal_widgets.h"
#include "widgets/toggle_switch.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

CanSettingsPage::CanSettingsPage(
    DeviceModel device, bool controlDenied, Values values, Callbacks callbacks, QWidget* parent)
    : TerminalSettingsPage(std::move(device), controlDenied, parent)
    , m_values(values)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("CanOtherSettingsPage"));
    addEntry(
        QStringLiteral("set_can_baud_rate"),
        [this] {
            // Asked at each click and before the dialog is built; a refusal opens nothing.
            if (guard())
                showBaudRateDialog();
        },
        TerminalCodec::canBaudName(m_values.baudCode));
    addEntry(QStringLiteral("set_filter"), [this] {
        if (guard())
            showFilterDialog();
    });
    addFirmwareEntry([this] { return guard(); });
}

// The callbacks hold the terminal by reference, so it must outlive the page. The values are read
// once, here: later changes in the terminal do not reach the page.
CanSettingsPage* CanSettingsPage::forTerminal(CanTerminal& t, QWidget* parent)
{
    Callbacks callbacks {
        [&t](int code) { t.setCanBaudRate(code); },
        [&t](quint32 id, quint32 mask, int format, int type, bool on) {
            t.setFilter(id, mask, format, type, on);
        },
    };
    // The braces fill Values by position. Its fields of one type, such as filter and mask, would
    // swap without a compile error if their order changed on one side only.
    return new CanSettingsPage(t.device(), t.controlDenied(),
        { t.baudCode(), t.rxFrameFormat(), t.rxFrameType(), t.filterId(), t.maskId(), t.filterEnabled() },
        std::move(callbacks), parent);
}

bool CanSettingsPage::guard() const
{
    return CanTerminal::settingsVerdict(controlDenied());
}

// Returns while the dialog is still showing, since open() does not wait for an answer.
QDialog* CanSettingsPage::showBaudRateDialog()
{
    QVBoxLayout* column = nullptr;
    QDialog* dialog
        = makeDialog(QStringLiteral("canBaudDialog"), QStringLiteral("set_can_baud_rate"), &column);
    auto* group = new QButtonGroup(dialog);
    // The ten entries scroll where the window is too short for them.
    auto* scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("baudEntries"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* entries = new QWidget(scroll);
    auto* list = new QVBoxLayout(entries);
    list->setContentsMargins(0, 0, 0, 0);
    for (const TerminalCodec::CanBaud& b : TerminalCodec::canBaudRates()) {
        auto* radio = new QRadioButton(b.name, entries);
        radio->setObjectName(QStringLiteral("baud_") + b.name);
        // A code missing from the list leaves all entries unchecked, and any pick then counts as a
        // change.
        radio->setChecked(b.code == m_values.baudCode);
        // The rate's code serves as the button's id, so the click handler receives it directly. It
        // must not be -1, for which the group would choose an id of its own.
        group->addButton(radio, b.code);
        list->addWidget(radio);
    }
    scroll->setWidget(entries);
    // As tall as the entries where there is room.
    scroll->setMinimumHeight(std::min(entries->sizeHint().height(), 200));
    // Entries 320 high let the area range from 200 to 320; entries 120 high fix it at 120.
    scroll->setMaximumHeight(entries->sizeHint().height());
    column->addWidget(scroll);
    // Sent for clicks only, not for the setChecked() calls above. A click on the current rate
    // changes nothing and leaves the dialog open.
    connect(group, &QButtonGroup::idClicked, dialog, [this, dialog](int code) {
        if (pickBaudRate(code))
            dialog->accept();
    });
    auto* cancel = new QPushButton(tr_("cancel"), dialog);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(cancel, 0, Qt::AlignRight);
    dialog->open();
    return dialog;
}

bool CanSettingsPage::pickBaudRate(int code)
{
    if (code == m_values.baudCode)
        return false;
    // Stored before the callback runs, so a callback that reads values() finds the new rate.
    m_values.baudCode = code;
    setEntryValue(QStringLiteral("set_can_baud_rate"), TerminalCodec::canBaudName(code));
    if (m_callbacks.onBaudRateChanged)
        m_callbacks.onBaudRateChanged(code);
    return true;
}

QDialog* CanSettingsPage::showFilterDialog()
{
    QVBoxLayout* column = nullptr;
    QDialog* dialog = makeDialog(QStringLiteral("canFilterDialog"), QStringLiteral("set_filter"), &column);
    auto* form = new QFormLayout();
    QLineEdit* id = TerminalWidgets::hexEdit(8, dialog);
    id->setObjectName(QStringLiteral("filterId"));
    id->setText(TerminalCodec::canIdText(m_values.filterId));
    QLineEdit* mask = TerminalWidgets::hexEdit(8, dialog);
    mask->setObjectName(QStringLiteral("maskId"));
    mask->setText(TerminalCodec::canIdText(m_values.maskId));
    auto* format = new QComboBox(dialog);
    format->setObjectName(QStringLiteral("frameFormat"));
    format->addItems({ tr_("standard_frame"), tr_("extended_frame") });
    // Any value other than 1 shows as the first choice, and confirming then stores 0. The frame
    // type is treated alike.
    format->setCurrentIndex(m_values.frameFormat == 1 ? 1 : 0);
    auto* type = new QComboBox(dialog);
    type->setObjectName(QStringLiteral("frameType"));
    type->addItems({ tr_("data_frame"), tr_("remote_frame") });
    type->setCurrentIndex(m_values.frameType == 1 ? 1 : 0);
    auto* enabled = new ToggleSwitch(dialog);
    enabled->setObjectName(QStringLiteral("enableFilter"));
    enabled->setChecked(m_values.filterEnabled);
    // Its own size: a form would stretch the track across the dialog.
    enabled->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    form->addRow(tr_("filter_frame_id") + QStringLiteral(" 0x"), id);
    form->addRow(tr_("mask") + QStringLiteral("     0x"), mask);
    form->addRow(tr_("frame_format"), format);
    form->addRow(tr_("frame_type"), type);
    form->addRow(tr_("enable_filter"), enabled);
    column->addLayout(form);
    // While the filter is on, its values are locked as they stand.
    auto lock = [id, mask, format, type](bool on) {
        for (QWidget* w : { static_cast<QWidget*>(id), static_cast<QWidget*>(mask),
                 static_cast<QWidget*>(format), static_cast<QWidget*>(type) })
            w->setEnabled(!on);
    };
    // The switch was set before the connection below exists, so its first state has to be applied
    // by hand.
    lock(m_values.filterEnabled);
    connect(enabled, &ToggleSwitch::toggled, dialog, lock);
    // The fields are read on confirmation only, so a cancelled dialog leaves the page's values as
    // they were.
    addConfirmButtons(dialog, column, [this, id, mask, format, type, enabled] {
        // The text is read as hexadecimal without a prefix: 1FF gives 511. An empty field means 0.
        const quint32 f = id->text().isEmpty() ? 0 : id->text().toUInt(nullptr, 16);
        const quint32 m = mask->text().isEmpty() ? 0 : mask->text().toUInt(nullptr, 16);
        // Taken over like the rate, so the dialog opened again shows them.
        m_values.filterId = f;
        m_values.maskId = m;
        m_values.frameFormat = format->currentIndex();
        m_values.frameType = type->currentIndex();
        m_values.filterEnabled = enabled->isChecked();
        // Called on every confirmation, even with unchanged values, unlike the rate, where picking
        // the same one again is dropped.
        if (m_callbacks.onFilterChanged)
            m_callbacks.onFilterChanged(
                f, m, format->currentIndex(), type->currentIndex(), enabled->isChecked());
        return true;
    });
    dialog->open();
    return dialog;
}
