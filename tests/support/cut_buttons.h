#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>

namespace testsupport
{

// The buttons whose label their own box cuts (narrower or lower than one
// line of its text in the button's font, inside border and padding) or that
// do not show whole: each parent up to the window clips them (a card, a
// strip's viewport, the window's edge).
inline QStringList cutButtons(const QList<QAbstractButton*>& buttons)
{
    QStringList out;
    for (QAbstractButton* b : buttons) {
        b->ensurePolished();
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const QFontMetrics metrics = b->fontMetrics();
        const QSize needed(metrics.horizontalAdvance(b->text()), metrics.height());
        if (contents.width() < needed.width() || contents.height() < needed.height())
            out << QStringLiteral("%1: %2 x %3 for %4 x %5")
                       .arg(b->text())
                       .arg(contents.width())
                       .arg(contents.height())
                       .arg(needed.width())
                       .arg(needed.height());
        QRect shown = b->rect();
        for (const QWidget* w = b; !w->isWindow(); w = w->parentWidget())
            shown = shown.translated(w->pos()) & w->parentWidget()->rect();
        if (shown.size() != b->size())
            out << QStringLiteral("%1: %2 x %3 of %4 x %5 shown")
                       .arg(b->text())
                       .arg(shown.width())
                       .arg(shown.height())
                       .arg(b->width())
                       .arg(b->height());
    }
    return out;
}

}
