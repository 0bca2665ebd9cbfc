#include "widgets/panel/mobile_file_sheet.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/busy_ring.h"
#include "widgets/elided_label.h"
#include "widgets/panel/mobile_sheet_style.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

constexpr int kLoadingBoxHeight = 200;
constexpr int kLoadingRingSide = 32;
constexpr int kIconButtonSide = 32;

// The folder of a path: what stands before its last separator, whichever of
// the two that is.
QString folderOf(const QString& path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 ? path.left(cut) : QString();
}

QColor dividerColour()
{
    QColor c = AppThemeExtension::current().textColor;
    c.setAlphaF(0.1F);
    return c;
}

// The text colour at `alpha` and a size, as a style.
QString faded(double alpha, int pixels)
{
    QColor c = AppThemeExtension::current().textColor;
    c.setAlphaF(float(alpha));
    return QStringLiteral("color: %1; font-size: %2px;").arg(cssColor(c)).arg(pixels);
}

}

MobileFileSheet::MobileFileSheet(QString deviceId, QWidget* host, FileService files)
    : QObject(host)
    , m_deviceId(std::move(deviceId))
    , m_host(host)
    , m_files(std::move(files))
{
}

MobileFileSheet::~MobileFileSheet()
{
    if (m_sheet)
        m_sheet->deleteLater();
}

void MobileFileSheet::open()
{
    if (!m_host)
        return;
    if (m_sheet) {
        // An open sheet gives way to a fresh one on a fresh list.
        BottomSheet* old = m_sheet;
        m_sheet = nullptr;
        old->close();
    }
    m_content = new QWidget();
    m_content->setObjectName(QStringLiteral("mobileFileSheet"));
    m_content->setMinimumHeight(200);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(8);
    m_sheet = new BottomSheet(m_host, m_content);
    connect(m_sheet, &BottomSheet::closed, this, [this, sheet = m_sheet.data()] {
        if (m_sheet == sheet) {
            m_sheet = nullptr;
            m_content = nullptr;
            m_message = nullptr;
            m_state = State::Closed;
            m_names.clear();
            ++m_generation;
        }
    });
    m_state = State::Loading;
    showLoading();
    m_sheet->open();
    load(++m_generation);
}

void MobileFileSheet::close()
{
    if (m_sheet)
        m_sheet->close();
}

QStringList MobileFileSheet::listedNames() const
{
    return m_names;
}

QString MobileFileSheet::messageText() const
{
    return m_message ? m_message->text() : QString();
}

QCoro::Task<void> MobileFileSheet::load(int generation)
{
    QPointer<MobileFileSheet> self(this);
    const FileService files = m_files;
    const Result<QList<QFileInfo>> listed = co_await files.getDeviceCsvFiles(m_deviceId);
    if (!self || self->m_generation != generation || !self->m_sheet)
        co_return;
    if (!listed.ok()) {
        m_state = State::Failed;
        showMessage(m_texts.failure(m_texts.loadFailKey, listed.error()), false);
    } else if (listed.value().isEmpty()) {
        m_state = State::Empty;
        showMessage(tr_("no_files"), true);
    } else {
        m_state = State::Listed;
        showFiles(listed.value());
    }
    emit loaded();
}

// Empties the sheet's column for what it shows next. What goes is hidden at
// once: deleted only later, it would still be drawn (the ring over "No files").
static void clearColumn(QVBoxLayout* column)
{
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

void MobileFileSheet::showMessage(const QString& text, bool muted)
{
    clearColumn(m_column);
    m_rows = nullptr;
    m_names.clear();
    m_message = new QLabel(text, m_content);
    m_message->setObjectName(QStringLiteral("fileSheetMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // Centred in a box as tall as the waiting ring's: the sheet keeps its
    // height from the ring to the text.
    m_message->setMinimumHeight(kLoadingBoxHeight);
    // "No files" in grey at 16; a failure in the text's own colour.
    if (muted)
        m_message->setStyleSheet(MobileSheetStyle::mutedText() + QStringLiteral(" font-size: 16px;"));
    m_column->addWidget(m_message, 1);
    m_message->show();
    refit();
}

// While the list is read: a turning ring in the middle of a box 200 high.
void MobileFileSheet::showLoading()
{
    clearColumn(m_column);
    m_rows = nullptr;
    m_message = nullptr;
    m_names.clear();
    auto* box = new QWidget(m_content);
    box->setObjectName(QStringLiteral("fileSheetLoadingBox"));
    box->setFixedHeight(kLoadingBoxHeight);
    auto* centre = new QVBoxLayout(box);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* ring = new BusyRing(kLoadingRingSide, AppThemeExtension::current().accentColor, box);
    ring->setObjectName(QStringLiteral("fileSheetLoading"));
    centre->addWidget(ring, 0, Qt::AlignCenter);
    m_column->addWidget(box);
    box->show();
    refit();
}

void MobileFileSheet::showFiles(const QList<QFileInfo>& files)
{
    clearColumn(m_column);
    m_message = nullptr;
    m_rows = nullptr;
    m_names.clear();
    auto* title = new QLabel(tr_("file_list"), m_content);
    title->setObjectName(QStringLiteral("fileSheetTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    title->setFont(bold);
    m_column->addWidget(title);
    // The folder in at most two lines, broken anywhere (a path has no
    // spaces to break at) and cut with an ellipsis past them; measured in
    // the font its style gives it.
    auto* folder = new ElidedLabel(m_content);
    folder->setObjectName(QStringLiteral("fileSheetFolder"));
    folder->setStyleSheet(faded(0.6, 12));
    folder->setMaximumLines(2);
    const QString path = folderOf(files.first().filePath());
    folder->setFullText(path);
    folder->setToolTip(path);
    m_column->addWidget(folder);
    m_rows = new QScrollArea(m_content);
    m_rows->setObjectName(QStringLiteral("fileSheetRows"));
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setWidgetResizable(true);
    m_rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(m_rows);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (int i = 0; i < files.size(); ++i) {
        if (i > 0) {
            auto* line = new QFrame(list);
            line->setObjectName(QStringLiteral("fileRowDivider"));
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("QFrame#fileRowDivider { background: %1; border: none; }")
                                    .arg(cssColor(dividerColour())));
            rows->addWidget(line);
        }
        rows->addWidget(fileRow(files[i], list));
        m_names << FileService::getFileName(files[i]);
    }
    rows->addStretch(1);
    m_rows->setWidget(list);
    m_rows->viewport()->setAutoFillBackground(false);
    m_column->addWidget(m_rows, 1);
    // Children added to a shown sheet show only later, and the column does
    // not measure hidden ones: shown now, they count in the sheet's height.
    for (QWidget* w :
        { static_cast<QWidget*>(title), static_cast<QWidget*>(folder), static_cast<QWidget*>(m_rows) })
        w->show();
    refit();
}

// A row's share or delete: a small icon button, or a filled one with its word.
QPushButton* MobileFileSheet::rowButton(const QString& icon, const QString& key, QWidget* row) const
{
    if (!m_iconButtons) {
        auto* button = new QPushButton(tr_(key), row);
        button->setStyleSheet(MobileSheetStyle::filledButton());
        return button;
    }
    auto* button = new QPushButton(icon, row);
    button->setToolTip(tr_(key));
    button->setFlat(true);
    button->setFixedSize(kIconButtonSide, kIconButtonSide);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; %1 }").arg(faded(0.7, 18)));
    return button;
}

// A row: the icon and the name across the sheet's width; under the name its
// size and time, then the share and delete buttons.
QWidget* MobileFileSheet::fileRow(const QFileInfo& file, QWidget* parent)
{
    const QString name = FileService::getFileName(file);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("fileRow"));
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("📄"), row), 0, 0, Qt::AlignTop);
    // A long name may break after its underscores rather than be cut.
    auto* nameLabel = new QLabel(QString(name).replace(QLatin1Char('_'), QStringLiteral("_\u200B")), row);
    nameLabel->setObjectName(QStringLiteral("fileName"));
    nameLabel->setWordWrap(true);
    nameLabel->setStyleSheet(QStringLiteral("font-size: 14px;"));
    grid->addWidget(nameLabel, 0, 1, 1, 3);
    auto* detail = new QLabel(
        FileService::getFileSize(file) + QStringLiteral(" • ") + FileService::getFileModifiedTime(file), row);
    detail->setObjectName(QStringLiteral("fileDetail"));
    detail->setStyleSheet(faded(0.5, 12));
    grid->addWidget(detail, 1, 1);
    auto* shareButton = rowButton(QStringLiteral("⇪"), QStringLiteral("share"), row);
    shareButton->setObjectName(QStringLiteral("shareButton"));
    connect(shareButton, &QPushButton::clicked, this, [this, name] { share(name); });
    grid->addWidget(shareButton, 1, 2);
    auto* deleteButton = rowButton(QString::fromUtf8("🗑"), QStringLiteral("delete"), row);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    connect(deleteButton, &QPushButton::clicked, this, [this, name] { remove(name); });
    grid->addWidget(deleteButton, 1, 3);
    grid->setColumnStretch(1, 1);
    return row;
}

void MobileFileSheet::refit()
{
    if (!m_sheet || !m_content)
        return;
    // Wrapped names make rows taller than their plain size: the sheet takes
    // the height its width needs.
    const int width = m_sheet->width() > 0 ? m_sheet->width() : m_host->width();
    if (m_rows && m_rows->widget()) {
        // The rows as tall as they need while the whole sheet stays within
        // four fifths of the screen; past that they scroll rather than squeeze.
        const QLayout* rows = m_rows->widget()->layout();
        const int inner = std::max(100, width - 32);
        const int rowsHeight
            = rows->hasHeightForWidth() ? rows->totalHeightForWidth(inner) : rows->totalSizeHint().height();
        // A size change reaches the column's measures only once it is invalidated.
        m_rows->setFixedHeight(0);
        m_column->invalidate();
        const int frame = m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width)
                                                        : m_column->totalSizeHint().height();
        m_rows->setFixedHeight(std::max(60, std::min(rowsHeight, m_host->height() * 4 / 5 - frame)));
        m_column->invalidate();
    }
    const int needed = m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width)
                                                     : m_column->totalSizeHint().height();
    m_content->setMinimumHeight(std::max(200, needed));
    m_column->activate();
    m_content->setGeometry(m_sheet->contentGeometry());
    m_sheet->update();
}

QCoro::Task<void> MobileFileSheet::share(QString fileName)
{
    QPointer<MobileFileSheet> self(this);
    const FileService files = m_files;
    const PanelFileTexts texts = m_texts;
    const auto shared = co_await files.shareDeviceCsvFile(m_deviceId, fileName);
    if (!shared.ok())
        ToastUtil::showError(texts.failure(texts.shareFailKey, shared.error()));
    else if (shared.value() == PhoneServices::ShareSheet::Outcome::Shared)
        ToastUtil::showSuccess(tr_(texts.shareSuccessKey));
    // Dismissed: the user changed their mind; the sheet stays as it is.
    if (self)
        emit self->shareFinished();
}

QCoro::Task<void> MobileFileSheet::remove(QString fileName)
{
    QPointer<MobileFileSheet> self(this);
    const FileService files = m_files;
    const PanelFileTexts texts = m_texts;
    const Result<void> deleted = co_await files.deleteDeviceCsvFile(m_deviceId, fileName);
    if (!deleted.ok()) {
        ToastUtil::showError(texts.failure(texts.deleteFailKey, deleted.error()));
    } else {
        ToastUtil::showSuccess(tr_(texts.deleteSuccessKey));
        if (self && self->m_sheet)
            self->open(); // closes this sheet and opens a fresh one
    }
    if (self)
        emit self->removeFinished();
}
