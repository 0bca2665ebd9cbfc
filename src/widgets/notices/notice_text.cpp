#include "widgets/notices/notice_text.h"

#include "controllers/device_notice_controller.h"
#include "translations/app_translations.h"
#include "utils/notice_list_util.h"
#include "widgets/confirm_dialog.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

QString NoticeText::forRow(const QString& text)
{
    return text.size() > kRowChars ? text.left(kRowChars) : text;
}

QString NoticeText::dateForRow(const QVariantMap& notice)
{
    const QString date = NoticeListUtil::textOf(notice, QStringLiteral("Date"));
    return NoticeListUtil::noticeDateText(forRow(date));
}

int NoticeText::rowHeight(QWidget* probe)
{
    probe->ensurePolished();
    return probe->sizeHint().height();
}

QVariantMap NoticeText::twoLineDeviceNotice()
{
    QString twoLines;
    while (twoLines.size() < 400)
        twoLines += QStringLiteral("Wm ");
    return { { QStringLiteral("Read"), false }, { QStringLiteral("DeviceName"), twoLines.left(8) },
        { QStringLiteral("DeviceId"), twoLines.left(8) }, { QStringLiteral("Date"), twoLines.left(8) },
        { QStringLiteral("Message"), twoLines } };
}

void NoticeText::tapDeviceNotice(DeviceNoticeController& notices, int position, bool cut, QWidget* page)
{
    if (notices.isSelectMode()) {
        notices.toggleSelected(position);
        return;
    }
    if (position < 0 || position >= notices.shownList().size())
        return;
    const NoticeRecord notice = notices.shownList()[position];
    notices.readDeviceNotice(position);
    if (cut)
        NoticeTextDialog::open(page, NoticeListUtil::textOf(*notice, QStringLiteral("DeviceName")),
            NoticeListUtil::textOf(*notice, QStringLiteral("Message")));
}

NoticeMessageLabel::NoticeMessageLabel(int lines, QWidget* parent)
    : ElidedLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setMaximumLines(lines);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fitLines();
}

void NoticeMessageLabel::changeEvent(QEvent* event)
{
    ElidedLabel::changeEvent(event);
    // A style sheet sets the font when the row is polished.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitLines();
}

void NoticeMessageLabel::setFitShownLines(bool fit)
{
    m_fitShown = fit;
    fitLines();
}

void NoticeMessageLabel::resizeEvent(QResizeEvent* event)
{
    ElidedLabel::resizeEvent(event); // breaks the text for the new width
    m_laidOut = width() > 0;
    fitLines();
}

void NoticeMessageLabel::fitLines()
{
    // Until it has a width (and always for a probe that measures a row), as
    // tall as all its lines.
    int count = maximumLines();
    if (m_fitShown && m_laidOut)
        count = std::clamp(int(text().count(QLatin1Char('\n'))) + 1, 1, maximumLines());
    // The lines measured as the label draws them (a line takes more than the
    // font's line spacing there).
    const QString lines = QStringList(count, QStringLiteral("Ag")).join(QLatin1Char('\n'));
    const QRect drawn
        = fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, lines);
    const QMargins m = contentsMargins();
    const int height = drawn.height() + m.top() + m.bottom() + 2 * margin();
    if (height != minimumHeight() || height != maximumHeight())
        setFixedHeight(height);
}

NoticeTextDialog::NoticeTextDialog(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NoticeTextDialog"));
    setWindowTitle(title);
    setModal(true);
    QVBoxLayout* layout = ConfirmDialog::buildFrame(this, title);
    // A plain-text view lays out only what it shows: a message of any length opens at once.
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("noticeWholeText"));
    m_text->setReadOnly(true);
    m_text->setPlainText(text);
    m_text->setMinimumSize(320, 200);
    layout->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(tr_("close"), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    setAttribute(Qt::WA_DeleteOnClose);
}

QString NoticeTextDialog::text() const
{
    return m_text->toPlainText();
}

NoticeTextDialog* NoticeTextDialog::open(QWidget* context, const QString& title, const QString& text)
{
    auto* dialog = new NoticeTextDialog(title, text, context);
    dialog->QDialog::open();
    return dialog;
}
