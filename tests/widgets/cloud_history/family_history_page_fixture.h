#pragma once

// A family's history page against the service stand-in, in English: opened at
// 1200 x 800, one query of the hour before `end` through the query card, and
// the header texts of the table's shown columns.

#include "controllers/cloud_history/cloud_history_controller.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "widgets/cloud_history/cloud_history_desktop_page.h"
#include "widgets/cloud_history/history_query_card.h"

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
