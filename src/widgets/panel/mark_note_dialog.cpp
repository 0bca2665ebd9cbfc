#include "widgets/panel/mark_note_dialog.h"

#include "translations/app_translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MarkNoteDialog::MarkNoteDialog(const QStringList& lines, QWidget* parent, const QString& titleKey)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("markNoteDialog"));
    setWindowTitle(tr_(titleKey));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(tr_(titleKey), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPixelSize(16);
    title->setFont(f);
    column->addWidget(title);
    for (const QString& line : lines) {
        column->addWidget(new QLabel(line, this));
        column->addSpacing(4);
    }
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("remarksField"));
    m_note->setPlaceholderText(tr_("remarks"));
    column->addWidget(m_note);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr_("cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* confirm = new QPushButton(tr_("confirm"), this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, [this] {
        m_result = m_note->text();
        accept();
    });
    connect(this, &QDialog::finished, this, [this] { emit noteResult(m_result); });
}
