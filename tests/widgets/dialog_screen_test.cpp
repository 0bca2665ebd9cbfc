// Dialogs as a plain X server shows them: no window manager and no compositing
// manager (the program runs on a private Xvfb). The pixels are read back from
// the screen itself, as a user's eyes see them, never from a widget's own
// rendering.

#include "app/app.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "views/desktop/home/device_list_desktop_drawer.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_host.h"
#include "widgets/qr_code_prompt_dialogs.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace dialog_screen_test
{

namespace
{

using testsupport::waitUntil;
using namespace std::chrono_literals;

double channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c)
{
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The contrast ratio of two colours as legibility rules measure it (1 to 21).
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString hex(QRgb c)
{
    return QColor(c).name();
}

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

class DialogOnScreen : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "this program reads an X server's screen: run it through scripts/with-xvfb";
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        App::applyTheme(GetParam());
        // A page as the application shows one, with the device list drawer on
        // its left (the code-add dialog's origin) and room round every dialog.
        page.setObjectName(QStringLiteral("page"));
        page.setAttribute(Qt::WA_StyledBackground);
        auto* row = new QHBoxLayout(&page);
        row->setContentsMargins(0, 0, 0, 0);
        drawer = new DeviceListDesktopDrawer(PageServices::fromRegistry(), &page);
        drawer->setFixedWidth(260);
        row->addWidget(drawer);
        row->addStretch();
        page.setGeometry(40, 40, 1100, 760);
        DialogHost::setRoot(&page);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        ASSERT_TRUE(shows(page));
        before = screen();
    }
    void TearDown() override
    {
        DialogHost::setRoot(nullptr);
        App::applyTheme(false);
        Registry::resetInstance();
    }

    // Whether the screen shows what the widget drew at a few of its points
    // (the window system has put the last frame on the screen).
    bool shows(QWidget& w)
    {
        const QImage drawn = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = screen();
        const QPoint at = w.mapToGlobal(QPoint(0, 0));
        for (const QPoint p : { QPoint(5, 5), QPoint(w.width() - 6, w.height() - 6), QPoint(w.width() / 2, 5),
                 QPoint(w.width() - 6, w.height() / 2) })
            if (drawn.pixel(p) != shown.pixel(at + p))
                return false;
        return true;
    }
    // Waits (bounded) until the dialog and the page below it are on the screen.
    QImage shownWith(QDialog* dialog)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_TRUE(waitUntil([&] { return shows(*dialog) && shows(page); }, 5s));
        return screen();
    }

    // The dialog stands on the screen as an opaque panel with an edge of its
    // own, over the page dimmed round it.
    void expectPanel(const QImage& shot, QDialog* dialog)
    {
        const QRect r = dialog->geometry(); // no window manager: no frame round it
        ASSERT_TRUE(QRect(page.mapToGlobal(QPoint(0, 0)), page.size()).adjusted(8, 8, -8, -8).contains(r));
        const QRgb panel = shot.pixel(r.topLeft() + QPoint(4, 4));
        for (int y = 3; y <= 7; ++y)
            for (int x = 3; x <= 7; ++x)
                ASSERT_EQ(hex(shot.pixel(r.topLeft() + QPoint(x, y))), hex(panel)) << "a uniform panel";
        struct Side {
            const char* name;
            QPoint edge; // the dialog's outermost pixel
            QPoint step; // outwards
        };
        const Side sides[] = { { "left", QPoint(r.left(), r.center().y()), QPoint(-1, 0) },
            { "right", QPoint(r.right(), r.center().y()), QPoint(1, 0) },
            { "top", QPoint(r.center().x(), r.top()), QPoint(0, -1) },
            { "bottom", QPoint(r.center().x(), r.bottom()), QPoint(0, 1) } };
        for (const Side& s : sides) {
            const QPoint outside = s.edge + s.step * 6;
            const QRgb page = shot.pixel(outside), undimmed = before.pixel(outside);
            const QRgb edge = shot.pixel(s.edge), inside = shot.pixel(s.edge - s.step * 4);
            SCOPED_TRACE(std::string(s.name) + ": page " + hex(undimmed).toStdString() + " dimmed to "
                + hex(page).toStdString() + ", edge " + hex(edge).toStdString() + ", panel "
                + hex(inside).toStdString());
            EXPECT_LE(luminance(page), 0.6 * luminance(undimmed) + 0.0005) << "the page is dimmed";
            EXPECT_EQ(hex(inside), hex(panel));
            EXPECT_GE(contrast(panel, page), 1.4) << "the panel stands out from the dimmed page";
            EXPECT_GE(contrast(edge, panel), 1.5) << "the edge shows against the panel";
            EXPECT_GE(contrast(edge, page), 1.5) << "the edge shows against the dimmed page";
        }
    }

    // Pixels of the button that stand out from its fill: its label as shown.
    int labelPixels(const QImage& shot, QPushButton* button)
    {
        const QRect r(button->mapToGlobal(QPoint(0, 0)), button->size());
        QHash<QRgb, int> counts;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++counts[shot.pixel(x, y)];
        QRgb fill = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(fill))
                fill = it.key();
        int label = 0;
        for (int y = r.top() + 3; y <= r.bottom() - 3; ++y)
            for (int x = r.left() + 3; x <= r.right() - 3; ++x)
                label += contrast(shot.pixel(x, y), fill) >= 2.0 ? 1 : 0;
        return label;
    }

    // Once the dialog is gone, the page is shown as before, undimmed.
    void expectGone(QPointer<QDialog> dialog)
    {
        const QPoint outside = dialog->geometry().topLeft() - QPoint(6, 6);
        dialog->reject();
        EXPECT_TRUE(waitUntil([&] { return screen().pixel(outside) == before.pixel(outside); }, 5s))
            << "the backdrop went with the dialog";
    }

    QWidget page;
    DeviceListDesktopDrawer* drawer = nullptr;
    QImage before;
};

TEST_P(DialogOnScreen, AConfirmDialogIsAnOpaquePanelWithAnEdgeOverTheDimmedPage)
{
    ConfirmDialog::Options o;
    o.title = tr_("confirm_delete");
    o.message = tr_("confirm_delete_notice");
    o.confirmText = tr_("confirm");
    o.cancelText = tr_("cancel");
    o.destructive = true;
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(o, &page);
    dialog->open();
    const QImage shot = shownWith(dialog);
    expectPanel(shot, dialog);
    EXPECT_GE(labelPixels(shot, dialog->confirmButton()), 20);
    EXPECT_GE(labelPixels(shot, dialog->cancelButton()), 20);
    expectGone(dialog.data());
}

TEST_P(DialogOnScreen, TheCodeAddDialogShowsItsPanelAndItsConfirmLabel)
{
    QTest::mouseClick(drawer->codeAddButton(), Qt::LeftButton);
    QPointer<QDialog> dialog;
    ASSERT_TRUE(waitUntil([&] {
        dialog = page.findChild<QDialog*>(QStringLiteral("shareCodeInputDialog"));
        return dialog && dialog->isVisible();
    }));
    const QImage shot = shownWith(dialog);
    expectPanel(shot, dialog);
    EXPECT_GE(labelPixels(shot, dialog->findChild<QPushButton*>(QStringLiteral("confirm"))), 20)
        << "the Confirm label is visible on its button";
    expectGone(dialog);
}

TEST_P(DialogOnScreen, TheScanProgressRingStandsOnAnOpaquePanel)
{
    QrCodePromptDialogs prompts(&page);
    prompts.showProgress();
    QPointer<QDialog> dialog = prompts.progressDialog();
    ASSERT_TRUE(dialog);
    const QImage shot = shownWith(dialog);
    expectPanel(shot, dialog);
    const QPoint outside = dialog->geometry().topLeft() - QPoint(6, 6);
    prompts.closeProgress();
    EXPECT_TRUE(waitUntil([&] { return screen().pixel(outside) == before.pixel(outside); }, 5s));
}

INSTANTIATE_TEST_SUITE_P(Themes, DialogOnScreen, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}

}
