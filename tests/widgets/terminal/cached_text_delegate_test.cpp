// The cached-text delegate draws what the standard delegate draws, and the
// frame list's grid what the table's is.
#include "widgets/terminal/cached_text_delegate.h"

#include "widgets/terminal/can_frame_table_view.h"

#include "support/app_look.h"
#include "widgets/app_theme.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace cached_text_delegate_test
{

// Rows as the CAN list has them: a coloured direction, a time, a type, an id
// and data in a monospace face, every other row on a stripe; one data text
// too long for its column.
std::unique_ptr<QStandardItemModel> canRows()
{
    auto model = std::make_unique<QStandardItemModel>(0, 5);
    const QFont mono(QStringLiteral("monospace"));
    for (int r = 0; r < 12; ++r) {
        QList<QStandardItem*> row;
        auto* direction = new QStandardItem(r % 3 ? QStringLiteral("Receive") : QStringLiteral("Send"));
        direction->setForeground(r % 3 ? QColor(0xFF4CAF50) : QColor(0xFF329EF4));
        row << direction << new QStandardItem(QStringLiteral("12:34:%1").arg(r, 2, 10, QLatin1Char('0')))
            << new QStandardItem(r % 2 ? QStringLiteral("Standard frame") : QStringLiteral("Extended frame"));
        auto* id = new QStandardItem(QStringLiteral("%1").arg(0x123 + r, 8, 16, QLatin1Char('0')).toUpper());
        id->setFont(mono);
        const QString data = r == 5
            ? QStringLiteral("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF 00 11 22")
            : QStringLiteral("%1 00 FF 7E").arg(r, 2, 16, QLatin1Char('0'));
        auto* bytes = new QStandardItem(data);
        bytes->setFont(mono);
        row << id << bytes;
        // Striped by frame, as the CAN list stripes its rows.
        if (r % 2)
            for (QStandardItem* item : row)
                item->setBackground(QGuiApplication::palette().alternateBase());
        model->appendRow(row);
    }
    return model;
}

template <class View = QTableView>
QImage drawn(QAbstractItemModel* model, QAbstractItemDelegate* delegate, QSize size = { 640, 340 })
{
    View view;
    view.setModel(model);
    if (delegate)
        view.setItemDelegate(delegate);
    view.setAlternatingRowColors(true);
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(24);
    view.setWordWrap(false);
    view.setTextElideMode(Qt::ElideRight);
    view.horizontalHeader()->setSectionResizeMode(model->columnCount() - 1, QHeaderView::Stretch);
    view.resize(size);
    view.show();
    return view.grab().toImage();
}

struct LookCase {
    const char* name;
    bool appLook;
    bool dark;
};

void PrintTo(const LookCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case in its theme, with or without the app's look.
class CachedTextDelegateLook : public ::testing::TestWithParam<LookCase>
{
protected:
    void SetUp() override
    {
        m_wasDark = AppTheme::currentIsDark();
        AppTheme::setCurrentDark(GetParam().dark);
        if (GetParam().appLook)
            m_look = std::make_unique<testsupport::AppLook>();
    }
    void TearDown() override
    {
        m_look.reset();
        AppTheme::setCurrentDark(m_wasDark);
    }

private:
    bool m_wasDark = false;
    std::unique_ptr<testsupport::AppLook> m_look;
};

TEST_P(CachedTextDelegateLook, DrawsTheCellsAsTheStandardDelegateDoes)
{
    auto model = canRows();
    CachedTextDelegate cached;
    const QImage expected = drawn(model.get(), nullptr);
    const QImage got = drawn(model.get(), &cached);
    // Twice: the second time every text comes from the cache, and every
    // plain cell from the picture its first drawing left.
    const qint64 shapedOnce = cached.shaped();
    const QImage again = drawn(model.get(), &cached);
    const qint64 copied = cached.pictureDraws();
    const QImage third = drawn(model.get(), &cached);
    EXPECT_GT(cached.cachedDraws(), 0);
    EXPECT_EQ(cached.shaped(), shapedOnce) << "the texts are shaped once";
    // The ids and data in the monospace face are drawn from their glyphs.
    EXPECT_GE(cached.glyphTexts(), 11) << "the monospace texts are shaped";
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "the picture differs from the standard delegate's";
    EXPECT_TRUE(again == expected);
    EXPECT_GT(copied, 0) << "no cell was copied from a picture";
    EXPECT_GT(cached.pictureDraws(), copied);
    EXPECT_TRUE(third == expected);
    // The frame list fills its grid's lines: the pixels the table strokes.
    EXPECT_TRUE(drawn<CanFrameTableView>(model.get(), nullptr) == expected) << "the grid differs";
}

// Kept pictures are of the look they were drawn in: after a theme switch
// the cells show the new theme's colours, and past its bound the delegate
// starts its pictures afresh and still draws the same.
TEST(CachedTextDelegatePictures, FollowTheThemeAndTheirBound)
{
    const bool wasDark = AppTheme::currentIsDark();
    CachedTextDelegate cached;
    for (const bool dark : { false, true, false }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppTheme::setCurrentDark(dark);
        const testsupport::AppLook look;
        auto model = canRows();
        const QImage expected = drawn(model.get(), nullptr);
        drawn(model.get(), &cached);
        EXPECT_TRUE(drawn(model.get(), &cached) == expected);
    }
    // More texts in view than pictures are kept (times of many seconds).
    QStandardItemModel times(24, 8);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 8; ++c)
            times.setItem(r, c,
                new QStandardItem(QStringLiteral("12:%1:%2")
                                      .arg(c, 2, 10, QLatin1Char('0'))
                                      .arg(r, 2, 10, QLatin1Char('0'))));
    const QSize big(800, 600);
    const QImage expected = drawn(&times, nullptr, big);
    drawn(&times, &cached, big);
    const qint64 before = cached.pictures();
    EXPECT_TRUE(drawn(&times, &cached, big) == expected);
    EXPECT_GT(cached.pictures() - before, CachedTextDelegate::kMaxPictures);
    AppTheme::setCurrentDark(wasDark);
}

// Once the frame list finds that its cells cover their rows it fills
// nothing beneath them and paints the cells by its own loop: cells, stripes,
// grid and what lies beyond the last row and column show as a plain table
// shows them, in a whole paint and in a strip of it, cells the loop leaves to
// the delegate (a disabled row, a check box, an elided text) included.
TEST_P(CachedTextDelegateLook, TheFrameListCoveringItsRowsShowsWhatATableShows)
{
    auto model = canRows();
    for (QStandardItem* item : { model->item(7, 0), model->item(7, 1), model->item(7, 3) })
        item->setEnabled(false);
    model->item(9, 2)->setCheckable(true);
    model->item(9, 2)->setCheckState(Qt::Checked);
    for (const bool stretched : { true, false }) {
        SCOPED_TRACE(stretched ? "last column stretched" : "room right of the columns");
        auto setUp = [&](QTableView& view) {
            view.setModel(model.get());
            view.setSelectionMode(QAbstractItemView::NoSelection);
            view.verticalHeader()->hide();
            view.verticalHeader()->setDefaultSectionSize(24);
            view.setWordWrap(false);
            view.setTextElideMode(Qt::ElideRight);
            view.horizontalHeader()->setStretchLastSection(stretched);
            view.resize(900, 400); // room below the rows too
            view.show();
        };
        QTableView plain;
        setUp(plain);
        const QImage expected = plain.grab().toImage();
        CanFrameTableView list;
        auto* cells = new CachedTextDelegate(&list);
        list.setItemDelegate(cells);
        setUp(list);
        const QImage first = list.grab().toImage();
        const qint64 covered = list.coveredPaints();
        const qint64 own = list.ownPaints();
        const qint64 straight = cells->stripDraws();
        const QImage again = list.grab().toImage();
        EXPECT_GT(list.coveredPaints(), covered) << "the cells were not found to cover their rows";
        EXPECT_GT(list.ownPaints(), own) << "the cells were not painted by the list's own loop";
        EXPECT_GT(cells->stripDraws(), straight) << "no cell was drawn straight";
        EXPECT_TRUE(first == expected);
        EXPECT_TRUE(again == expected) << "the covered paint differs from the table's";
        // New ids and data, as new frames bring: drawn from their glyphs on
        // their look's blank cell.
        for (int r = 0; r < model->rowCount(); ++r) {
            model->item(r, 3)->setText(
                QStringLiteral("%1").arg(0xABC00 + r * 7, 8, 16, QLatin1Char('0')).toUpper());
            if (r != 5)
                model->item(r, 4)->setText(
                    QStringLiteral("%1 0A 1B").arg(r * 13, 2, 16, QLatin1Char('0')).toUpper());
        }
        const QImage renewed = plain.grab().toImage();
        EXPECT_TRUE(list.grab().toImage() == renewed) << "new texts differ from the table's";
        // A strip across rows, cut through some, painted over what the table shows.
        for (const QRect strip : { QRect(0, 30, 900, 40), QRect(100, 0, 300, 13) }) {
            QImage painted(plain.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            for (int r = 0; r < model->rowCount(); ++r)
                model->item(r, 3)->setText(
                    QStringLiteral("%1").arg(0xF000 + r * 3 + strip.y(), 8, 16, QLatin1Char('0')));
            plain.viewport()->render(&painted);
            const QImage whole = painted;
            list.viewport()->render(&painted, strip.topLeft(), QRegion(strip));
            EXPECT_TRUE(painted == whole) << "the strip differs from the table's";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, CachedTextDelegateLook,
    ::testing::Values(LookCase { "Plain", false, false }, LookCase { "AppLight", true, false },
        LookCase { "AppDark", true, true }),
    [](const auto& info) { return std::string(info.param.name); });

}
