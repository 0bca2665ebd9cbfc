// The three-phase record table, energy rows and e-mail dialog as the A8's
// pages draw them: the energy rows' chips across their cells, every
// heading at its column's left where its cells start on both page sets,
// the e-mail selector's hint in grey.
#include "family_history_page_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "views/desktop/cloud_history/three_phase_ac_collect_cloud_data_desktop_page.h"
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_mobile_statistics.h"
#include "widgets/cloud_history/history_phase_statistics.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_statistics_card.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>

namespace three_phase_history_look_test
{

namespace
{

const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));
const QString kA8 = QStringLiteral("A8A1000001");

using A8PageTest
    = family_history_page_fixture::FamilyHistoryPageTest<ThreePhaseACCollectCloudDataDesktopPage>;

// The leftmost x (in the table's frame) at which a text is drawn within a
// rectangle of the widget, as the window shows it, taking its colour one
// pixel in as the ground.
int leftmostInk(QWidget* w, const QRect& in, QWidget* frame)
{
    QWidget* window = w->window();
    const QPoint at = w->mapTo(window, in.topLeft());
    const QImage shot = window->grab(QRect(at, in.size())).toImage();
    const QColor ground = shot.pixelColor(1, 1);
    for (int x = 1; x < shot.width() - 1; ++x)
        for (int y = 1; y < shot.height() - 1; ++y) {
            const QColor p = shot.pixelColor(x, y);
            if (std::abs(p.red() - ground.red()) + std::abs(p.green() - ground.green())
                    + std::abs(p.blue() - ground.blue())
                > 150)
                return w->mapTo(frame, in.topLeft() + QPoint(x, y)).x();
        }
    return -1;
}

}

// The desktop energy rows' labels: each chip spans its cell 12 in from
// either side and at least 8 from its top and bottom, 4 above and below its
// text (13, bold, centred), at both window widths.
TEST_F(A8PageTest, TheEnergyChipsSpanTheirCellsTwelveIn)
{
    env.setRecords(kA8, 61, 60, kEnd);
    auto page = open(kA8);
    page->queryCard()->energyByTime()->click();
    ASSERT_TRUE(query(*page, kEnd));
    HistoryPhaseStatistics* table = page->statisticsCard()->phaseTable();
    ASSERT_TRUE(table->showsEnergy());
    for (const QSize size : { QSize(1200, 800), QSize(800, 800) }) {
        page->resize(size);
        QApplication::processEvents();
        const QList<QWidget*> cells = table->findChildren<QWidget*>(QStringLiteral("historyPhaseLabelCell"));
        ASSERT_EQ(cells.size(), 4);
        for (QWidget* cell : cells) {
            auto* chip = cell->findChild<QLabel*>();
            ASSERT_TRUE(chip);
            const std::string where = std::to_string(size.width()) + " " + chip->text().toStdString();
            const QRect g = chip->geometry();
            EXPECT_EQ(g.left(), 12) << where;
            EXPECT_EQ(cell->width() - 1 - g.right(), 12) << where;
            EXPECT_GE(g.top(), 8) << where;
            EXPECT_GE(cell->height() - 1 - g.bottom(), 8) << where;
            EXPECT_EQ(chip->contentsRect().height(), chip->height() - 8) << where;
            EXPECT_TRUE(chip->alignment() & Qt::AlignHCenter) << where;
            EXPECT_EQ(QFontInfo(chip->font()).pixelSize(), 13) << where;
            EXPECT_TRUE(chip->font().bold()) << where;
        }
    }
}

// Every column of the record table is laid out as text: on either page set
// a heading starts where its cells start, at the column's left.
TEST_F(A8PageTest, TheTablesHeadingsStartWhereTheirCellsStart)
{
    env.setRecords(kA8, 61, 60, kEnd);
    const auto check = [](HistoryListSection* list) {
        QTableView* table = list->table();
        QHeaderView* head = table->horizontalHeader();
        int checked = 0;
        for (int c = 1; c < table->model()->columnCount(); ++c) {
            // The columns in view.
            if (head->sectionViewportPosition(c) + head->sectionSize(c) > head->width())
                break;
            ++checked;
            const std::string where = table->model()->headerData(c, Qt::Horizontal).toString().toStdString();
            const QRect section(head->sectionViewportPosition(c), 0, head->sectionSize(c), head->height());
            const int heading = leftmostInk(head, section, table);
            const int cell
                = leftmostInk(table->viewport(), table->visualRect(table->model()->index(0, c)), table);
            ASSERT_GE(heading, 0) << where;
            ASSERT_GE(cell, 0) << where;
            EXPECT_LE(std::abs(heading - cell), 2)
                << where << ": heading at " << heading << ", cells at " << cell;
        }
        EXPECT_GE(checked, 2);
    };
    {
        auto page = open(kA8);
        ASSERT_TRUE(query(*page, kEnd));
        QApplication::processEvents();
        check(page->listSection());
    }
    ScreenUtil::setScreenSize(QSize(375, 812));
    Orientation::resetForTesting();
    auto phone = std::make_unique<ThreePhaseACCollectCloudDataMobilePage>(env.device(kA8));
    phone->resize(375, 812);
    phone->show();
    phone->controller().setStartTime(kEnd.addSecs(-3600));
    phone->controller().setEndTime(kEnd);
    QSignalSpy done(&phone->controller(), &CloudHistoryController::dataVersionChanged);
    phone->queryCard()->button(QStringLiteral("query_data"))->click();
    ASSERT_TRUE(done.wait(10000));
    phone->setDisplayMode(1);
    QApplication::processEvents();
    phone->pageScroll()->ensureWidgetVisible(phone->listSection(), 0, 0);
    QApplication::processEvents();
    check(phone->listSection());
}

// The e-mail dialog before an address is chosen: its selector shows the
// hint in grey (0xFF9E9E9E), in both themes, on either page set's form.
TEST_F(A8PageTest, TheEmailSelectorsHintIsGrey)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::ThemedLook theme(dark);
        auto page = open(kA8);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !page->controller().contacts().isEmpty(); }));
        HistoryEmailDialog* dialog = page->showSendEmailDialog();
        ASSERT_TRUE(dialog);
        QApplication::processEvents();
        auto* selector = dialog->findChild<QComboBox*>(QStringLiteral("emailSelector"));
        ASSERT_TRUE(selector);
        ASSERT_EQ(selector->currentIndex(), -1);
        EXPECT_EQ(selector->placeholderText(), tr_("please_select_email"));
        // The inkiest pixel of the shown text's first half, against the field.
        const auto inkiest = [selector] {
            const QImage shot = selector->grab().toImage();
            const QColor ground = shot.pixelColor(4, shot.height() / 2);
            QColor out = ground;
            int most = 0;
            for (int x = 6; x < shot.width() / 2; ++x)
                for (int y = 4; y < shot.height() - 4; ++y) {
                    const QColor p = shot.pixelColor(x, y);
                    const int d = std::abs(p.red() - ground.red()) + std::abs(p.green() - ground.green())
                        + std::abs(p.blue() - ground.blue());
                    if (d > most) {
                        most = d;
                        out = p;
                    }
                }
            return out;
        };
        const auto apart = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                + std::abs(a.blue() - b.blue());
        };
        EXPECT_LE(apart(inkiest(), QColor(0xFF9E9E9E)), 24) << qPrintable(inkiest().name());
        // A chosen address in the text colour.
        ASSERT_GT(selector->count(), 0);
        selector->setCurrentIndex(0);
        emit selector->activated(0);
        QApplication::processEvents();
        EXPECT_LE(apart(inkiest(), AppThemeExtension::current().textColor), 60)
            << qPrintable(inkiest().name());
        dialog->reject();
    }
}

// The phone's energy columns of both energy tabs stand on the chart's
// standard value axis: its values from 0 up, no unit over them.
TEST_F(A8PageTest, ThePhonesEnergyAxisWritesItsValuesAlone)
{
    env.setRecords(kA8, 61, 60, kEnd);
    ScreenUtil::setScreenSize(QSize(375, 812));
    Orientation::resetForTesting();
    auto phone = std::make_unique<ThreePhaseACCollectCloudDataMobilePage>(env.device(kA8));
    phone->resize(375, 812);
    phone->show();
    phone->controller().setEnergyByTime(true);
    phone->controller().setStartTime(kEnd.addSecs(-3600));
    phone->controller().setEndTime(kEnd);
    phone->queryCard()->button(QStringLiteral("query_data"))->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !phone->controller().energyResult().items.empty(); }));
    for (const int tab : { 3, 4 }) {
        phone->controller().switchChannel(tab);
        HistoryMobileStatistics* s = phone->ownStatistics();
        ASSERT_TRUE(s);
        ASSERT_TRUE(testsupport::waitUntil([&] { return s->shownEnergyChart() != nullptr; }));
        const QStringList axis = s->shownEnergyChart()->axisTexts();
        ASSERT_GE(axis.size(), 2) << tab;
        EXPECT_EQ(axis[0], "0") << tab;
        for (const QString& text : axis) {
            bool number = false;
            text.toDouble(&number);
            EXPECT_TRUE(number) << tab << ": " << text.toStdString();
        }
    }
}

}
