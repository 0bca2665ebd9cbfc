#include "widgets/qr_code_prompt_dialogs.h"
#include "widgets/dialog_host.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <QCoro/QCoroSignal>

namespace
{

// A circular progress ring turning on its own.
class ProgressRing : public QWidget
{
public:
    explicit ProgressRing(QWidget* parent)
        : QWidget(parent)
        , m_timer(new QTimer(this))
    {
        setFixedSize(48, 48);
        m_timer->setInterval(16);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 6) % 360;
            update();
        });
        m_timer->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(AppThemeExtension::current().accentColor, 4, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
        p.drawArc(r, -m_angle * 16, 270 * 16);
    }

private:
    QTimer* m_timer;
    int m_angle = 0;
};

// The modal ring: neither a click beside it nor the back action closes it.
class ProgressDialog : public QDialog
{
public:
    explicit ProgressDialog(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("QrCodeProgress"));
        setModal(true);
        DialogHost::setClosesOnOutsideTap(this, false);
        // On the theme's opaque dialog panel: a translucent window shows black
        // where a display without a compositing manager cannot blend it.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(new ProgressRing(this), 0, Qt::AlignCenter);
        setAttribute(Qt::WA_DeleteOnClose);
    }
    void reject() override { }
    // Closing it is its owner's call alone. A plain close() would not do: a
    // dialog's close asks reject(), which this one refuses.
    void finish() { done(QDialog::Accepted); }
};

// The answer of a dialog, delivered in a later event-loop turn: its result
// when it finished, a refusal when it went away unanswered (its page closed).
class DialogAnswer : public QObject
{
    Q_OBJECT
public:
    explicit DialogAnswer(QDialog* dialog)
    {
        connect(dialog, &QDialog::finished, this, &DialogAnswer::answered, Qt::QueuedConnection);
        connect(
            dialog, &QObject::destroyed, this, [this] { emit answered(QDialog::Rejected); },
            Qt::QueuedConnection);
    }
signals:
    void answered(int result);
};

ConfirmDialog* makeDialog(
    QWidget* parent, const QString& title, const QString& message, const QString& confirm)
{
    ConfirmDialog::Options o;
    o.title = title;
    o.message = message;
    o.confirmText = confirm;
    o.cancelText = tr_("cancel");
    o.closeOnOutsideClick = false;
    auto* dialog = new ConfirmDialog(std::move(o), parent);
    // Scanned text is shown as it is, never interpreted as markup.
    if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("message")))
        label->setTextFormat(Qt::PlainText);
    return dialog;
}

}

QrCodePromptDialogs::QrCodePromptDialogs(QWidget* parent)
    : QrCodePrompts(parent)
    , m_parent(parent)
{
}

QrCodePromptDialogs::~QrCodePromptDialogs()
{
    closeProgress();
}

ConfirmDialog* QrCodePromptDialogs::openDialog() const
{
    return m_dialog;
}

QDialog* QrCodePromptDialogs::progressDialog() const
{
    return m_progress;
}

QCoro::Task<bool> QrCodePromptDialogs::ask(ConfirmDialog* dialog)
{
    m_dialog = dialog;
    DialogAnswer answer(dialog);
    dialog->open();
    const auto result = co_await qCoro(&answer, &DialogAnswer::answered);
    co_return result == QDialog::Accepted;
}

QCoro::Task<bool> QrCodePromptDialogs::confirmAddDevice(QString deviceId)
{
    auto* dialog = makeDialog(
        m_parent, tr_("add_device"), tr_("device_id") + QStringLiteral(": ") + deviceId, tr_("confirm"));
    dialog->setObjectName(QStringLiteral("QrAddDeviceDialog"));
    co_return co_await ask(dialog);
}

QCoro::Task<bool> QrCodePromptDialogs::confirmShare(QString deviceId)
{
    auto* dialog
        = makeDialog(m_parent, tr_("qr_detected_share_title"), tr_("qr_accept_share_confirm"), tr_("accept"));
    dialog->setObjectName(QStringLiteral("QrShareDialog"));
    if (!deviceId.isEmpty()) {
        // Below the question: the label over the device id in bold.
        auto* layout = qobject_cast<QVBoxLayout*>(dialog->layout());
        auto* label = new QLabel(tr_("device_id"), dialog);
        auto* id = new QLabel(deviceId, dialog);
        id->setObjectName(QStringLiteral("deviceId"));
        id->setTextFormat(Qt::PlainText);
        QFont bold = id->font();
        bold.setBold(true);
        id->setFont(bold);
        // Title (when present) and message come first, the buttons last.
        const int at = layout->count() - 1;
        layout->insertSpacing(at, 12);
        layout->insertWidget(at + 1, label);
        layout->insertWidget(at + 2, id);
    }
    co_return co_await ask(dialog);
}

void QrCodePromptDialogs::showProgress()
{
    if (m_progress)
        return;
    m_progress = new ProgressDialog(m_parent);
    m_progress->open();
}

void QrCodePromptDialogs::closeProgress()
{
    if (m_progress)
        static_cast<ProgressDialog*>(m_progress.data())->finish();
    m_progress = nullptr;
}

#include "qr_code_prompt_dialogs.moc"
