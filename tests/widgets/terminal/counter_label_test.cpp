// The counter label looks as a label does and asks the page for room only
// when its text's size changes.
#include "widgets/terminal/counter_label.h"

#include "support/app_look.h"
#include "support/event_count.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>

#include <functional>

#include <gtest/gtest.h>

namespace counter_label_test
{

// Counts the layout passes a widget's own layout makes.
struct LayoutPasses : testsupport::EventCount {
    explicit LayoutPasses(QWidget* watched)
        : EventCount(watched, QEvent::LayoutRequest)
    {
    }
};

// A row as the terminals have it: the counter, then room, in a window that
// styles the label by its name.
void putInRow(QWidget& window, QWidget* counter)
{
    window.setStyleSheet(
        QStringLiteral("#rx { padding: 4px 8px; border: 1px solid gray; font-size: 22px; }"));
    auto* row = new QHBoxLayout(&window);
    row->addWidget(counter);
    row->addStretch(1);
    window.resize(400, 80);
}

// A counter and a plain label, each styled by name in a row of its own
// window, both showing "100 B".
struct BesideALabel {
    QWidget counterWindow;
    QWidget labelWindow;
    CounterLabel* counter = new CounterLabel(&counterWindow);
    QLabel* plain = new QLabel(&labelWindow);

    BesideALabel()
    {
        counter->label()->setObjectName(QStringLiteral("rx"));
        plain->setObjectName(QStringLiteral("rx"));
        putInRow(counterWindow, counter);
        putInRow(labelWindow, plain);
        counter->setText(QStringLiteral("100 B"));
        plain->setText(QStringLiteral("100 B"));
        counterWindow.show();
        labelWindow.show();
        QCoreApplication::processEvents();
    }
};

TEST(CounterLabel, LooksAsALabelAndAsksForRoomOnlyWhenItsTextsSizeChanges)
{
    testsupport::AppLook look;
    BesideALabel beside;
    auto& [counterWindow, labelWindow, counter, plain] = beside;
    const LayoutPasses passes(&counterWindow);
    struct Step {
        const char* text;
        bool wider;
    };
    for (const Step& s : { Step { "101 B", false }, Step { "257 B", false }, Step { "1024 B", true },
             Step { "1025 B", false } }) {
        SCOPED_TRACE(s.text);
        const int layouts = passes.count;
        counter->setText(QString::fromLatin1(s.text));
        plain->setText(QString::fromLatin1(s.text));
        QCoreApplication::processEvents();
        // The window is laid out again only for a text that needs more room.
        if (s.wider)
            EXPECT_GT(passes.count, layouts);
        else
            EXPECT_EQ(passes.count, layouts);
        EXPECT_EQ(counter->text(), QString::fromLatin1(s.text));
        EXPECT_EQ(counter->geometry(), plain->geometry());
        EXPECT_TRUE(counterWindow.grab().toImage() == labelWindow.grab().toImage())
            << "it looks other than a label";
    }
}

// A count that keeps its digit count is not measured again, but a new look
// (a larger font from the style sheet, a margin) with such a count still
// takes the room a label takes.
TEST(CounterLabel, FollowsANewLookWhenItsCountKeepsItsDigits)
{
    testsupport::AppLook look;
    BesideALabel beside;
    auto& [counterWindow, labelWindow, counter, plain] = beside;
    struct Step {
        const char* text;
        std::function<void(QLabel*)> restyle;
    };
    const Step steps[] = {
        { "482 B", [](QLabel* l) { l->setStyleSheet(QStringLiteral("font-size: 40px; padding: 0 20px;")); } },
        { "517 B", [](QLabel* l) { l->setMargin(9); } },
        { "633 B", [](QLabel* l) { l->setIndent(30); } },
        { "914 B", nullptr },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        if (s.restyle) {
            s.restyle(counter->label());
            s.restyle(plain);
        }
        counter->setText(QString::fromLatin1(s.text));
        plain->setText(QString::fromLatin1(s.text));
        QCoreApplication::processEvents();
        EXPECT_EQ(counter->geometry(), plain->geometry());
        EXPECT_TRUE(counterWindow.grab().toImage() == labelWindow.grab().toImage())
            << "it looks other than a label";
    }
}

}
