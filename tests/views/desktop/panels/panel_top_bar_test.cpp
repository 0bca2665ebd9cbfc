// The panel's top bar at the smallest window: the device's name stays whole
// beside the status items, the link block and the buttons of a panel.
#include "panel_test_helpers.h"

#include "translations/app_translations.h"
#include "widgets/elided_label.h"
#include "widgets/panel/panel_top_bar.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace panel_top_bar_test
{

using paneltest::dcDevice;

TEST(PanelTopBarAtTheSmallestWindow, TheDevicesNameIsNeverCut)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    struct Case {
        const char* id;
        const char* name;
        const char* category;
        // What a bus terminal adds beside the identity (its frame counters).
        const char* extra;
    };
    const Case cases[] = {
        { "A7B1000001", "单相交流 A7", "ac_collection", nullptr },
        { "H5A1000001", "彩屏万用表 H5", "can_terminal",
            "Baud Rate: 20K\nSent: 1 frames   Received: 12 frames" },
        { "A6B1000001", "Pump house AC collector 2", "ac_collection", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PanelTopBar bar(QString::fromLatin1(c.category), nullptr);
        bar.setCloudDataAction([] {});
        bar.setDevice(dcDevice(QString::fromLatin1(c.id), QString::fromUtf8(c.name)));
        bar.setStatus({ .connection = ConnectionType::lte4g,
            .online = true,
            .alertPoints = 20,
            .intervalText = PanelTopBar::defaultIntervalText(1.0, true),
            .readingTime = QDateTime(QDate(2026, 12, 28), QTime(10, 40, 29)) });
        if (c.extra)
            bar.addControl(new QLabel(QString::fromUtf8(c.extra)), false);
        // The 800 px window less the page's margins.
        bar.resize(776, bar.sizeHint().height());
        bar.show();
        QCoreApplication::processEvents();
        bar.resize(776, bar.heightForWidth(776) > 0 ? bar.heightForWidth(776) : bar.sizeHint().height());
        QCoreApplication::processEvents();
        auto* name = bar.findChild<ElidedLabel*>(QStringLiteral("deviceName"));
        ASSERT_NE(name, nullptr);
        // Its lines hold the whole text (a line breaks at a space or between
        // two Chinese characters).
        const auto bare
            = [](QString t) { return t.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).toStdString(); };
        EXPECT_EQ(bare(name->text()), bare(name->fullText()));
        EXPECT_TRUE(name->toolTip().isEmpty()) << name->text().toStdString();
        EXPECT_GE(name->height(), name->sizeHint().height()) << "every line of it in the bar";
    }
    AppTranslations::setLocale(std::nullopt);
}

}
