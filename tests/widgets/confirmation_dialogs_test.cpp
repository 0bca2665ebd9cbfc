// The confirmation dialogs share one look: the same margins and spacing, and
// the title in bold at one size, whichever dialog asks.
#include "widgets/confirm_dialog.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/zero_confirm_dialog.h"

#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

#include <memory>

namespace confirmation_dialogs_test
{

TEST(ConfirmationDialogs, EachDialogHasTheSameFrameAndTitle)
{
    ConfirmDialog::Options plain;
    plain.title = QStringLiteral("Confirm Delete");
    plain.message = QStringLiteral("Are you sure to delete this email?");
    plain.confirmText = QStringLiteral("Delete");
    plain.cancelText = QStringLiteral("Cancel");
    CommandConfirmSetup energyReset;
    energyReset.titleKey = QStringLiteral("reset_total_energy");
    energyReset.messageKey = QStringLiteral("reset_total_energy_warning");
    energyReset.confirmKey = QStringLiteral("confirm_reset");
    energyReset.command = 0x0A0B;
    const struct {
        const char* name;
        std::unique_ptr<QDialog> dialog;
    } cases[] = {
        { "question", std::make_unique<ConfirmDialog>(plain, nullptr) },
        { "energy reset", std::make_unique<CommandConfirmDialog>(QStringLiteral("A6A1000001"), energyReset) },
        { "zero",
            std::make_unique<ZeroConfirmDialog>(
                QStringLiteral("D9A1000001"), ZeroConfirmDialog::dcCommands()) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QLayout* column = c.dialog->layout();
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->contentsMargins(), QMargins(20, 16, 20, 16));
        EXPECT_EQ(column->spacing(), 12);
        EXPECT_EQ(c.dialog->minimumWidth(), 280);
        const auto* title = c.dialog->findChild<QLabel*>(QStringLiteral("title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(column->indexOf(const_cast<QLabel*>(title)), 0) << "the title comes first";
        EXPECT_EQ(title->font().pixelSize(), 16);
        EXPECT_TRUE(title->font().bold());
    }
}

} // namespace confirmation_dialogs_test
