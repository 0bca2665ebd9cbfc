/*
 * Writes a panel's readings to a file and then offers the result in a dialog with the folder,
 * name, size and a share button. save() is the entry: it awaits the export, reports a failure as a
 * toast and builds the dialog only when a file was written and the page still exists. share() is
 * the second coroutine, started by the button. Either may outlive the widgets it began with, so
 * both copy what they need before waiting and check a QPointer afterwards.
 */
#include "widgets/panel/mobile_save_dialog.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_export_flow.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_export.h"

#include <QEvent>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

// The object name is not just a label for lookups: applyTheme's style sheet selects "directoryKey"
// and "fileNameKey" by it.
QLabel* wrapped(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

}

// Assembles the parts from the top down. applyTheme runs last because it uses m_box and m_share
// without a check, and both are set only by the steps before it.
MobileSaveDialog::MobileSaveDialog(
    const QFileInfo& file, QString deviceId, QWidget* parent, FileService files)
    : QDialog(parent)
    , m_file(file)
    , m_deviceId(std::move(deviceId))
    , m_files(std::move(files))
{
    setObjectName(QStringLiteral("mobileSaveDialog"));
    setModal(true);
    // As wide as the content needs, never wider than the phone's screen less
    // its margins; a long folder wraps and the whole scrolls.
    const int screenWidth = parent ? parent->window()->width() : 375;
    // A window 375 wide allows 343. One of 260 would allow 228, which is raised to 240 so the
    // content stays usable. Without a parent 375 is assumed.
    setMaximumWidth(std::max(240, screenWidth - 32));

    QVBoxLayout* column = buildScrolledColumn();
    // The layout was created on the scroll area's body, so its parent widget is the parent the
    // rows need.
    QWidget* body = column->parentWidget();
    column->addLayout(buildTitleRow(body));
    column->addWidget(buildStorageLabel(body));
    QWidget* box = buildFileBox(file, body);
    column->addWidget(box);
    column->addWidget(buildShareButton(body));
    m_box = box;
    applyTheme();
}

// The body follows the width of the viewport and there is no horizontal scroll bar, so long labels
// have to wrap and only the height can overflow. The returned column belongs to the body, not to
// the dialog.
QVBoxLayout* MobileSaveDialog::buildScrolledColumn()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    return column;
}

QHBoxLayout* MobileSaveDialog::buildTitleRow(QWidget* body)
{
    auto* titleRow = new QHBoxLayout();
    auto* title = new QLabel(tr_("file_save_success"), body);
    title->setObjectName(QStringLiteral("saveTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    title->setFont(bold);
    title->setWordWrap(true);
    // The stretch gives the title all spare width, which pushes the close button to the right
    // edge.
    titleRow->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("✕"), body);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    close->setToolTip(tr_("close"));
    // Rejecting also deletes the dialog when WA_DeleteOnClose is set, as save() does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    return titleRow;
}

QLabel* MobileSaveDialog::buildStorageLabel(QWidget* body)
{
    QLabel* storage = wrapped(tr_("storage_location"), "storageLabel", body);
    QFont medium = storage->font();
    medium.setPixelSize(14);
    medium.setWeight(QFont::Medium);
    storage->setFont(medium);
    return storage;
}

QWidget* MobileSaveDialog::buildFileBox(const QFileInfo& file, QWidget* body)
{
    const QString path = file.filePath();
    // Takes whichever separator comes last, so both path styles work. In "/data/logs/a.csv" the
    // cut is at 10 and the folder is "/data/logs". A bare file name has neither, gives -1 and
    // leaves the folder empty.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString folder = cut >= 0 ? path.left(cut) : QString();

    auto* box = new QWidget(body);
    box->setObjectName(QStringLiteral("fileBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->addWidget(wrapped(tr_("directory"), "directoryKey", box));
    // A long folder may break after each separator rather than widen the dialog.
    QString breakable = folder;
    // A zero-width space after each separator marks a place to break without being seen. The two
    // replacements do not disturb each other, as neither inserts the other's separator.
    breakable.replace(QLatin1Char('/'), QStringLiteral("/\u200B"))
        .replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    m_directory = wrapped(breakable, "directoryLabel", box);
    // The plain path is kept apart because the label's text now contains invisible characters;
    // directoryText() returns this one.
    m_folder = folder;
    boxColumn->addWidget(m_directory);
    boxColumn->addWidget(wrapped(tr_("file_name"), "fileNameKey", box));
    boxColumn->addWidget(wrapped(FileService::getFileName(file), "fileNameLabel", box));
    boxColumn->addWidget(wrapped(
        trParams(QStringLiteral("file_size"), { { QStringLiteral("size"), FileService::getFileSize(file) } }),
        "fileSizeLabel", box));
    return box;
}

QPushButton* MobileSaveDialog::buildShareButton(QWidget* body)
{
    m_share = new QPushButton(QStringLiteral("⇪ ") + tr_("share"), body);
    m_share->setObjectName(QStringLiteral("shareButton"));
    m_share->setMinimumHeight(36);
    // The returned task is dropped. A QCoro task starts at once and runs on without its handle,
    // and share() itself watches for the dialog's end.
    connect(m_share, &QPushButton::clicked, this, [this] { share(); });
    return m_share;
}

void MobileSaveDialog::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        applyTheme();
}

// The tinted box keeps the theme's text readable on it, in either theme.
void MobileSaveDialog::applyTheme()
{
    // Setting style sheets can raise further change events, which would lead from changeEvent back
    // into this function; the flag ends that loop.
    if (m_applyingTheme)
        return;
    m_applyingTheme = true;
    // The box in the text colour at 5 %; its labels at 70 %, the folder, the
    // name and the size in the text colour, all at 12 (or as the desktop's).
    const QColor text = AppThemeExtension::current().textColor;
    const QColor tint = withAlpha(text, 0.05);
    if (m_desktopBox) {
        styleSizedFileBox(m_box);
    } else {
        // The last rule names two ids and so outweighs the general label rule before it: the two
        // captions get the paler colour, the other labels keep the full one.
        m_box->setStyleSheet(
            QStringLiteral("#fileBox { background: %1; border-radius: 6px; }"
                           " #fileBox QLabel { color: %2; font-size: 12px; }"
                           " #fileBox QLabel#directoryKey, #fileBox QLabel#fileNameKey { color: %3; }")
                .arg(cssColor(tint), cssColor(text), cssColor(withAlpha(text, 0.7))));
    }
    // White on the share blue (or the accent), rounded 8.
    const QString ground
        = m_shareInAccent ? cssColor(AppThemeExtension::current().accentColor) : QStringLiteral("#49a1ff");
    // The single argument fills both uses of %1, so the border has the colour of the ground.
    m_share->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                          " border: 1px solid %1; border-radius: 8px; padding: 4px 10px; }")
                               .arg(ground));
    m_applyingTheme = false;
}

// Restyles at once, so it can be called on a finished dialog, in either order with
// setShareInAccent.
void MobileSaveDialog::setDesktopBox(bool on)
{
    m_desktopBox = on;
    applyTheme();
}

void MobileSaveDialog::setShareInAccent(bool on)
{
    m_shareInAccent = on;
    applyTheme();
}

QString MobileSaveDialog::directoryText() const
{
    return m_folder;
}

// Shares the file and reports the outcome. On an error the dialog stays open for another try;
// after a completed share it is accepted; any other outcome shows no toast and leaves it open.
QCoro::Task<void> MobileSaveDialog::share()
{
    QPointer<MobileSaveDialog> self(this);
    // These copies live in the coroutine's frame, so the service being awaited and the toast texts
    // remain valid if the dialog is deleted in the meantime. After the wait members are reached
    // through `self` only.
    const FileService files = m_files;
    const PanelFileTexts texts = m_texts;
    const auto shared
        = co_await files.shareDeviceCsvFile(m_deviceId, FileService::getFileName(m_file), m_shareText);
    if (!shared.ok()) {
        ToastUtil::showError(texts.shareFailure(shared.error()));
    } else if (shared.value() == PhoneServices::ShareSheet::Outcome::Shared) {
        ToastUtil::showSuccess(tr_(texts.shareSuccessKey));
        if (self)
            self->accept();
    }
    // Checked again because accept() runs connected slots, which may end the dialog. With
    // WA_DeleteOnClose the deletion is deferred to the event loop, so the signal can still be sent
    // after a success.
    if (self)
        emit self->shareFinished();
}

// Yields the open dialog, or null when none is shown. Null does not mean that no file exists: it
// is also the result when the page went away during the write.
QCoro::Task<MobileSaveDialog*> MobileSaveDialog::save(
    MeasuringPanelBase& core, QWidget* parent, QDateTime now, FileService files)
{
    QPointer<QWidget> guard(parent);
    // Read before the write: the page, and its state with it, may be gone
    // once the file is written.
    const PanelFileTexts texts = core.rules().fileTexts;
    const bool desktopBox = core.rules().saveDialogDesktopBox;
    const PanelExportResult saved = co_await PanelExportFlow::save(core, now, files);
    // A missing device ends silently, no data gives a neutral notice, and both kinds of failure
    // show the error text from the export. The toasts do not need the page, so they appear even if
    // it is gone.
    switch (saved.outcome) {
    case PanelExportResult::Outcome::NoDevice:
        co_return nullptr;
    case PanelExportResult::Outcome::NoData:
        ToastUtil::showInfo(tr_("no_data_to_save"));
        co_return nullptr;
    case PanelExportResult::Outcome::Failed:
    case PanelExportResult::Outcome::SaveFailed:
        ToastUtil::showError(saved.error);
        co_return nullptr;
    case PanelExportResult::Outcome::Saved:
        break;
    }
    // The file stays written; the dialog belongs to a page still shown.
    if (!guard)
        co_return nullptr;
    // The parent is the page's window rather than the page, so the width limit is taken from the
    // whole window and the dialog does not depend on the page's lifetime.
    auto* dialog = new MobileSaveDialog(saved.file, saved.deviceId, guard->window(), files);
    dialog->setTexts(texts);
    dialog->setDesktopBox(desktopBox);
    // The dialog frees itself once closed, so a caller must not use the returned pointer beyond
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns immediately, unlike exec(), so the caller receives a dialog that is still on
    // screen. Texts and box style are set before it, so the first paint and the first share
    // already use them.
    dialog->open();
    co_return dialog;
}
