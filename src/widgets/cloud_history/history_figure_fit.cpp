#include "widgets/cloud_history/history_figure_fit.h"

#include "widgets/app_theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>

namespace HistoryFigure
{

// A figure keeps its unit on its own line: where its card is too narrow for
// it at its size, it is written smaller (down to 10 px), never broken.
void fit(QLabel* figure)
{
    const int base = figure->property("figurePx").toInt();
    const int room = figure->contentsRect().width();
    if (base <= 0 || room <= 0)
        return;
    QFont f = figure->font();
    f.setBold(true);
    int px = base;
    for (; px > 10; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(figure->text()) <= room)
            break;
    }
    QString look = figure->styleSheet();
    static const QRegularExpression size(QStringLiteral("font-size: \\d+px"));
    const QString wanted = QStringLiteral("font-size: %1px").arg(px);
    if (look.contains(wanted))
        return;
    look.replace(size, wanted);
    figure->setStyleSheet(look);
}

namespace
{

// Fits a figure again whenever its room changes.
class FigureFit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit(static_cast<QLabel*>(watched));
        return false;
    }
};

}

// A figure label on one line at the given size, as wide as its card lets it.
void make(QLabel* figure, int pixels)
{
    figure->setWordWrap(false);
    figure->setSizePolicy(QSizePolicy::Ignored, figure->sizePolicy().verticalPolicy());
    figure->setProperty("figurePx", pixels);
    if (!figure->findChild<FigureFit*>(QString(), Qt::FindDirectChildrenOnly))
        figure->installEventFilter(new FigureFit(figure));
}

// A figure's look at its full size, then fitted to its room.
void setLook(QLabel* figure, int pixels, const QColor& color)
{
    figure->setProperty("figurePx", pixels);
    figure->setStyleSheet(
        QStringLiteral("font-size: %1px; color: %2; font-weight: bold; background: transparent;")
            .arg(pixels)
            .arg(cssColor(color)));
    fit(figure);
}

}
