#include "views/mobile/panels/ac_shared/energy_zero_confirm_mobile_dialog.h"

#include "widgets/app_theme.h"
#include "widgets/panel/mobile_setting_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace energy_zero_confirm_mobile_dialog
{
namespace
{
// The warning in a scroll view: a long translation scrolls inside the
// dialog instead of pushing the actions off a small screen.
void scrollMessage(QDialog* dialog)
{
    auto* message = dialog->findChild<QLabel*>(QStringLiteral("message"));
    auto* column = qobject_cast<QVBoxLayout*>(dialog->layout());
    if (!message || !column)
        return;
    const int at = column->indexOf(message);
    auto* scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("messageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    column->removeWidget(message);
    QFont f = message->font();
    f.setPixelSize(14);
    message->setFont(f);
    scroll->setWidget(message);
    column->insertWidget(at, scroll, 1);
}
}
}

EnergyZeroConfirmMobileDialog::EnergyZeroConfirmMobileDialog(QString deviceId, int command, QWidget* parent)
    : CommandConfirmDialog(std::move(deviceId), AcEnergyZero::setup(command), parent)
{
    namespace parts = energy_zero_confirm_mobile_dialog;
    setObjectName(QStringLiteral("energyZeroConfirmDialog"));
    MobileSettingParts::fitDialog(this);
    // The warning scrolls inside the dialog; the look is every energy reset's.
    parts::scrollMessage(this);
    useTextActions();
}
