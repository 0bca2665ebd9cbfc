#include "widgets/elided_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    updateGeometry();
    elide();
}

void ElidedLabel::setMaximumLines(int lines)
{
    m_lines = std::max(lines, 1);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    // The text's exact width rounded up: at the rounded-down or nearest whole
    // pixel the eliding would cut the last letter of a text given all it asked for.
    const QMargins m = contentsMargins();
    const int whole = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_full)));
    return { whole + m.left() + m.right() + 2 * margin(), QLabel::sizeHint().height() };
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Never less than the first two characters and the ellipsis, so that
    // something of the text is always there to recognise.
    const QMargins m = contentsMargins();
    const int least = fontMetrics().horizontalAdvance(m_full.left(2) + QChar(0x2026)) + m.left() + m.right()
        + 2 * margin();
    return { std::min(least, sizeHint().width()), QLabel::minimumSizeHint().height() };
}

int ElidedLabel::wholeTextWidth() const
{
    const int extra = contentsMargins().left() + contentsMargins().right() + 2 * margin();
    int high = sizeHint().width() - extra;
    if (m_lines == 1 || high <= 1)
        return high + extra;
    // The narrowest width whose lines hold the whole text: a shorter one
    // never holds it where a longer one does not.
    int low = 1;
    while (low < high) {
        const int mid = (low + high) / 2;
        bool cut = false;
        wrapped(mid, &cut);
        if (cut)
            low = mid + 1;
        else
            high = mid;
    }
    return high + extra;
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A style sheet sets the font after construction: the text is measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

int ElidedLabel::lineCount(const QString& text, const QFont& font, int width, int lines)
{
    if (lines <= 1 || width <= 0)
        return 1;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && count < lines; line = layout.createLine()) {
        line.setLineWidth(width);
        ++count;
    }
    layout.endLayout();
    return std::max(1, count);
}

QString ElidedLabel::wrapped(int width, bool* cut) const
{
    // The lines as they break at this width, each written out, so the label
    // draws exactly these (it does no wrapping of its own).
    QTextLayout layout(m_full, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    int rest = -1; // where the text that the last allowed line must hold begins
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == m_lines - 1) {
            rest = line.textStart();
            break;
        }
        lines << m_full.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    *cut = false;
    if (rest >= 0) {
        const QString last = m_full.mid(rest).simplified();
        const QString shown = fontMetrics().elidedText(last, Qt::ElideRight, width);
        *cut = shown != last;
        lines << shown;
    }
    return lines.join(QLatin1Char('\n'));
}

void ElidedLabel::elide()
{
    const int width = contentsRect().width() - 2 * margin();
    QString shown = m_full;
    bool cut = false;
    if (width > 0 && m_lines > 1) {
        shown = wrapped(width, &cut);
    } else if (width > 0) {
        shown = fontMetrics().elidedText(m_full, Qt::ElideRight, width);
        cut = shown != m_full;
    }
    if (shown != text())
        setText(shown);
    setToolTip(cut ? m_full : QString());
}
