#pragma once

#include <QFileInfo>
#include <QString>

#include <QCoro/QCoroTask>

class CloudHistoryController;

// A history page's save and download without a widget. The outcome is a
// value; a view turns it into its toast or its dialog:
//
//   outcome  when                                     the view shows
//   NoData   the last query has no row to save        info `toast` ("no_data_to_save")
//   Failed   nothing was written (or a download's     error `toast` ("save_failed"), or
//            re-query did not succeed)                nothing where the controller has
//                                                     shown its failure already
//   Saved    the file is in the device's folder       where it went (`file`)
struct HistoryExportResult {
    enum class Outcome { NoData, Failed, Saved };
    Outcome outcome = Outcome::Failed;
    QFileInfo file; // Saved
    QString toast; // NoData and Failed; empty: none to show
};

// The stored data's figures of a history page's first row.
struct HistoryStoredSummary {
    QString storageTerm; // "storage_term_months" with its @count
    QString total; // "total_count" and the total records
    QString period; // "time_range_colon" and the stored period

    bool operator==(const HistoryStoredSummary&) const = default;
};

namespace HistoryExportFlow
{

// The rows of the last query into the device's CSV folder. Only the write is
// awaited: the page may close meanwhile (the result then goes unseen).
QCoro::Task<HistoryExportResult> save(CloudHistoryController& controller);
// The range on the query card queried again, then saved only when that
// query succeeded; the controller shows its own failures.
QCoro::Task<HistoryExportResult> download(CloudHistoryController& controller);
HistoryStoredSummary summaryOf(const CloudHistoryController& controller);

}
