#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace elided_label_test
{

// In a row too narrow for both, the name ends in "…" (whole in its tooltip)
// and the button beside it keeps its width; however narrow, the name keeps
// its first characters; widened again, it is whole.
TEST(ElidedLabel, GivesWayToItsNeighbourAndComesBackWhole)
{
    const QString name = QStringLiteral("A device name far too long for the row it sits in");
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* label = new ElidedLabel(&row);
    label->setFullText(name);
    auto* link = new QPushButton(QStringLiteral("MAC IP"), &row);
    layout->addWidget(label, 1);
    layout->addWidget(link);
    row.resize(link->sizeHint().width() + 120, 40);
    row.show();
    layout->activate();

    EXPECT_GE(link->width(), link->sizeHint().width());
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), name);
    EXPECT_EQ(label->fullText(), name);

    // Squeezed harder, the name keeps its first characters.
    row.resize(link->sizeHint().width() + 20, 40);
    layout->activate();
    EXPECT_TRUE(label->text().startsWith(name.left(1))) << label->text().toStdString();

    row.resize(label->sizeHint().width() + link->sizeHint().width() + 60, 40);
    layout->activate();
    EXPECT_EQ(label->text(), name);
    EXPECT_TRUE(label->toolTip().isEmpty());
}

} // namespace elided_label_test
