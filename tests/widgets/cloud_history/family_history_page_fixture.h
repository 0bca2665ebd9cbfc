#pragma once

// A family's history page against the service stand-in, in English: opened at
// 1200 x 800, one query of the hour before `end` through the query card, and
// the header texts of the table's shown columns.

#include "controllers/cloud_history/cloud_history_controller.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "widgets/cloud_history/cloud_history_desktop_page.h"
#include "widgets/cloud_history/history_query_card.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace family_history_page_fixture
{

// The shown texts under root that their labels cut: a label narrower than
// its text (a wrapping one: than its longest word, which it would break
// between its characters) or lower than its lines.
inline QStringList cutTexts(const QWidget* root)
{
    QStringList out;
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(root->window()) || l->text().isEmpty())
            continue;
        int needed = l->wordWrap() ? l->minimumSizeHint().width() : l->sizeHint().width();
        if (l->wordWrap() && !Qt::mightBeRichText(l->text()))
            for (const QString& word : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                needed = std::max(needed,
                    l->fontMetrics().horizontalAdvance(word) + l->width() - l->contentsRect().width());
        const bool low = l->wordWrap() && l->height() < l->heightForWidth(l->width());
        if (l->width() < needed || low)
            out << QStringLiteral("%1 (%2 of %3 px)").arg(l->text()).arg(l->width()).arg(needed);
    }
    return out;
}

// The headings and cells of a desktop table's shown columns that their
// sections cut (14 px, the headings bold, 6 px either side): a heading may go
// on in second lines, in a header tall enough for them; a cell has one line.
inline QStringList cutTableTexts(QTableView* table, int rows = 3)
{
    QStringList out;
    QHeaderView* head = table->horizontalHeader();
    QFont bold = table->font();
    bold.setPixelSize(14);
    bold.setBold(true);
    QFont plain = bold;
    plain.setBold(false);
    const QFontMetrics headMetrics(bold);
    const QFontMetrics cellMetrics(plain);
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        if (table->isColumnHidden(c))
            continue;
        const int room = head->sectionSize(c) - 12;
        const QString heading = table->model()->headerData(c, Qt::Horizontal).toString();
        const int needed
            = headMetrics.boundingRect(QRect(0, 0, room, 10000), Qt::AlignCenter | Qt::TextWordWrap, heading)
                  .height();
        bool wordCut = false;
        for (const QString& word : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            wordCut = wordCut || headMetrics.horizontalAdvance(word) > room;
        const bool wraps = head->defaultAlignment() & Qt::TextWordWrap;
        if (wordCut || needed + 12 > head->height()
            || (!wraps && headMetrics.horizontalAdvance(heading) > room))
            out << QStringLiteral("heading %1 (%2 of %3 px, %4 of %5 high%6)")
                       .arg(heading)
                       .arg(room)
                       .arg(headMetrics.horizontalAdvance(heading))
                       .arg(head->height())
                       .arg(needed + 12)
                       .arg(wordCut ? QStringLiteral(", a word wider") : QString());
        for (int r = 0; r < std::min(rows, table->model()->rowCount()); ++r) {
            const QString text = table->model()->index(r, c).data().toString();
            if (c + 1 < table->model()->columnCount() && cellMetrics.horizontalAdvance(text) > room)
                out << QStringLiteral("cell %1 (%2 of %3 px)")
                           .arg(text)
                           .arg(room)
                           .arg(cellMetrics.horizontalAdvance(text));
        }
    }
    return out;
}

template <class Page> class FamilyHistoryPageTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    std::unique_ptr<Page> open(const QString& id)
    {
        auto page = std::make_unique<Page>(env.device(id));
        page->resize(1200, 800);
        page->show();
        return page;
    }

    static bool query(CloudHistoryDesktopPage& page, const QDateTime& end)
    {
        page.controller().setStartTime(end.addSecs(-3600));
        page.controller().setEndTime(end);
        QSignalSpy done(&page.controller(), &CloudHistoryController::dataVersionChanged);
        page.queryCard()->button(QStringLiteral("query_data"))->click();
        return done.wait(10000);
    }

    static QStringList shownHeaders(QTableView* table)
    {
        QStringList out;
        for (int i = 0; i < table->model()->columnCount(); ++i)
            if (!table->isColumnHidden(i))
                out << table->model()->headerData(i, Qt::Horizontal).toString();
        return out;
    }

    testsupport::HistoryEnv env;
};

}
