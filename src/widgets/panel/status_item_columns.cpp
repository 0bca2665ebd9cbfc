#include "widgets/panel/status_item_columns.h"

#include "widgets/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

StatusItemColumns::StatusItemColumns(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusItemColumns"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
}

void StatusItemColumns::setItems(const QList<Item>& items)
{
    while (m_columns.size() < items.size()) {
        auto* item = new QWidget(this);
        auto* lines = new QVBoxLayout(item);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* top = new QLabel(item);
        auto* below = new QLabel(item);
        for (QLabel* l : { top, below }) {
            l->setAlignment(Qt::AlignCenter);
            lines->addWidget(l);
        }
        // A narrow window breaks a text of several words ("DC Collection")
        // at its spaces rather than cutting it; a single word stays whole.
        below->setWordWrap(true);
        layout()->addWidget(item);
        m_columns.append(std::pair { top, below });
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        auto [top, bottom] = m_columns[i];
        top->parentWidget()->setVisible(i < items.size());
        if (i >= items.size())
            continue;
        const Item& it = items[i];
        const int topPx = it.twoSmallLines ? kSmallPx : kIconPx;
        const int bottomPx = it.twoSmallLines ? kSmallPx : kTextPx;
        const QString sheet = QStringLiteral("color: %1; font-size: %2px;");
        top->setStyleSheet(sheet.arg(cssColor(it.colour)).arg(topPx));
        bottom->setStyleSheet(sheet.arg(cssColor(it.colour)).arg(bottomPx));
        if (!it.picture.isNull())
            top->setPixmap(it.picture);
        else
            top->setText(it.glyph);
        bottom->setText(it.text);
    }
    m_shown = int(items.size());
}

StatusItemColumns::Item StatusItemColumns::fromLine(const QString& line, const QColor& colour)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return { .glyph = blank < 0 ? QString() : line.left(blank),
        .text = blank < 0 ? line : line.mid(blank + 1),
        .colour = colour };
}
