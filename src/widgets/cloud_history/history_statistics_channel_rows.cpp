#include "widgets/cloud_history/history_statistics_card.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_statistics_rows.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/elided_label.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

// The statistics of a family that draws its channels in one chart: a row per
// channel, top to bottom, each its 8 px dot and its name at 13 before three
// compact cards of equal width, 12 apart. A compact card, tinted with the
// channel's colour at 5 % and rounded by 6: its name at 12 in the text colour
// at 70 %, 4 below it the figure at 18 bold in the channel's colour and, for
// a figure with a time, the time at 10 in the text colour at 50 %, on one
// line cut with an ellipsis, 4 below that. The figures are the controller's
// texts as they stand.
namespace
{

const char* const kCompactFigureKeys[3] = { "min_value", "avg_value", "max_value" };

QFrame* compactCard(const QString& label, const QColor& color, QWidget* parent, QLabel*& value, QLabel*& sub)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("historyCompactCard"));
    card->setStyleSheet(QStringLiteral("#historyCompactCard { background: %1; border-radius: 6px; }")
                            .arg(HistoryStyle::alpha(color, 0.05)));
    // A card as narrow as the row leaves it: its time is cut, never the row.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);
    QColor dim = ext.textColor;
    dim.setAlphaF(0.7f);
    column->addWidget(HistoryStyle::label(label, 12, card, false, dim));
    value = HistoryStyle::label(QString(), 18, card, true, color);
    column->addWidget(value);
    QColor faint = ext.textColor;
    faint.setAlphaF(0.5f);
    auto* time = new ElidedLabel(card);
    time->setObjectName(QStringLiteral("historyCompactTime"));
    time->setStyleSheet(
        QStringLiteral("font-size: 10px; color: %1; background: transparent;").arg(cssColor(faint)));
    sub = time;
    column->addWidget(time);
    column->addStretch(1);
    return card;
}

}

void HistoryStatisticsCard::buildCompactRows(QVBoxLayout* bodyColumn, QWidget* body)
{
    const HistoryFamily& family = m_controller.family();
    const HistoryQuantityTab& tab = family.tabs.first();
    bodyColumn->setContentsMargins(16, 10, 16, 10);
    bodyColumn->setSpacing(12);
    QList<QLabel*> names;
    for (qsizetype k = 0; k < tab.series.size(); ++k) {
        const int series = tab.series[k];
        const QColor color = QColor::fromRgba(family.values[series].argb);
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        auto* nameBlock = new QWidget(body);
        nameBlock->setObjectName(QStringLiteral("historyChannelName"));
        auto* nameRow = new QHBoxLayout(nameBlock);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(6);
        auto* dot = new QFrame(nameBlock);
        dot->setObjectName(QStringLiteral("historyChannelDot"));
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(cssColor(color)));
        nameRow->addWidget(dot);
        QLabel* name = HistoryStyle::label(tr_(tab.seriesKeys.value(k)), 13, nameBlock);
        names << name;
        nameRow->addWidget(name, 1);
        row->addWidget(nameBlock);
        std::array<Figure, 3> figures;
        for (int i = 0; i < 3; ++i) {
            Figure& f = figures[size_t(i)];
            f.card = compactCard(tr_(kCompactFigureKeys[i]), color, body, f.value, f.sub);
            row->addWidget(f.card, 1);
        }
        m_figures.append(figures);
        m_labelBlocks.append(nameBlock);
        bodyColumn->addLayout(row);
    }
    // One width for every row's name, so that the cards stand in columns.
    int widest = 0;
    for (QLabel* name : std::as_const(names))
        widest = std::max(widest, name->sizeHint().width());
    for (QWidget* block : std::as_const(m_labelBlocks))
        block->setFixedWidth(8 + 6 + widest);
}

void HistoryStatisticsCard::refreshCompactRows()
{
    const HistoryQuantityTab& tab = m_controller.family().tabs.first();
    for (qsizetype k = 0; k < m_figures.size() && k < tab.series.size(); ++k) {
        const HistoryStatisticsRow row = HistoryStatisticsRows::seriesRow(m_controller, tab.series[k], false);
        for (int i = 0; i < 3; ++i) {
            Figure& f = m_figures[k][size_t(i)];
            f.value->setText(row.values[size_t(i)]);
            // "--" means no second line.
            const bool none = row.times[size_t(i)] == QLatin1String("--");
            static_cast<ElidedLabel*>(f.sub)->setFullText(none ? QString() : row.times[size_t(i)]);
            f.sub->setVisible(!none);
        }
    }
}
