/*
 * Saves a panel's readings through the export flow and, when that succeeds, shows a dialog with
 * the file's place and a button to its device folder. The file work runs in coroutines, so a page
 * or dialog may close while one is suspended; each is held by a QPointer and tested before it is
 * used again. The dialog builds its widgets under fixed object names, and the restyling methods
 * find them by those names, so a renamed widget silently keeps its plain look.
 */
#include "widgets/panel/panel_export.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_export_flow.h"
#include "models/device_model.h"
#include "platform/toast_util.h"
#include "services/file_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace PanelExport
{

QCoro::Task<void> saveToFile(QWidget* parent, MeasuringPanelBase& core)
{
    const bool brief = core.family().briefSaveDialog;
    // The page can be destroyed while the save is suspended; this pointer then reads null where
    // the raw one would dangle.
    QPointer<QWidget> guard(parent);
    const PanelExportResult saved = co_await PanelExportFlow::save(core, QDateTime::currentDateTime());
    switch (saved.outcome) {
    case PanelExportResult::Outcome::NoDevice:
        // Ends without a toast, unlike the other outcomes that save nothing.
        co_return;
    case PanelExportResult::Outcome::NoData:
        ToastUtil::showInfo(tr_("no_data_to_save"));
        co_return;
    case PanelExportResult::Outcome::Failed:
    case PanelExportResult::Outcome::SaveFailed:
        ToastUtil::showError(saved.error);
        co_return;
    case PanelExportResult::Outcome::Saved:
        break;
    }
    // The file stays written; the dialog belongs to a page still shown.
    if (!guard)
        co_return;
    auto* dialog = new SaveSuccessDialog(saved.file, saved.deviceId, guard->window(), brief,
        core.family().textTintedSaveDialog, core.family().saveDialogContentWidth);
    // Nobody keeps the pointer, so the dialog frees itself on closing. open() returns at once: the
    // task ends while the dialog is still up.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QCoro::Task<void> openDeviceFolder(QString deviceId)
{
    FileService files;
    const Result<QString> dir = co_await files.getDeviceCsvDirectoryPath(deviceId);
    // Finding the folder and opening it can each fail, and both report under the same message with
    // their own error; the path is read only after this check.
    if (!dir.ok()) {
        ToastUtil::showError(
            trParams(QStringLiteral("open_directory_failed"), { { QStringLiteral("error"), dir.error() } }));
        co_return;
    }
    const Result<void> opened = co_await files.openDirectory(dir.value());
    if (!opened.ok())
        ToastUtil::showError(trParams(
            QStringLiteral("open_directory_failed"), { { QStringLiteral("error"), opened.error() } }));
}

}

SaveSuccessDialog::SaveSuccessDialog(
    const QFileInfo& file, QString deviceId, QWidget* parent, bool brief, bool textTints, int contentWidth)
    : QDialog(parent)
    , m_deviceId(std::move(deviceId))
{
    setObjectName(QStringLiteral("saveSuccessDialog"));
    setModal(true);
    // The default width; a contentWidth above 0 replaces it at the end of the constructor.
    setFixedWidth(400);
    const QString path = file.filePath();
    // The later of the two separators ends the folder, so either style or a mix works: in
    // "/data/dev1/log.csv" the last slash is at 10 and the backslash gives -1, so the folder is
    // "/data/dev1". A bare file name gives -1 twice and an empty folder.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    m_directory = cut >= 0 ? path.left(cut) : QString();

    auto* column = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout();
    auto* title = new QLabel(tr_("file_save_success"), this);
    title->setObjectName(QStringLiteral("saveTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title, 1);
    if (!brief) {
        auto* close = new QPushButton(QStringLiteral("✕"), this);
        close->setObjectName(QStringLiteral("closeButton"));
        close->setFlat(true);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        titleRow->addWidget(close);
    }
    column->addLayout(titleRow);
    // Named as the phone's save dialog names it.
    auto* storage = new QLabel(tr_("storage_location"), this);
    storage->setObjectName(QStringLiteral("storageLabel"));
    column->addWidget(storage);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("fileBox"));
    // Lets a plain QWidget paint the background its style sheet gives.
    box->setAttribute(Qt::WA_StyledBackground);
    // The family's ground is set with the box: set again once its labels
    // had sheets of their own, it did not show.
    box->setStyleSheet(textTints
            ? QStringLiteral("#fileBox { background: %1; border-radius: 8px; }")
                  .arg(cssColorAlpha(AppThemeExtension::current().textColor, 0.05))
            : QStringLiteral("#fileBox { background: rgba(50, 158, 244, 20); border-radius: 6px; }"));
    auto* boxColumn = new QVBoxLayout(box);
    // Each label on a line of its own over its value; a long folder may
    // break after each separator rather than widen the dialog.
    auto line = [box, boxColumn](const QString& text, const char* name) {
        auto* label = new QLabel(text, box);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        boxColumn->addWidget(label);
    };
    // The zero-width spaces go into a copy for the label; m_directory, which directoryText()
    // returns, stays the plain path.
    QString breakable = m_directory;
    breakable.replace(QLatin1Char('/'), QStringLiteral("/\u200B"))
        .replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    line(tr_("directory"), "directoryKey");
    line(breakable, "directoryLabel");
    line(tr_("file_name"), "fileNameKey");
    line(FileService::getFileName(file), "fileNameLabel");
    if (!brief) {
        // Made apart from the lines above, so this one does not wrap.
        auto* sizeLabel = new QLabel(trParams(QStringLiteral("file_size"),
                                         { { QStringLiteral("size"), FileService::getFileSize(file) } }),
            box);
        sizeLabel->setObjectName(QStringLiteral("fileSizeLabel"));
        boxColumn->addWidget(sizeLabel);
    }
    column->addWidget(box);
    auto* open = new QPushButton(QStringLiteral("📂 ") + tr_("open_local_file"), this);
    open->setObjectName(QStringLiteral("openFolderButton"));
    connect(open, &QPushButton::clicked, this, [this] {
        // The dialog may be closed and deleted while the folder is being opened.
        QPointer<SaveSuccessDialog> self(this);
        // The lambda object is gone once this statement ends, while the coroutine may still be
        // suspended. What it needs is therefore passed as parameters, which are copied into the
        // coroutine's frame; captures would dangle after the first suspension.
        [](QPointer<SaveSuccessDialog> self, QString id) -> QCoro::Task<void> {
            FileService files;
            const Result<QString> dir = co_await files.getDeviceCsvDirectoryPath(id);
            // Starts as the failure of the folder lookup and is overwritten only when a folder was
            // found, so the one check below covers both steps.
            Result<void> opened = Result<void>::failure(dir.error());
            if (dir.ok()) {
                auto open = files.openDirectory(dir.value());
                opened = co_await std::move(open);
            }
            if (!opened.ok()) {
                ToastUtil::showError(trParams(QStringLiteral("open_directory_failed"),
                    { { QStringLiteral("error"), opened.error() } }));
                co_return;
            }
            // Closes only after the folder opened; on a failure the dialog stays, and the button
            // can be pressed again.
            if (self)
                self->accept();
        }(self, m_deviceId);
    });
    column->addWidget(open);
    // Comes after every widget is built, since it looks them up among the children.
    if (textTints)
        useTextTints();
    // A fixed width counts the margins too: content of 360 with margins of 11 at each side makes
    // the dialog 382 wide.
    if (contentWidth > 0) {
        const QMargins m = column->contentsMargins();
        setFixedWidth(contentWidth + m.left() + m.right());
    }
}

void styleSizedFileBox(QWidget* box)
{
    const QColor text = AppThemeExtension::current().textColor;
    // The box must already have its layout and its labels: the layout is used unchecked, and a
    // label added later gets none of the styles below.
    box->layout()->setContentsMargins(12, 12, 12, 12);
    box->setStyleSheet(QStringLiteral("#fileBox { background: %1; border-radius: 8px; }")
                           .arg(cssColor(withAlpha(text, 0.05))));
    // Each label in a sheet of its own: a sheet set on the box later would
    // not reach labels already styled by its first one.
    const QString faded = QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(withAlpha(text, 0.7)));
    const QString value = QStringLiteral("color: %1; font-size: 13px;").arg(cssColor(text));
    for (QLabel* label : box->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        // Only the two values are picked out by name; the key labels and the size line fall
        // through to the faded style.
        label->setStyleSheet(name == QLatin1String("directoryLabel") ? value
                : name == QLatin1String("fileNameLabel") ? value + QStringLiteral(" font-weight: 500;")
                                                         : faded);
    }
}

void SaveSuccessDialog::setOpenInAccent()
{
    // Replaces the button's whole sheet and names no font size, so a call after useTextTints()
    // drops the 16 px set there.
    if (auto* open = findChild<QPushButton*>(QStringLiteral("openFolderButton")))
        open->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                           " border-radius: 6px; padding: 8px 12px; }")
                                .arg(cssColor(AppThemeExtension::current().accentColor)));
}

void SaveSuccessDialog::useTextTints()
{
    // Each part is styled only if it is found, so a missing one leaves the others unaffected.
    if (auto* title = findChild<QLabel*>(QStringLiteral("saveTitle")))
        title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    if (auto* storage = findChild<QLabel*>(QStringLiteral("storageLabel")))
        storage->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 500;"));
    if (auto* box = findChild<QWidget*>(QStringLiteral("fileBox")))
        styleSizedFileBox(box);
    if (auto* open = findChild<QPushButton*>(QStringLiteral("openFolderButton")))
        open->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                           " border-radius: 6px; padding: 8px 12px; font-size: 16px; }")
                                .arg(cssColor(AppThemeExtension::current().accentColor)));
}
