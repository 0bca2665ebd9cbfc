// The history deletion's confirmation without its dialog: the control right,
// the 5 s countdown of one opening and its stop, and the deletion it starts.
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_delete_model.h"
#include "support/history_env.h"
#include "translations/app_translations.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace history_delete_model_test
{

using Kind = ToastUtil::Kind;
using testsupport::waitUntil;

namespace
{

const QString kDc = QStringLiteral("D4A1000001");

class HistoryDeleteModelTest : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    testsupport::HistoryEnv env;
};

}

TEST_F(HistoryDeleteModelTest, OnlyAControllableDeviceMayDelete)
{
    struct Case {
        bool shared, allowControl, may;
    };
    for (const Case c :
        { Case { false, false, true }, Case { true, true, true }, Case { true, false, false } }) {
        env.toasts.toasts.clear();
        DeviceModel device = env.device(kDc);
        device.isShared = c.shared;
        device.allowControl = c.allowControl;
        EXPECT_EQ(HistoryDeleteModel::mayDelete(device), c.may) << c.shared << c.allowControl;
        if (c.may)
            EXPECT_TRUE(env.toasts.toasts.empty());
        else
            EXPECT_EQ(env.toasts.toasts,
                (QList { qMakePair(Kind::Warning, tr_("device_share_permission_denied")) }));
    }
}

// Driven tick by tick: each press before the end says to wait and deletes
// nothing; the fifth tick goes from 1 straight to ready and stops the
// countdown; the press then accepts and the deletion reaches the service.
TEST_F(HistoryDeleteModelTest, ConfirmWorksOnlyOnceTheCountdownHasEnded)
{
    DCCollectCloudDataController controller(env.device(kDc));
    HistoryDeleteModel model(controller);
    QSignalSpy accepted(&model, &HistoryDeleteModel::accepted);
    EXPECT_TRUE(model.countdownTimer()->isActive());
    EXPECT_EQ(model.countdownTimer()->interval(), 1000);
    EXPECT_EQ(model.countdownText(), tr_("countdown_can_delete").replace("@count", "5"));
    for (int remaining = 5; remaining > 1; --remaining) {
        EXPECT_EQ(model.remainingSeconds(), remaining);
        env.toasts.toasts.clear();
        EXPECT_FALSE(model.confirm());
        EXPECT_EQ(env.toasts.toasts, (QList { qMakePair(Kind::Info, tr_("wait_countdown")) }));
        model.tick();
    }
    EXPECT_EQ(model.countdownText(), tr_("countdown_can_delete").replace("@count", "1"));
    EXPECT_FALSE(model.isReady());
    model.tick();
    EXPECT_TRUE(model.isReady());
    EXPECT_EQ(model.remainingSeconds(), 0);
    EXPECT_EQ(model.countdownText(), tr_("can_delete_now"));
    EXPECT_FALSE(model.countdownTimer()->isActive());
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_FALSE(env.fake.lastRequest("/history/delete"));

    EXPECT_TRUE(model.confirm());
    EXPECT_EQ(accepted.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return env.fake.lastRequest("/history/delete").has_value(); }));
    EXPECT_EQ(env.fake.lastRequest("/history/delete")->field("DeviceId"), kDc.toStdString());
}

// With a short second the timer runs the countdown by itself to ready, one
// change a second; an opening that is left stops its countdown where it stood.
TEST_F(HistoryDeleteModelTest, TheTimerRunsTheCountdownAndStopEndsIt)
{
    DCCollectCloudDataController controller(env.device(kDc));
    HistoryDeleteModel running(controller, nullptr, 10);
    QSignalSpy changed(&running, &HistoryDeleteModel::countdownChanged);
    ASSERT_TRUE(waitUntil([&] { return running.isReady(); }));
    EXPECT_EQ(changed.count(), 5);
    EXPECT_FALSE(running.countdownTimer()->isActive());

    HistoryDeleteModel left(controller, nullptr, 10);
    left.stop();
    EXPECT_FALSE(left.countdownTimer()->isActive());
    EXPECT_EQ(left.remainingSeconds(), 5);
}

}
