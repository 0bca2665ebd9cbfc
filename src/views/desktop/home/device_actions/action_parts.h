#pragma once

// What the device actions' dialogs share: their parent, the accent text, the
// buttons and the cancel / confirm row, and the reload of the device registry
// through the device controller the caller was handed.

#include "controllers/device_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace device_action_parts
{

inline QWidget* dialogParent(QWidget* context)
{
    return context ? context->window() : nullptr;
}

inline QString accentCss()
{
    return QString("color: %1;").arg(cssColor(AppThemeExtension::current().accentColor));
}

// The shared dialog frame with its title in the accent colour.
inline QVBoxLayout* accentFrame(QDialog* dialog, const QString& title)
{
    QVBoxLayout* layout = ConfirmDialog::buildFrame(dialog, title);
    dialog->findChild<QLabel*>("title")->setStyleSheet(accentCss());
    return layout;
}

inline QPushButton* button(const QString& text, const QString& name, QWidget* parent, bool accent = false)
{
    // The theme fills buttons with the accent colour; the secondary choice of a
    // dialog is a text button so that the primary one stands out.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFlat(!accent);
    b->setDefault(accent);
    return b;
}

// The cancel / confirm row at the foot of a dialog; cancel rejects it, the
// caller decides what confirm does.
inline QPushButton* addCancelConfirmRow(QDialog* dialog, QBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = button(tr_("cancel"), "cancel", dialog);
    auto* confirm = button(tr_("confirm"), "confirm", dialog, true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return confirm;
}

// Takes the pointer by value: the coroutine outlives its caller's frame.
inline QCoro::Task<void> refreshRegistry(QPointer<DeviceController> devices)
{
    if (devices)
        co_await devices->refreshDevices();
}

} // namespace device_action_parts
