/*
 * Builds the update prompts: the offer of a new version, the download progress, the ready notice
 * and a failure bar that removes itself. install creates one instance and registers it with
 * ExeUpdate, which reaches the prompts through that registration. The offer is a coroutine that
 * resumes with the user's answer, while the progress and ready dialogs ignore the user and stay
 * until their close method is called. The windows are parented to the host widget, not to the
 * instance, so the instance keeps pointers to them and deletes them itself.
 */
#include "widgets/exe_update_dialogs.h"
#include "widgets/dialog_host.h"

#include "widgets/icons.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace
{

const QColor kBlue(0x21, 0x96, 0xF3);
// The style sheets below spell this red out again as #F44336 and rgba(244, 67, 54, …), so a change
// here has to be repeated there.
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kGreen(0x4C, 0xAF, 0x50);

// A dialog that a click beside it or the back action (Escape) closes only when allowed.
class UpdateDialog : public QDialog
{
public:
    UpdateDialog(QWidget* parent, bool dismissible)
        : QDialog(parent)
        , m_dismissible(dismissible)
    {
        setModal(true);
        if (!dismissible) {
            setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
            // A tap on the backdrop then activates the dialog again instead of calling a reject()
            // that would do nothing.
            DialogHost::setClosesOnOutsideTap(this, false);
        }
    }
    // Escape, the window's close request and a tap on the backdrop all end up here, so this one
    // check holds the dialog open. accept() and hide() do not pass through it and still take the
    // dialog away.
    void reject() override
    {
        if (m_dismissible)
            QDialog::reject();
    }

private:
    bool m_dismissible;
};

// A dialog's width: the wanted one, narrower inside a window that cannot hold
// it (the phone frame), 16 from each side.
int fittedWidth(const QWidget* host, int wanted)
{
    const QWidget* window = host ? host->window() : nullptr;
    // In a window 360 wide a wanted 420 becomes 328; from 452 upwards it stays 420. The floor of
    // 240 wins over the margins once the window is narrower than 272.
    return window && window->width() - 32 < wanted ? qMax(240, window->width() - 32) : wanted;
}

// The row comes back without a parent; the layout it is added to gives it one.
QWidget* titleRow(Icons::Kind icon, const QColor& color, const QString& text)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* i = new QLabel;
    i->setPixmap(Icons::icon(icon, color, 24).pixmap(24, 24));
    auto* t = new QLabel(text);
    QFont f = t->font();
    f.setBold(true);
    f.setPixelSize(18);
    t->setFont(f);
    t->setObjectName(QStringLiteral("title"));
    h->addWidget(i);
    h->addWidget(t, 1);
    return row;
}

}

namespace
{
std::unique_ptr<ExeUpdateDialogs>& installed()
{
    static std::unique_ptr<ExeUpdateDialogs> instance;
    return instance;
}
}

ExeUpdateDialogs::ExeUpdateDialogs(QWidget* parent)
    : m_parent(parent)
{
}

ExeUpdateDialogs::~ExeUpdateDialogs()
{
    // Leaves the registration alone when another object has taken it over.
    if (ExeUpdate::ui() == this)
        ExeUpdate::setUi(nullptr);
    delete m_update;
    delete m_progress;
    delete m_ready;
    delete m_snackbar;
}

void ExeUpdateDialogs::install(QWidget* parent)
{
    // On a second call the assignment destroys the previous instance, whose destructor may clear
    // the registration. Registering the new one has to come after that.
    installed() = std::make_unique<ExeUpdateDialogs>(parent);
    ExeUpdate::setUi(installed().get());
}

// May be null, when no parent was given and no window of the application is active; callers have
// to cope with that.
QWidget* ExeUpdateDialogs::host() const
{
    if (m_parent)
        return m_parent;
    return QApplication::activeWindow();
}

// Yields true for an accepted update and false for a postponed one. A forced update has no later
// button and ignores reject(), so the answer it can give is true. info is a reference the
// coroutine does not copy, so everything needed from it is read before the co_await.
QCoro::Task<bool> ExeUpdateDialogs::showUpdateDialog(const ExeUpdateInfo& info)
{
    const bool forced = info.isForced();
    QPointer<QDialog> dialog = new UpdateDialog(host(), !forced);
    m_update = dialog;
    dialog->setWindowTitle(QStringLiteral("发现新版本 ") + info.versionName);
    auto* v = new QVBoxLayout(dialog);
    v->addWidget(titleRow(Icons::Kind::InfoCircle, kBlue, QStringLiteral("发现新版本 ") + info.versionName));

    auto* scroll = new QScrollArea;
    // The content follows the viewport's width, which lets the change notes wrap; long notes
    // scroll while the buttons below stay in view.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* c = new QVBoxLayout(content);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    if (forced) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("forcedBox"));
        box->setStyleSheet(
            QStringLiteral("#forcedBox { background: rgba(244, 67, 54, 26); border-radius: 4px; }"));
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(8, 8, 8, 8);
        h->setSpacing(8);
        auto* icon = new QLabel;
        icon->setPixmap(Icons::icon(Icons::Kind::WarningTriangle, kRed, 20).pixmap(20, 20));
        auto* text = new QLabel(QStringLiteral("此为强制更新，请立即更新"));
        text->setStyleSheet(QStringLiteral("color: #F44336;"));
        h->addWidget(icon);
        h->addWidget(text, 1);
        c->addWidget(box);
        c->addSpacing(12);
    }
    auto* heading = new QLabel(QStringLiteral("更新内容："));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    c->addWidget(heading);
    c->addSpacing(8);
    auto* changes
        = new QLabel(QString(info.modifyContent).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    changes->setObjectName(QStringLiteral("modifyContent"));
    changes->setWordWrap(true);
    // Markup in the notes is shown as typed, not interpreted.
    changes->setTextFormat(Qt::PlainText);
    QFont body = changes->font();
    body.setPixelSize(14);
    changes->setFont(body);
    c->addWidget(changes);
    c->addSpacing(12);
    auto* size = new QLabel(QStringLiteral("文件大小：") + ExeUpdate::_formatFileSize(info.exeSize));
    size->setStyleSheet(QStringLiteral("color: grey;"));
    c->addWidget(size);
    c->addStretch(1);
    scroll->setWidget(content);
    v->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (!forced) {
        auto* later = new QPushButton(QStringLiteral("稍后更新"));
        later->setFlat(true);
        QObject::connect(later, &QPushButton::clicked, dialog, &QDialog::reject);
        buttons->addWidget(later);
    }
    auto* now = new QPushButton(QStringLiteral("立即更新"));
    now->setDefault(true);
    QObject::connect(now, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(now);
    v->addLayout(buttons);
    dialog->resize(fittedWidth(host(), 420), forced ? 360 : 320);
    dialog->open();

    // The dialog is deleted only after the wait: the signal is delivered through
    // the dialog, and a dialog deleting itself on close would swallow it.
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // The dialog can be deleted by others during the wait, hence the QPointer. From here on only
    // locals are used, no member of this object.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

void ExeUpdateDialogs::showProgressDialog(ExeUpdateProgressController* controller)
{
    closeProgressDialog();
    auto* dialog = new UpdateDialog(host(), false);
    m_progress = dialog;
    dialog->setWindowTitle(QStringLiteral("正在下载更新"));
    auto* v = new QVBoxLayout(dialog);
    v->addWidget(titleRow(Icons::Kind::InfoCircle, kBlue, QStringLiteral("正在下载更新")));
    auto* bar = new QProgressBar;
    // Steps of a tenth of a percent: a progress of 0.4567 shows as 457, and values outside 0 to 1
    // are clamped.
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    auto* status = new QLabel(controller->statusText());
    status->setObjectName(QStringLiteral("status"));
    QFont f = status->font();
    f.setPixelSize(14);
    status->setFont(f);
    v->addWidget(bar);
    v->addSpacing(16);
    v->addWidget(status);
    auto sync = [bar, status, controller] {
        bar->setValue(qRound(qBound(0.0, controller->progress(), 1.0) * 1000));
        status->setText(controller->statusText());
    };
    sync();
    // bar and status serve as context objects, so the connections end with the dialog's widgets
    // and a controller that lives longer never calls into deleted ones.
    QObject::connect(controller, &ExeUpdateProgressController::progressChanged, bar, sync);
    QObject::connect(controller, &ExeUpdateProgressController::statusTextChanged, status, sync);
    dialog->resize(fittedWidth(host(), 380), 140);
    dialog->open();
}

void ExeUpdateDialogs::closeProgressDialog()
{
    if (m_progress) {
        // hide() gets past the blocked reject(), and its hide event makes the dialog's backdrop go
        // at once, ahead of the deferred deletion.
        m_progress->hide();
        m_progress->deleteLater();
    }
    m_progress = nullptr;
}

// Has no button and cannot be dismissed, so it stays until closeReadyDialog or the destructor
// removes it.
void ExeUpdateDialogs::showReadyDialog()
{
    closeReadyDialog();
    auto* dialog = new UpdateDialog(host(), false);
    m_ready = dialog;
    dialog->setWindowTitle(QStringLiteral("更新准备完成"));
    auto* v = new QVBoxLayout(dialog);
    v->addWidget(titleRow(Icons::Kind::CheckCircle, kGreen, QStringLiteral("更新准备完成")));
    v->addWidget(new QLabel(QStringLiteral("应用将立即关闭并启动安装程序，请稍候...")));
    dialog->open();
}

void ExeUpdateDialogs::closeReadyDialog()
{
    if (m_ready) {
        m_ready->hide();
        m_ready->deleteLater();
    }
    m_ready = nullptr;
}

void ExeUpdateDialogs::showFailure(const QString& title, const QString& message)
{
    delete m_snackbar;
    QWidget* parent = host();
    // Without a host the bar becomes a top-level tooltip window and keeps its natural size; the
    // width and position below apply to a hosted one.
    auto* bar = new QFrame(parent, parent ? Qt::Widget : Qt::ToolTip);
    m_snackbar = bar;
    bar->setObjectName(QStringLiteral("updateSnackbar"));
    bar->setStyleSheet(
        QStringLiteral("#updateSnackbar { background: rgba(244, 67, 54, 204); border-radius: 6px; }"
                       "#updateSnackbar QLabel { color: white; }"));
    auto* v = new QVBoxLayout(bar);
    v->setContentsMargins(16, 10, 16, 10);
    auto* t = new QLabel(title);
    t->setObjectName(QStringLiteral("title"));
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    auto* m = new QLabel(message);
    m->setObjectName(QStringLiteral("message"));
    m->setWordWrap(true);
    v->addWidget(t);
    v->addWidget(m);
    bar->adjustSize();
    if (parent) {
        // At least 360 wide, or more if the text asks for it, but 16 clear of each side: a host
        // 1000 wide with a hint of 300 gives 360, a host 360 wide gives 328. The next line's floor
        // of 200 overrides the margins in a very narrow host.
        const int w = qMin(parent->width() - 32, qMax(bar->sizeHint().width(), 360));
        bar->setFixedWidth(qMax(200, w));
        // The message wraps, so its height has to be worked out again for the width just fixed.
        bar->adjustSize();
        bar->move((parent->width() - bar->width()) / 2, 16);
    }
    bar->show();
    bar->raise();
    // The timer is bound to this bar, so when a newer failure replaces it early, the old timer
    // cannot remove the new one.
    QTimer::singleShot(4000, bar, &QWidget::deleteLater);
}
