// The phone's history pages' fixture: a DC and a single-voltage device, the
// end of their queries, and the page test on the phone's screen.
#pragma once

#include "phone_history_page_fixture.h"

#include <QDateTime>
#include <QString>

namespace cloud_history_mobile_page_fixture
{

inline const QString kDc = QStringLiteral("D4A1000001");
inline const QString kSv = QStringLiteral("D3A1000001");
inline const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class CloudHistoryMobilePageTest : public phone_history_page_fixture::PhoneHistoryPageTest
{
};

} // namespace cloud_history_mobile_page_fixture
