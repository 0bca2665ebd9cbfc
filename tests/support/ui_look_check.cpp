#include "support/ui_look_check.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWidget>

namespace testsupport
{

namespace
{

QString describe(const QWidget* w)
{
    QString path;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        const QString name
            = p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName();
        path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
    }
    return path;
}

// Inside the viewport of a scroll area: placed by the scrolling, not by the window.
bool scrolled(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            return true;
    return false;
}

// The colour a widget's text stands on: its own or the nearest ancestor's
// background that something paints (a filled palette, a styled background, the window).
QColor backgroundBehind(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->testAttribute(Qt::WA_StyledBackground) || p->isWindow()
            || qobject_cast<const QAbstractButton*>(p)) {
            QColor c = p->palette().color(p->backgroundRole());
            if (c.alpha() == 0)
                continue;
            if (c.alpha() < 255 && p->parentWidget())
                c = composite(c, backgroundBehind(p->parentWidget()));
            return c;
        }
    return Qt::white;
}

bool largeText(const QFont& f)
{
    const QFontInfo info(f);
    return info.pixelSize() >= 24 || (info.bold() && info.pixelSize() >= 19);
}

bool looksLikeClassName(const QString& text)
{
    static const QRegularExpression camel(
        QStringLiteral("^(Q[A-Z][A-Za-z]+|[A-Z][a-z0-9]+([A-Z][a-z0-9]+){2,})$"));
    return text.contains(QLatin1String("::")) || camel.match(text).hasMatch();
}

// The layout that places the widget itself, among its parent's.
const QLayout* layoutOf(const QWidget* w, const QLayout* in)
{
    if (!in)
        return nullptr;
    if (in->indexOf(const_cast<QWidget*>(w)) >= 0)
        return in;
    for (int i = 0; i < in->count(); ++i)
        if (const QLayout* found = layoutOf(w, in->itemAt(i)->layout()))
            return found;
    return nullptr;
}

// The width a row gave to nothing (its stretches and spacings) beside a
// label that it cut short: room the label could have had.
int idleWidthBeside(const QWidget* label)
{
    const QWidget* parent = label->parentWidget();
    const auto* row = qobject_cast<const QBoxLayout*>(parent ? layoutOf(label, parent->layout()) : nullptr);
    if (!row || (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft))
        return 0;
    int idle = 0;
    for (int i = 0; i < row->count(); ++i)
        if (const QSpacerItem* gap = row->itemAt(i)->spacerItem())
            idle += gap->geometry().width() - gap->minimumSize().width();
    return idle;
}

}

QStringList LookCheck::problems(const QWidget* window) const
{
    QStringList found;
    const QRect inside = window->rect();
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (const QWidget* w : all) {
        if (!w->isVisible() || w->window() != window)
            continue;
        const QString who = describe(w);
        // A page, a form or a card that needs a sideways scroll bar; a list of
        // data columns, a strip drawn to scroll sideways (its bar always
        // shown) and an area that says it scrolls sideways (the property
        // scrollsSideways) scroll as they are made to.
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(w); area
            && !qobject_cast<const QAbstractItemView*>(w)
            && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOn
            && !area->property("scrollsSideways").toBool() && area->horizontalScrollBar()->isVisible())
            found << who + QStringLiteral(": a horizontal scroll bar");
        if (!scrolled(w)) {
            // What of the widget its parents let show (a part a parent clips is
            // cut, as a layout may mean it to be): never beyond the window.
            QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
            for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
                at &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            if (!at.isEmpty() && !inside.contains(at))
                found << who
                        + QStringLiteral(": outside the window (%1,%2 %3x%4)")
                              .arg(at.x())
                              .arg(at.y())
                              .arg(at.width())
                              .arg(at.height());
        }
        // An eliding label cut short while its row leaves room unused
        // beside it: the row should have given that room to the text.
        if (auto* elided = qobject_cast<const ElidedLabel*>(w);
            elided && elided->text() != elided->fullText() && !elided->fullText().isEmpty()) {
            const int missing = elided->sizeHint().width() - elided->width();
            const int idle = idleWidthBeside(elided);
            if (idle > 0)
                found << who
                        + QStringLiteral(": \"%1\" elided by %2 px beside %3 px of unused room")
                              .arg(elided->fullText().left(24))
                              .arg(missing)
                              .arg(idle);
        }
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->text();
        text = text.trimmed();
        if (text.isEmpty() || !w->isEnabled())
            continue;
        if ((text.contains(QLatin1Char('_')) && AppTranslations::keys().contains(text))
            || looksLikeClassName(text))
            found << who + QStringLiteral(": shows \"%1\"").arg(text);
        const QColor back = backgroundBehind(w);
        const QColor drawn = w->palette().color(w->foregroundRole());
        const QColor fore = composite(drawn, back);
        const double need = largeText(w->font()) ? kLargeContrast : kTextContrast;
        const double ratio = contrastRatio(fore, back);
        if (ratio >= need)
            continue;
        bool keep = false;
        for (const QColor& k : keptForegrounds)
            keep = keep || k.rgb() == drawn.rgb();
        for (const KeptPair& k : kept)
            keep = keep
                || ((k.foreground.rgba() == drawn.rgba() || k.foreground.rgb() == fore.rgb())
                    && k.background.rgb() == back.rgb());
        if (!keep)
            found << who
                    + QStringLiteral(": \"%1\" %2 (%3) on %4 reads %5 : 1")
                          .arg(text.left(24).replace(QLatin1Char('\n'), QLatin1Char(' ')), fore.name(),
                              drawn.name(QColor::HexArgb), back.name())
                          .arg(ratio, 0, 'f', 2);
    }
    return found;
}

}
