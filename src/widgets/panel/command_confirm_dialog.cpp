/*
 * Rewires a plain confirm dialog so that its confirm button runs a model's command instead of
 * closing it. The click goes to the model, whose busyChanged drives the buttons and ring, and
 * whose accepted signal closes the dialog. Closing by any route cancels the model, and so does
 * destruction, so a late answer finds no one waiting.
 */
#include "widgets/panel/command_confirm_dialog.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/busy_ring.h"

#include <QLabel>

#include <QPushButton>
#include <QVBoxLayout>

namespace
{
ConfirmDialog::Options commandConfirmOptions(const CommandConfirmSetup& setup)
{
    ConfirmDialog::Options o;
    o.title = tr_(setup.titleKey);
    o.message = tr_(setup.messageKey);
    o.confirmText = tr_(setup.confirmKey);
    o.cancelText = tr_(setup.cancelKey);
    return o;
}
}

CommandConfirmDialog::CommandConfirmDialog(QString deviceId, CommandConfirmSetup setup, QWidget* parent)
    : CommandConfirmDialog(new CommandConfirmModel(std::move(deviceId), std::move(setup)), parent)
{
}

// The base is built before m_model is set, so its texts are read through the parameter; `model`
// must not be null.
CommandConfirmDialog::CommandConfirmDialog(CommandConfirmModel* model, QWidget* parent)
    : ConfirmDialog(commandConfirmOptions(model->setup()), parent)
    , m_model(model)
{
    // The dialog owns the model from here on, whichever constructor was used.
    m_model->setParent(this);
    setObjectName(QStringLiteral("commandConfirmDialog"));
    // Confirm sends; the dialog closes on the verdict, not on the click.
    disconnect(confirmButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(confirmButton(), &QPushButton::clicked, this, &CommandConfirmDialog::onConfirm);
    m_content = new QVBoxLayout();
    m_content->setContentsMargins(0, 0, 0, 0);
    // The base's layout must be a QVBoxLayout, as the cast is unchecked. Inserting at count() - 1
    // puts the content just before the last item: with three items it becomes index 2 and the last
    // one moves to 3.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertLayout(column->count() - 1, m_content);
    connect(m_model, &CommandConfirmModel::busyChanged, this, &CommandConfirmDialog::showBusy);
    connect(m_model, &CommandConfirmModel::accepted, this, &QDialog::accept);
    // Once closed, a reply or time-out that comes later shows nothing.
    connect(this, &QDialog::finished, m_model, &CommandConfirmModel::cancel);
}

CommandConfirmDialog::~CommandConfirmDialog()
{
    // Disconnecting comes first, so that nothing cancel() emits reaches a half-destroyed dialog.
    // The model is still alive here, since children are deleted only in the QObject destructor.
    disconnect(m_model, nullptr, this, nullptr);
    m_model->cancel();
}

void CommandConfirmDialog::onConfirm()
{
    m_model->confirm();
}

void CommandConfirmDialog::showBusy(bool busy)
{
    confirmButton()->setEnabled(!busy);
    cancelButton()->setEnabled(!busy);
    // An 18 square ring in place of the confirm label while the answer is awaited.
    BusyRing::showOn(confirmButton(), busy, tr_(m_model->setup().confirmKey), 18, m_ringColor);
}

void CommandConfirmDialog::useTextActions()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const auto sized = [this, &ext](const char* name, int px) {
        // The base's labels are found by object name; one that is not there is left out.
        if (auto* label = findChild<QLabel*>(QLatin1String(name))) {
            QFont f = label->font();
            f.setPixelSize(px);
            label->setFont(f);
            label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(ext.textColor)));
        }
    };
    sized("title", 18);
    sized("message", 14);
    const QString look = QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                                        "padding: 0px 8px; font-size: 14px; }");
    cancelButton()->setFlat(true);
    confirmButton()->setFlat(true);
    // arg() returns a new string, so the one template serves both buttons.
    cancelButton()->setStyleSheet(look.arg(cssColor(ext.textColor)));
    confirmButton()->setStyleSheet(look.arg(cssColor(ext.accentColor)));
    setBusyRingColor(ext.accentColor);
}
