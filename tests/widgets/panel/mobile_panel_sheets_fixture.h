// The phone's panel sheets' fixture: the phone's screen in either theme, a
// share sheet that records what it was handed, a DC reading, and a device
// folder of CSV files in a documents folder of its own.
#pragma once

#include "models/dc_measurements.h"
#include "platform/phone_services.h"
#include "platform/registry.h"
#include "services/file_service.h"
#include "support/csv_folder.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace mobile_panel_sheets_fixture
{

using Outcome = PhoneServices::ShareSheet::Outcome;

inline const QDateTime kT0(QDate(2026, 5, 1), QTime(8, 0));

inline void applyTestTheme(bool dark)
{
    AppTheme::setCurrentDark(dark);
    qApp->setPalette(AppTheme::current().palette());
    qApp->setStyleSheet(AppTheme::current().styleSheet());
}

// Where CORVANE_MOBILE_GRABS names a folder, the screen is saved there.
inline void grab(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_MOBILE_GRABS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + name + (AppTheme::currentIsDark() ? "_dark" : "_light") + ".png");
}

// The phone's screen.
struct Screen : QWidget {
    Screen()
    {
        setAttribute(Qt::WA_StyledBackground);
        resize(375, 812);
        show();
        QApplication::processEvents();
    }
};

// What the share sheet was handed, and what it answers.
struct ShareProbe {
    QList<PhoneServices::ShareSheet::Request> requests;
    Result<PhoneServices::ShareSheet::Answer> answer
        = Result<PhoneServices::ShareSheet::Answer>::success({ Outcome::Shared, QStringLiteral("x") });
    ShareProbe()
    {
        PhoneServices::ShareSheet::setBackend([this](const PhoneServices::ShareSheet::Request& r) {
            requests << r;
            return answer;
        });
    }
    ~ShareProbe() { PhoneServices::ShareSheet::setBackend({}); }
    void answers(Outcome o) { answer = Result<PhoneServices::ShareSheet::Answer>::success({ o, QString() }); }
    void fails(const QString& why) { answer = Result<PhoneServices::ShareSheet::Answer>::failure(why); }
};

// The spy has recorded n signals, within a bound (a signal may come at once,
// before the spy is asked to wait).
inline bool reached(QSignalSpy& spy, int n)
{
    return QTest::qWaitFor([&] { return spy.count() >= n; }, 5000);
}

// A DC reading; its currents without digit separators, of which pmccabe
// reads an odd number on a line as a character literal left open.
inline MeasurementPtr reading(int second, qint64 microvolts)
{
    return std::make_shared<DCVoltageCurrentMeasurement>(QStringLiteral("D4A0000001"), kT0.addSecs(second),
        DCVoltageCurrentFields { microvolts, 2500000, 3000000000 });
}

class MobilePanelSheets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        applyTestTheme(false);
        ASSERT_TRUE(docs.isValid());
    }
    void TearDown() override
    {
        applyTestTheme(false);
        Registry::resetInstance();
    }

    const QString kDevice = QStringLiteral("D4A0000001");
    QTemporaryDir docs;
    FileService files { docs.path() };
    testsupport::CsvFolder folder { kDevice, files };
    testsupport::ToastRecorder toasts;
};

} // namespace mobile_panel_sheets_fixture
