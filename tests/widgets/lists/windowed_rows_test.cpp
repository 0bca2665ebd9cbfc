#include "widgets/lists/windowed_rows.h"

#include "support/coro.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace windowed_rows_test
{

using testsupport::waitUntil;

namespace
{

// A phone-sized scroll area whose content is a column: an optional header
// above the rows (a page's band) and a stretch below them.
struct Page {
    QScrollArea area;
    QWidget* content = new QWidget;
    QVBoxLayout* column = new QVBoxLayout(content);
    WindowedRows* rows = nullptr;

    Page(int rowHeight, int header, int gap)
    {
        area.resize(375, 812);
        area.setWidgetResizable(true);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (header > 0) {
            auto* band = new QLabel(QStringLiteral("band"), content);
            band->setFixedHeight(header);
            column->addWidget(band);
        }
        rows = new WindowedRows(&area, rowHeight, content);
        rows->setGap(gap);
        column->addWidget(rows);
        column->addStretch();
        area.setWidget(content);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
    }
};

// Each row is a label naming its index.
WindowedRows::Factory labels()
{
    return [](int i, QWidget* host) -> QWidget* { return new QLabel(QString::number(i), host); };
}

int indexOf(const QWidget* row)
{
    const auto* label = qobject_cast<const QLabel*>(row);
    return label ? label->text().toInt() : -1;
}

}

// However the list sits in the page, only the rows near the view exist, each
// at its pitch and as wide as the host; the scroll range is the whole list and
// its end is built once scrolled to.
TEST(WindowedRowsTest, AHundredThousandRowsAreAFewDozenWidgetsAtTheirPlacesWhereverTheViewStands)
{
    const struct {
        const char* name;
        int rowHeight, header, gap;
    } cases[] = {
        { "a drawer's device rows, the whole content", 78, 0, 0 },
        { "notices below a band, with gaps", 96, 120, 12 },
        { "contacts with gaps below a long band", 56, 900, 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(c.rowHeight, c.header, c.gap);
        constexpr int kCount = 100000;
        page.rows->reset(kCount, labels());
        const int pitch = c.rowHeight + c.gap;
        EXPECT_EQ(page.rows->height(), kCount * pitch - c.gap);
        QScrollBar* bar = page.area.verticalScrollBar();
        ASSERT_TRUE(waitUntil([&] { return bar->maximum() >= c.header + kCount * pitch - c.gap - 812; }));

        for (const int at : { 0, bar->maximum() / 2, bar->maximum() }) {
            bar->setValue(at);
            const int top = std::max(0, at - c.header) / pitch;
            const int bottom = std::min(kCount - 1, (at - c.header + page.area.viewport()->height()) / pitch);
            ASSERT_TRUE(waitUntil([&] {
                const QList<QWidget*> built = page.rows->rows();
                return !built.isEmpty() && indexOf(built.first()) <= top && indexOf(built.last()) >= bottom;
            })) << "at "
                << at;
            const QList<QWidget*> built = page.rows->rows();
            EXPECT_LT(built.size(), 2 * 812 / pitch + 40) << "at " << at;
            EXPECT_EQ(page.rows->firstBuilt(), indexOf(built.first()));
            for (int i = 0; i < built.size(); ++i) {
                EXPECT_EQ(indexOf(built[i]), page.rows->firstBuilt() + i) << "top to bottom, none left out";
                EXPECT_EQ(built[i]->geometry(),
                    QRect(0, indexOf(built[i]) * pitch, page.rows->width(), c.rowHeight));
            }
        }
        EXPECT_EQ(indexOf(page.rows->rows().last()), kCount - 1);
        EXPECT_EQ(page.rows->width(), page.area.viewport()->width());
    }
}

// A list of a screen is built whole; a row that cannot be made is an empty
// one of the height; a new list replaces every row, even the one whose click
// asked for it.
TEST(WindowedRowsTest, AShortListIsWholeAndANewListReplacesEveryRowEvenItsSender)
{
    Page page(78, 0, 0);
    QPointer<QPushButton> clicked;
    int resets = 0;
    std::function<void()> again;
    const auto buttons = [&](int i, QWidget* host) -> QWidget* {
        if (i == 3)
            return nullptr;
        auto* b = new QPushButton(QString::number(i), host);
        QObject::connect(b, &QPushButton::clicked, b, [&] { again(); });
        return b;
    };
    again = [&] {
        ++resets;
        page.rows->reset(5, buttons);
    };
    page.rows->reset(8, buttons);
    QList<QWidget*> built = page.rows->rows();
    ASSERT_EQ(built.size(), 8);
    EXPECT_FALSE(qobject_cast<QPushButton*>(built[3]));
    EXPECT_EQ(built[3]->geometry(), QRect(0, 3 * 78, page.rows->width(), 78));

    clicked = qobject_cast<QPushButton*>(built[0]);
    ASSERT_TRUE(clicked);
    QTest::mouseClick(clicked, Qt::LeftButton);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(page.rows->rows().size(), 5);
    EXPECT_FALSE(page.rows->rows().contains(clicked.data()));
    EXPECT_EQ(page.rows->height(), 5 * 78);
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(clicked->isVisible()) << "the sender is hidden at once";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull()) << "and goes once its click is over";

    page.rows->reset(0, buttons);
    EXPECT_TRUE(page.rows->rows().isEmpty());
    EXPECT_EQ(page.rows->height(), 0);
}

// Two lists in one scroll area: each builds only what of it is in reach.
TEST(WindowedRowsTest, TwoListsShareOneScrollAreaAndEachBuildsWhatOfItIsInReach)
{
    Page page(60, 0, 0);
    auto* second = new WindowedRows(&page.area, 60, page.content);
    page.column->insertWidget(1, second);
    page.rows->reset(1000, labels());
    second->reset(1000, labels());
    QScrollBar* bar = page.area.verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() >= 2000 * 60 - 812; }));
    EXPECT_EQ(indexOf(page.rows->rows().first()), 0);
    EXPECT_LT(page.rows->rows().size(), 50);
    EXPECT_TRUE(second->rows().isEmpty() || indexOf(second->rows().first()) == 0);

    bar->setValue(1000 * 60 + 600);
    ASSERT_TRUE(waitUntil([&] {
        return !second->rows().isEmpty() && indexOf(second->rows().first()) <= 10
            && indexOf(second->rows().last()) >= 23;
    }));
    EXPECT_LT(second->rows().size(), 50);
    EXPECT_TRUE(page.rows->rows().isEmpty() || indexOf(page.rows->rows().first()) > 900)
        << "the first list lets go of its rows out of reach";
}

// A new list builds the rows in view at once and those around them in the
// loop's next turn; with a refill, scrolling a screen at a time shows the
// rows coming into reach in the rows leaving it, and makes none after the
// first reach.
TEST(WindowedRowsTest, AFirstScreenComesAtOnceAndScrolledRowsAreRefilledNotMade)
{
    Page page(60, 0, 0);
    int made = 0;
    const auto factory = [&made](int i, QWidget* host) -> QWidget* {
        ++made;
        return new QLabel(QString::number(i), host);
    };
    const auto refill = [](QWidget* row, int i) {
        auto* label = qobject_cast<QLabel*>(row);
        if (label)
            label->setText(QString::number(i));
        return label != nullptr;
    };
    page.rows->reset(10000, factory, refill);
    const int inView = int(page.rows->rows().size());
    EXPECT_GE(indexOf(page.rows->rows().last()), 812 / 60) << "the first screen is there at once";
    EXPECT_LE(inView, 812 / 60 + 2) << "and only it";
    ASSERT_TRUE(waitUntil([&] { return page.rows->rows().size() > inView + 10; })) << "the margin follows";
    const int firstReach = made;

    QScrollBar* bar = page.area.verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() >= 10000 * 60 - 812; }));
    for (int step = 0; step < 60; ++step) {
        bar->setValue(bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
        const QList<QWidget*> built = page.rows->rows();
        const int top = bar->value() / 60;
        ASSERT_FALSE(built.isEmpty());
        EXPECT_LE(indexOf(built.first()), top) << "step " << step;
        EXPECT_GE(indexOf(built.last()), std::min(9999, top + 812 / 60)) << "step " << step;
        for (int i = 0; i < built.size(); ++i) {
            EXPECT_EQ(indexOf(built[i]), page.rows->firstBuilt() + i) << "step " << step;
            EXPECT_EQ(built[i]->y(), indexOf(built[i]) * 60) << "step " << step;
            EXPECT_TRUE(built[i]->isVisible()) << "step " << step;
        }
    }
    // Only the reach grows once it leaves the top (by its margin above).
    EXPECT_LE(made, firstReach + WindowedRows::kMargin + 2) << "a step refills the rows that leave";
}

}
