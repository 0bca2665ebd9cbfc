#include "support/ui_look_check.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace look_check_test
{

// A name in a row with a button, a stretch between them: the check reports
// the name cut short only while the row leaves room idle beside it.
TEST(LookCheck, AnElidedLabelBesideIdleRoomIsReported)
{
    const QString name = QStringLiteral("A device name of some length");
    const struct {
        const char* what;
        int rowWidth;
        int labelCap; // the label's maximum width; 0: none
        bool reported;
    } cases[] = {
        { "capped narrower than its text in a wide row", 600, 60, true },
        { "squeezed by a row too narrow for it", 140, 0, false },
        { "whole in a wide row", 600, 0, false },
    };
    for (const auto& c : cases) {
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        auto* row = new QHBoxLayout(&window);
        auto* label = new ElidedLabel(&window);
        label->setObjectName(QStringLiteral("name"));
        label->setFullText(name);
        if (c.labelCap > 0)
            label->setMaximumWidth(c.labelCap);
        row->addWidget(label);
        row->addStretch(1);
        row->addWidget(new QPushButton(QStringLiteral("OK"), &window));
        window.resize(c.rowWidth, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        row->activate();
        EXPECT_EQ(label->text() != name, c.reported || c.rowWidth < 200) << c.what;
        QStringList elided;
        for (const QString& p : testsupport::LookCheck().problems(&window))
            if (p.contains(QStringLiteral("elided")))
                elided << p;
        EXPECT_EQ(elided.isEmpty(), !c.reported) << c.what << ": " << elided.join(' ').toStdString();
    }
}

}
