/*
 * Shows a modal column of option buttons and turns the answer into an index that a coroutine can
 * await. Each button ends the dialog with its index plus one as the result code, and choose()
 * takes the one off again after the dialog has finished.
 */
#include "widgets/lists/option_dialog.h"

#include "widgets/app_theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

OptionDialog::OptionDialog(const QString& title, const QList<Option>& options, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionDialog"));
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(280);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    auto* head = new QLabel(title, this);
    head->setObjectName(QStringLiteral("title"));
    // Plain text keeps a title that contains markup characters from being rendered as rich text.
    head->setTextFormat(Qt::PlainText);
    head->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    column->addWidget(head);
    column->addSpacing(8);
    const QColor text = AppThemeExtension::current().textColor;
    for (int i = 0; i < options.size(); ++i) {
        auto* b = new QPushButton(options[i].icon, options[i].text, this);
        b->setObjectName(QStringLiteral("option"));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 8px; color: %1; border: none; }"
                           "QPushButton:hover { background: rgba(127,127,127,0.12); }")
                .arg(cssColor(options[i].destructive ? QColor(0xFFF44336) : text)));
        // Shifted by one because QDialog reports a dismissal as 0 (Rejected), which would
        // otherwise look like the first option.
        connect(b, &QPushButton::clicked, this, [this, i] { done(i + 1); });
        column->addWidget(b);
        m_buttons << b;
    }
}

// Title and options are taken by value, so the coroutine holds its own copies instead of
// references to the caller's objects.
QCoro::Task<int> OptionDialog::choose(QWidget* parent, QString title, QList<Option> options)
{
    QPointer<OptionDialog> dialog = new OptionDialog(title, options, parent);
    // Unlike exec(), open() returns at once without a nested event loop; the wait happens in the
    // co_await.
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog) // deleted after the answer, never on close (see ConfirmDialog::ask)
        dialog->deleteLater();
    co_return result - 1; // done(i + 1) for option i; rejected (0) gives -1
}
