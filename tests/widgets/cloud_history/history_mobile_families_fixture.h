// The phone's history pages of the other families' fixture: the end of their
// queries, the page test on the phone's screen, and a drop-down pick as a
// tap makes it.
#pragma once

#include "phone_history_page_fixture.h"

#include <QComboBox>
#include <QDateTime>

namespace history_mobile_families_fixture
{

inline const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class HistoryMobileFamiliesTest : public phone_history_page_fixture::PhoneHistoryPageTest
{
};

inline void pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace history_mobile_families_fixture
