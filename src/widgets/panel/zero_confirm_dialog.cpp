/*
 * Builds the modal dialog that sends a zero or reset-zero command through a ZeroModel and shows
 * its progress. Button clicks go straight to the model; its savingChanged signal comes back to
 * refresh, which locks the buttons, and its succeeded signal accepts the dialog. Every way of
 * finishing the dialog, and its destructor too, cancels the model, so no outstanding command
 * outlives the view.
 */
#include "widgets/panel/zero_confirm_dialog.h"
#include "widgets/panel/see_through_scroll.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/busy_ring.h"
#include "widgets/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ZeroConfirmDialog::ZeroConfirmDialog(QString deviceId, Commands commands, QWidget* parent)
    : QDialog(parent)
    , m_model(new ZeroModel(std::move(deviceId), commands, this))
{
    setObjectName(QStringLiteral("zeroConfirmDialog"));
    setModal(true);
    setWindowTitle(tr_("measurement_zero"));
    // refresh uses the three button pointers, which are set further down, so no command may start
    // before the constructor has created them.
    connect(m_model, &ZeroModel::savingChanged, this, &ZeroConfirmDialog::refresh);
    connect(m_model, &ZeroModel::succeeded, this, &QDialog::accept);
    // Once closed, a reply or time-out that comes later shows nothing.
    connect(this, &QDialog::finished, m_model, &ZeroModel::cancel);
    // The look of the other confirmation dialogs.
    QVBoxLayout* column = ConfirmDialog::buildFrame(this, tr_("measurement_zero"));
    // The three instructions scroll, left-aligned: a long translation keeps
    // the buttons on a small screen.
    auto* scroll = seeThroughScroll(this, QStringLiteral("instructionsScroll"));
    auto* text = new QWidget(scroll);
    text->setObjectName(QStringLiteral("instructions"));
    auto* paragraphs = new QVBoxLayout(text);
    paragraphs->setContentsMargins(0, 0, 0, 0);
    // Each translation key also serves as its label's object name.
    for (const char* key : { "zero_instruction_1", "zero_instruction_2", "zero_instruction_3" }) {
        auto* p = new QLabel(tr_(key), text);
        p->setObjectName(QLatin1String(key));
        p->setWordWrap(true);
        p->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        paragraphs->addWidget(p);
    }
    scroll->setWidget(text);
    // The stretch gives spare height to the instructions, and the button row keeps its own.
    column->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_cancel = new QPushButton(tr_("cancel"), this);
    m_confirm = new QPushButton(tr_("confirm_zero"), this);
    m_confirm->setObjectName(QStringLiteral("confirmZero"));
    m_reset = new QPushButton(tr_("reset_zero"), this);
    m_reset->setObjectName(QStringLiteral("resetZero"));
    // Three text buttons in the accent colour on the dialog's ground.
    QColor disabled = AppThemeExtension::current().textColor;
    // Disabled buttons use the theme's text colour at 38 % opacity, not a faded accent colour.
    disabled.setAlphaF(0.38);
    const QString look = QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                        " padding: 6px 12px; } QPushButton:disabled { color: %2; }")
                             .arg(cssColor(AppThemeExtension::current().accentColor), cssColor(disabled));
    for (QPushButton* b : { m_cancel, m_confirm, m_reset }) {
        b->setFlat(true);
        b->setStyleSheet(look);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, m_model, &ZeroModel::confirmZero);
    connect(m_reset, &QPushButton::clicked, m_model, &ZeroModel::resetZero);
}

ZeroConfirmDialog::~ZeroConfirmDialog()
{
    // The model is a child of the dialog and outlives this destructor body. It is disconnected
    // first so that nothing cancel emits can reach refresh or accept on a dialog being destroyed.
    m_model->disconnect(this);
    m_model->cancel();
}

void ZeroConfirmDialog::refresh()
{
    // Cancel is locked as well while a command runs, and all three come back together when saving
    // ends.
    for (QPushButton* b : { m_cancel, m_confirm, m_reset })
        b->setEnabled(!m_model->isSaving());
    BusyRing::showOn(m_confirm, m_model->isSaving(), tr_("confirm_zero"), 16);
}
