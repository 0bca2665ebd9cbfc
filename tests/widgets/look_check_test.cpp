#include "support/ui_look_check.h"
#include "widgets/chart/chart_doughnut.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <functional>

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

namespace
{

// A widget that paints one line of text on a fill of its own, as custom
// cards, bubbles and charts do.
class PaintedText : public QWidget
{
public:
    PaintedText(QColor fill, QColor text, int px, bool bold, QWidget* parent)
        : QWidget(parent)
        , m_fill(fill)
        , m_text(text)
    {
        QFont f = font();
        f.setPixelSize(px);
        f.setBold(bold);
        setFont(f);
        setFixedSize(220, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_fill);
        p.setPen(m_text);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Painted text"));
    }

private:
    QColor m_fill, m_text;
};

QStringList contrastOf(const std::function<void(QWidget&)>& build,
    const testsupport::LookCheck& check = testsupport::LookCheck())
{
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    new QVBoxLayout(&window);
    build(window);
    window.resize(300, 240);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList found;
    for (const QString& p : check.problems(&window))
        if (p.contains(QStringLiteral(" reads ")))
            found << p;
    return found;
}

}

// What the window paints is measured, whoever paints it: a painted text on
// its own fill, an item view's cell, a field's hint; large text needs 3 : 1;
// what a later layer covers and what a disabled control shows are left out.
TEST(LookCheck, EveryPaintedTextIsMeasuredAgainstWhatIsPaintedUnderIt)
{
    const QColor amber = QColor::fromRgba(0xFFFFA000);
    const struct {
        const char* what;
        std::function<void(QWidget&)> build;
        bool reported;
    } cases[] = {
        { "white painted on amber (2.04)",
            [&](QWidget& w) { w.layout()->addWidget(new PaintedText(amber, Qt::white, 11, false, &w)); },
            true },
        { "black painted on amber",
            [&](QWidget& w) { w.layout()->addWidget(new PaintedText(amber, Qt::black, 11, false, &w)); },
            false },
        { "3.2 : 1 at 16 px medium",
            [](QWidget& w) {
                w.layout()->addWidget(new PaintedText(QColor(0x0982E6), QColor(0x333333), 16, false, &w));
            },
            true },
        { "3.2 : 1 at 19 px bold (large text)",
            [](QWidget& w) {
                w.layout()->addWidget(new PaintedText(QColor(0x0982E6), QColor(0x333333), 19, true, &w));
            },
            false },
        { "a table cell in grey 9E9E9E on white",
            [](QWidget& w) {
                auto* model = new QStandardItemModel(1, 1, &w);
                auto* item = new QStandardItem(QStringLiteral("12.5 V"));
                item->setForeground(QColor(0x9E9E9E));
                model->setItem(0, 0, item);
                auto* view = new QTableView(&w);
                view->setModel(model);
                w.layout()->addWidget(view);
            },
            true },
        { "a field's hint at half the accent on grey",
            [](QWidget& w) {
                auto* field = new QLineEdit(&w);
                field->setPlaceholderText(QStringLiteral("Please enter phone number"));
                QPalette pal = field->palette();
                pal.setColor(QPalette::Base, QColor(0xF1F1F1));
                pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(0x80329EF4));
                field->setPalette(pal);
                w.layout()->addWidget(field);
            },
            true },
        { "white on amber under a dimming layer",
            [&](QWidget& w) {
                w.layout()->addWidget(new PaintedText(amber, Qt::white, 11, false, &w));
                auto* dim = new QWidget(&w);
                dim->setAutoFillBackground(true);
                QPalette pal = dim->palette();
                pal.setColor(QPalette::Window, QColor(0, 0, 0, 128));
                dim->setPalette(pal);
                dim->setGeometry(0, 0, 300, 240);
            },
            false },
        { "white on amber on a disabled control",
            [&](QWidget& w) {
                auto* painted = new PaintedText(amber, Qt::white, 11, false, &w);
                painted->setEnabled(false);
                w.layout()->addWidget(painted);
            },
            false },
    };
    for (const auto& c : cases) {
        const QStringList found = contrastOf(c.build);
        EXPECT_EQ(found.isEmpty(), !c.reported) << c.what << ": " << found.join(' ').toStdString();
    }
}

// A pair kept on a gradient is kept on every colour between its two ends,
// give or take the blend's rounding, and nowhere else: an orange on the
// phone's light first row at either end, half-way and one off the blend,
// but not on a blue off the gradient, nor in a widget the pair does not name.
TEST(LookCheck, APairKeptOnAGradientIsKeptOnEveryColourBetweenItsEnds)
{
    const QColor orange = QColor::fromRgba(0xFFF57C00);
    testsupport::LookCheck check;
    check.kept = { { .foreground = orange,
        .background = QColor(0x078DFA),
        .only = { QStringLiteral("keptLine") },
        .backgroundTo = QColor(0x0057BB) } };
    const struct {
        const char* what;
        QRgb fill;
        const char* name;
        bool reported;
    } cases[] = {
        { "the first end", 0x078DFA, "keptLine", false },
        { "half-way, as the blend rounds it", 0x0472DB, "keptLine", false },
        { "one off the blend in every channel", 0x0573DC, "keptLine", false },
        { "the last end", 0x0057BB, "keptLine", false },
        { "a blue off the gradient", 0x368EE2, "keptLine", true },
        { "past the last end", 0x0050B0, "keptLine", true },
        { "the gradient in a widget the pair does not name", 0x0472DB, "otherLine", true },
    };
    for (const auto& c : cases) {
        const QStringList found = contrastOf(
            [&](QWidget& w) {
                auto* text = new PaintedText(QColor(c.fill), orange, 11, false, &w);
                text->setObjectName(QString::fromLatin1(c.name));
                w.layout()->addWidget(text);
            },
            check);
        EXPECT_EQ(found.isEmpty(), !c.reported) << c.what << ": " << found.join(' ').toStdString();
    }
}

// A text an item view cuts in its cell is reported, in a table's cell, a
// table's header and a list's row alike, whether the view shortens it to an
// ellipsis or lets the cell clip it; a text the cell holds whole is not, nor
// an ellipsis in a view that says it shortens its cells on purpose.
TEST(LookCheck, ATextCutInATableCellOrAListRowIsReported)
{
    const QString longText = QStringLiteral("ops@example-monitoring.com");
    const struct {
        const char* what;
        bool list;
        int columnWidth;
        Qt::TextElideMode elide;
        bool longHeader;
        bool reported;
        bool onPurpose = false; // the view says it shortens its cells
    } cases[] = {
        { "a cell that holds its text", false, 260, Qt::ElideRight, false, false },
        { "a cell that shortens its text to an ellipsis", false, 70, Qt::ElideRight, false, true },
        { "a cell that clips its text", false, 70, Qt::ElideNone, false, true },
        { "a cell of a view that shortens its cells on purpose", false, 70, Qt::ElideRight, false, false,
            true },
        { "a header section that shortens its title", false, 260, Qt::ElideRight, true, true },
        { "a list row that holds its text", true, 0, Qt::ElideRight, false, false },
        { "a list row that shortens its text", true, 0, Qt::ElideMiddle, false, true },
    };
    for (const auto& c : cases) {
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        auto* layout = new QVBoxLayout(&window);
        auto* model = new QStandardItemModel(1, 1, &window);
        model->setItem(0, 0, new QStandardItem(c.list && c.reported ? longText + longText : longText));
        model->setHorizontalHeaderLabels(
            { c.longHeader ? QStringLiteral("The addresses the notices of this device are sent to")
                           : QStringLiteral("To") });
        QAbstractItemView* view = nullptr;
        if (c.list) {
            // Rows as wide as the list, as the pages' lists lay them out.
            auto* list = new QListView(&window);
            list->setGridSize(QSize(280, 24));
            view = list;
        } else {
            auto* table = new QTableView(&window);
            table->setWordWrap(false);
            table->horizontalHeader()->setStretchLastSection(false);
            table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
            table->setColumnWidth(0, c.columnWidth);
            view = table;
        }
        view->setObjectName(QStringLiteral("targets"));
        view->setProperty("elidesCells", c.onPurpose);
        view->setTextElideMode(c.elide);
        view->setModel(model);
        if (auto* table = qobject_cast<QTableView*>(view))
            table->setColumnWidth(0, c.columnWidth);
        layout->addWidget(view);
        window.resize(320, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QStringList cut;
        for (const QString& p : testsupport::LookCheck().problems(&window))
            if (p.contains(QStringLiteral("cut in its cell")))
                cut << p;
        EXPECT_EQ(cut.isEmpty(), !c.reported) << c.what << ": " << cut.join(' ').toStdString();
    }
}

// A doughnut's slice stands out from its card by its fill or by its edge.
TEST(LookCheck, ADoughnutSliceNeedsThreeToOneByItsFillOrItsEdge)
{
    const QColor card(0x333333), faint(0x161B20), edge(0xADADAD);
    for (const bool edged : { false, true }) {
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, card);
        window.setPalette(pal);
        auto* view = new ChartDoughnut(&window);
        view->setSlices({ { QStringLiteral("remaining"), 20, faint, edged ? edge : faint, 2 } }, 0.7);
        ASSERT_TRUE(view->isDrawn()) << ChartModuleLoader::lastError().toStdString();
        view->setFixedSize(120, 120);
        window.resize(160, 160);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QStringList found;
        for (const QString& p : testsupport::LookCheck().problems(&window))
            if (p.contains(QStringLiteral("slice")))
                found << p;
        EXPECT_EQ(found.isEmpty(), edged) << "edged " << edged << ": " << found.join(' ').toStdString();
    }
}

}
