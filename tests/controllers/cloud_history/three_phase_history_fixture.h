// The three-phase history tests' helpers: both families, the value positions,
// the columns and rows the service may send, the golden files, and the
// queries of both models against the stand-in.
#pragma once

#include "family_history_query_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "history_test_rows.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace three_phase_history_fixture
{

using historytest::Json;

inline const HistoryFamily& a8()
{
    return threePhaseHistoryFamily(false);
}
inline const HistoryFamily& a9()
{
    return threePhaseHistoryFamily(true);
}

// Value positions (HistoryRow::values): the plotted series, then the rest,
// which start at 9 on the A8 and at 13 on the A9.
enum { VA, VB, VC, IA, IB, IC, PA, PB, PC, IN, TA, TB, TC };
enum { PTOT, QA, QB, QC, QTOT, FREQ, PFA, PFB, PFC, EA, EB, EC, ETOT, RA, RB, RC, RTOT };
inline int further(bool isA9, int f)
{
    return (isA9 ? 13 : 9) + f;
}

// The A8's 28 columns in an order of their own, as the service may send them.
inline const std::vector<std::string> kA8Columns { "acac", "time", "acav", "acbv", "accv", "acbc", "accc",
    "acayggl", "acbyggl", "accyggl", "aczyggl", "acawggl", "acbwggl", "accwggl", "aczwggl", "acpl", "acaygdl",
    "acbygdl", "accygdl", "acygzdl", "acawgdl", "acbwgdl", "accwgdl", "acae", "acbe", "acce", "acwgzdl",
    "sign" };

inline Json columnsOf(const std::vector<std::string>& names, const std::vector<std::string>& dropped = {})
{
    Json out = Json::array();
    for (const std::string& n : names)
        if (std::find(dropped.begin(), dropped.end(), n) == dropped.end())
            out.push_back(n);
    return out;
}

inline std::vector<std::string> a9Columns()
{
    std::vector<std::string> c = kA8Columns;
    c.insert(c.end() - 1, { "acnc", "acwda", "acwdb", "acwdc" });
    return c;
}

// A row for these columns: raw cells by name (others 0), the time and sign.
inline Json rowOf(
    const Json& columns, const char* time, const std::map<std::string, Json>& cells, Json sign = nullptr)
{
    Json row = Json::array();
    for (const Json& c : columns) {
        const std::string name = c.get<std::string>();
        if (name == "time")
            row.push_back(time ? Json(time) : Json(nullptr));
        else if (name == "sign")
            row.push_back(sign);
        else if (const auto it = cells.find(name); it != cells.end())
            row.push_back(it->second);
        else
            row.push_back(0);
    }
    return row;
}

inline size_t positionOf(const Json& columns, const char* name)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name)
            return i;
    return columns.size();
}

inline QByteArray goldenFile(const QString& name)
{
    QFile f(qEnvironmentVariable("CORVANE_HISTORY_TEST_DATA") + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return "missing golden file " + name.toUtf8();
    return f.readAll();
}

template <class Controller>
class ThreePhaseQuery : public family_history_query_fixture::FamilyHistoryQueryTest<Controller>
{
};

class A8Query : public ThreePhaseQuery<ThreePhaseACCollectCloudDataController>
{
protected:
    const QString kId = QStringLiteral("A8A1000001");
    const std::string kPath = "/v2/accj-3ph/energy-by-time-range";
};

class A9Query : public ThreePhaseQuery<ThreePhaseACA9CloudDataController>
{
protected:
    const QString kId = QStringLiteral("A9A1000001");
    const std::string kPath = "/v2/accj-3ph-a9/energy-by-time-range";
};

} // namespace three_phase_history_fixture
