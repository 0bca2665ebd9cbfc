#pragma once

// The phone's drawers over a plain 375 × 812 host, against the service
// stand-in's seeded account (the desktop home's fixture).
#include "views/desktop/home/home_env.h"

#include "platform/screen_util.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace mobilehometest
{

// A tap on a control, as the phone gives it.
inline void tap(QAbstractButton* b)
{
    ASSERT_TRUE(b);
    b->click();
}

class MobileHomeEnv : public hometest::HomeEnv
{
protected:
    void SetUp() override
    {
        HomeEnv::SetUp();
        if (HasFatalFailure())
            return;
        ScreenUtil::setScreenSize(QSize(375, 812));
        host.resize(375, 812);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    std::optional<std::string> lastField(const std::string& path, const std::string& field)
    {
        auto r = fake.lastRequest(path);
        return r ? r->field(field) : std::nullopt;
    }

    QWidget host;
};

}
