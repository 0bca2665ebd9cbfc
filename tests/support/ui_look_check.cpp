#include "support/ui_look_check.h"

#include "support/ui_paint_record.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/chart_doughnut.h"
#include "widgets/elided_label.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>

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

// 18 pt, or 14 pt bold (24 px and 18.66 px at 96 dpi).
bool largeText(const QFont& f)
{
    const double px = f.pixelSize() > 0 ? double(f.pixelSize()) : QFontInfo(f).pixelSize();
    return px >= 24 || (f.weight() >= QFont::Bold && px >= 18.66);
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

// The cell of an item view (a header's section included) that a text its
// viewport paints stands in, in window coordinates, with the cell's own text;
// none when the text is not a cell's.
struct CellAt {
    QRectF rect;
    QString text;
};
std::optional<CellAt> cellAt(const QAbstractItemView* view, const QPoint& at)
{
    QRect cell;
    QString text;
    if (const auto* header = qobject_cast<const QHeaderView*>(view)) {
        const int section = header->logicalIndexAt(at);
        if (section < 0)
            return std::nullopt;
        const int from = header->sectionViewportPosition(section), size = header->sectionSize(section);
        cell = header->orientation() == Qt::Horizontal ? QRect(from, 0, size, view->viewport()->height())
                                                       : QRect(0, from, view->viewport()->width(), size);
        text = view->model()->headerData(section, header->orientation()).toString();
    } else {
        const QModelIndex index = view->indexAt(at);
        if (!index.isValid())
            return std::nullopt;
        cell = view->visualRect(index);
        text = index.data().toString();
    }
    return CellAt { QRectF(cell), text };
}

// The cell that holds the most of the text, among those under its start, its
// middle and its end: a text running out of its cell, on one side or on both,
// is still most in its own.
std::optional<CellAt> cellOf(const QWidget* painter, const QRectF& textRect, const QWidget* window)
{
    const auto* view = painter ? qobject_cast<const QAbstractItemView*>(painter->parentWidget()) : nullptr;
    if (!view || view->viewport() != painter || !view->model())
        return std::nullopt;
    const double inset = std::min(2.0, textRect.width() / 2), y = textRect.center().y();
    std::optional<CellAt> best;
    double most = -1;
    for (const double x : { textRect.left() + inset, textRect.center().x(), textRect.right() - inset })
        if (std::optional<CellAt> cell = cellAt(view, painter->mapFrom(window, QPointF(x, y).toPoint()))) {
            cell->rect.moveTopLeft(painter->mapTo(window, cell->rect.topLeft().toPoint()));
            const double shared = std::min(cell->rect.right(), textRect.right())
                - std::max(cell->rect.left(), textRect.left());
            if (shared > most) {
                most = shared;
                best = cell;
            }
        }
    return best;
}

// The kept pair's background: its one colour, or any colour of its gradient
// (the blend of its two ends in 256 steps, one off a channel for rounding).
bool onKeptBackground(const LookCheck::KeptPair& k, const QColor& back)
{
    if (!k.backgroundTo.isValid())
        return k.background.rgb() == back.rgb();
    const auto near = [](int from, int to, int step, int c) {
        return std::abs((from * (256 - step) + to * step + 128) / 256 - c) <= 1;
    };
    const QColor& from = k.background;
    const QColor& to = k.backgroundTo;
    for (int step = 0; step <= 256; ++step)
        if (near(from.red(), to.red(), step, back.red()) && near(from.green(), to.green(), step, back.green())
            && near(from.blue(), to.blue(), step, back.blue()))
            return true;
    return false;
}

}

bool LookCheck::keeps(const QString& who, const QColor& drawn, const QColor& fore, const QColor& back) const
{
    for (const KeptPair& k : kept)
        if ((k.foreground.rgba() == drawn.rgba() || k.foreground.rgb() == fore.rgb())
            && onKeptBackground(k, back)
            && std::none_of(
                k.except.begin(), k.except.end(), [&](const QString& w) { return who.contains(w); })
            && (k.only.isEmpty() || std::any_of(k.only.begin(), k.only.end(), [&](const QString& w) {
                   return who.contains(w);
               })))
            return true;
    return false;
}

// Every text the window paints against what is painted under it, at a few
// points along its line (the worst counts: a label half on a column and half
// beside it reads as its worse half). A text under a later layer (a dimming
// backdrop, a bubble over a card) is not what the user reads there and is
// left out, as is a disabled control's. The same pair in the same widget is
// one problem, however many texts show it.
QStringList LookCheck::contrastProblems(const PaintRecord& record, const QWidget* window) const
{
    QStringList found;
    QSet<QString> seen;
    const QRectF inside = window->rect();
    for (const PaintRecord::Text& t : record.texts) {
        const QWidget* by = t.painter ? t.painter.data() : window;
        bool enabled = true;
        for (const QWidget* p = by; p && enabled; p = p->isWindow() ? nullptr : p->parentWidget())
            enabled = p->isEnabled() && p->isVisible();
        if (!enabled)
            continue;
        // The part of the painting widget its parents let show (a scroll
        // area's viewport cuts a row scrolled half out of it).
        const QRegion shown
            = by == window ? QRegion() : by->visibleRegion().translated(by->mapTo(window, QPoint(0, 0)));
        const double y = t.rect.top() + t.rect.height() * 0.45;
        const double inset = std::min(4.0, t.rect.width() / 4);
        double worst = 1e9;
        QColor worstFore, worstBack;
        for (const double x : { t.rect.left() + inset, t.rect.center().x(), t.rect.right() - inset }) {
            const QPointF at(x, y);
            if (!inside.contains(at) || (!t.clip.isEmpty() && !t.clip.contains(at.toPoint()))
                || (!shown.isEmpty() && !shown.contains(at.toPoint())) || record.coveredAt(at, t.fillsBefore))
                continue;
            const QColor back = record.colourAt(at, t.fillsBefore);
            const QColor fore = composite(t.colour, back);
            const double ratio = contrastRatio(fore, back);
            if (ratio < worst) {
                worst = ratio;
                worstFore = fore;
                worstBack = back;
            }
        }
        if (worst > 1e8 || worst >= (largeText(t.font) ? kLargeContrast : kTextContrast))
            continue;
        const QString who = by == window ? QStringLiteral("(window)") : describe(by);
        // Kept or not by its whole path, a dialog's own name included.
        const QString windowName = window->objectName().isEmpty()
            ? QString::fromLatin1(window->metaObject()->className())
            : window->objectName();
        if (keeps(windowName + QLatin1Char('/') + who, t.colour, worstFore, worstBack))
            continue;
        const QString key = who + worstFore.name() + worstBack.name();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        found << who
                + QStringLiteral(": \"%1\" %2 (%3) on %4 reads %5 : 1")
                      .arg(t.text.trimmed().left(24).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                          worstFore.name(), t.colour.name(QColor::HexArgb), worstBack.name())
                      .arg(worst, 0, 'f', 2);
    }
    return found;
}

// A text an item view paints in one of its cells, a table's or a list's row
// alike, that the cell cuts: drawn past the cell's edges, or shortened to an
// ellipsis that the cell's own text does not hold.
QStringList LookCheck::cutCellProblems(const PaintRecord& record, const QWidget* window) const
{
    QStringList found;
    QSet<QString> seen;
    const QChar ellipsis(0x2026);
    for (const PaintRecord::Text& t : record.texts) {
        const std::optional<CellAt> cell = cellOf(t.painter.data(), t.rect, window);
        if (!cell)
            continue;
        const bool past = t.rect.left() < cell->rect.left() - 1 || t.rect.right() > cell->rect.right() + 1;
        // A view that says it shortens its cells on purpose (the property
        // elidesCells: the whole text is reached otherwise) may show an ellipsis.
        const bool shortened = t.text.contains(ellipsis) && !cell->text.contains(ellipsis)
            && !t.painter->parentWidget()->property("elidesCells").toBool();
        if (!past && !shortened)
            continue;
        const QString who = describe(t.painter->parentWidget());
        const QString whole = cell->text.isEmpty() ? t.text : cell->text;
        if (seen.contains(who + whole))
            continue;
        seen.insert(who + whole);
        found << who
                + QStringLiteral(": \"%1\" cut in its cell (drawn %2 to %3 px in a cell of %4 to %5 px)")
                      .arg(whole.left(24).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                      .arg(qRound(t.rect.left()))
                      .arg(qRound(t.rect.right()))
                      .arg(qRound(cell->rect.left()))
                      .arg(qRound(cell->rect.right()));
    }
    return found;
}

// The graphics that carry a figure: a doughnut's or pie's slices stand out
// from what the chart stands on (3 : 1), by their fill or by their edge,
// unless the pair of slice and ground is kept.
QStringList LookCheck::graphicProblems(const PaintRecord& record, const QWidget* window) const
{
    QStringList found;
    for (const ChartDoughnut* view : window->findChildren<ChartDoughnut*>()) {
        if (!view->isVisible() || view->window() != window || !view->isDrawn())
            continue;
        // Outside the circle the doughnut is inscribed in: what it stands on.
        const QPointF corner = view->mapTo(window, QPoint(2, 2));
        const QColor back = record.colourAt(corner, int(record.fills.size()));
        for (const ChartSlice& slice : view->slices()) {
            if (!(slice.value > 0))
                continue;
            const double fill = contrastRatio(composite(slice.color, back), back);
            const double edge
                = slice.borderWidth >= 1 ? contrastRatio(composite(slice.borderColor, back), back) : 0;
            // A slice whose colour its page fixes on what it stands on is kept.
            if (std::max(fill, edge) < kLargeContrast
                && !keeps(describe(view), slice.color, composite(slice.color, back), back))
                found << describe(view)
                        + QStringLiteral(": the slice \"%1\" %2 edged %3 on %4 reads %5 : 1")
                              .arg(slice.label, slice.color.name(), slice.borderColor.name(), back.name())
                              .arg(std::max(fill, edge), 0, 'f', 2);
        }
    }
    return found;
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
    }
    const PaintRecord record = PaintRecord::of(const_cast<QWidget*>(window));
    found << contrastProblems(record, window);
    found << cutCellProblems(record, window);
    found << graphicProblems(record, window);
    return found;
}

}
