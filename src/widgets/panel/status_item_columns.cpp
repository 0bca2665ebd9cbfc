#include "widgets/panel/status_item_columns.h"

#include "widgets/app_theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

// An item's text: on one line where the row has room for it ("1.0 S",
// "3-Phase AC"); a narrow row gives it less, down to its widest word, and it
// breaks at its spaces.
class ItemText : public QLabel
{
public:
    using QLabel::QLabel;
    QSize sizeHint() const override
    {
        QSize hint = QLabel::sizeHint();
        const QMargins m = contentsMargins();
        const int line = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + m.left()
            + m.right() + 2 * margin();
        if (line > hint.width()) {
            hint.setWidth(line);
            hint.setHeight(heightForWidth(line));
        }
        return hint;
    }
};

}

StatusItemColumns::StatusItemColumns(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusItemColumns"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The gaps are the row's own items (placeGaps).
    row->setSpacing(0);
}

void StatusItemColumns::setItems(const QList<Item>& items)
{
    while (m_columns.size() < items.size()) {
        auto* item = new QWidget(this);
        auto* lines = new QVBoxLayout(item);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* top = new QLabel(item);
        QLabel* below = new ItemText(item);
        for (QLabel* l : { top, below }) {
            l->setAlignment(Qt::AlignCenter);
            lines->addWidget(l);
        }
        // A narrow window breaks a text of several words ("DC Collection")
        // at its spaces rather than cutting it; a single word stays whole.
        below->setWordWrap(true);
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
        // Never narrower than its widest word: a narrow window takes from
        // the gaps and breaks between words, never inside one. A figure and
        // the unit after it ("1.0 S", "1.0 秒") count as one word, so the
        // unit never stands alone under its number.
        bottom->ensurePolished();
        const QFontMetricsF fm(bottom->font());
        static const QRegularExpression breakable(QStringLiteral("(?<!\\d) "));
        qreal widest = 0;
        for (const QString& word : it.text.split(breakable))
            widest = std::max(widest, fm.horizontalAdvance(word));
        bottom->setMinimumWidth(int(std::ceil(widest)));
    }
    m_shown = int(items.size());
    placeGaps();
}

void StatusItemColumns::insertWidget(int beforeItem, QWidget* widget)
{
    widget->setParent(this);
    widget->installEventFilter(this);
    m_among.append({ beforeItem, widget });
    placeGaps();
}

void StatusItemColumns::setShrinkableGaps(bool shrinkable)
{
    m_shrinkable = shrinkable;
    placeGaps();
}

bool StatusItemColumns::eventFilter(QObject* watched, QEvent* event)
{
    // A widget of the owner's shown or hidden takes its gap along.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        placeGaps();
    return QWidget::eventFilter(watched, event);
}

void StatusItemColumns::placeGaps()
{
    // The items in their order, the owner's widgets among them.
    QList<QWidget*> order;
    for (int i = 0; i <= m_columns.size(); ++i) {
        for (const auto& [before, w] : m_among)
            if (before == i || (i == m_columns.size() && before > i))
                order << w;
        if (i < m_columns.size())
            order << m_columns[i].first->parentWidget();
    }
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (QLayoutItem* item = row->takeAt(0))
        delete item;
    bool first = true;
    for (QWidget* w : order) {
        if (!w->isHidden() && !first) {
            row->addSpacing(m_shrinkable ? kLeastGap : kGap);
            if (m_shrinkable)
                row->addSpacerItem(new QSpacerItem(kGap - kLeastGap, 0, QSizePolicy::Preferred));
        }
        first = first && w->isHidden();
        row->addWidget(w);
    }
}

StatusItemColumns::Item StatusItemColumns::fromLine(const QString& line, const QColor& colour)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return { .glyph = blank < 0 ? QString() : line.left(blank),
        .text = blank < 0 ? line : line.mid(blank + 1),
        .colour = colour };
}
