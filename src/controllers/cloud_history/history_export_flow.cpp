/*
 * Turns the controller's answers into plain result values, so that a view needs only the outcome,
 * file and toast. Both coroutines await one controller call and map an empty answer to Failed.
 */
#include "controllers/cloud_history/history_export_flow.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "translations/app_translations.h"

namespace HistoryExportFlow
{

QCoro::Task<HistoryExportResult> save(CloudHistoryController& controller)
{
    using Outcome = HistoryExportResult::Outcome;
    if (controller.dataList().empty())
        co_return HistoryExportResult { Outcome::NoData, {}, tr_("no_data_to_save") };
    // A family whose controller clears the toasts before its result shows
    // the failure itself.
    const bool shownByController = controller.family().dismissToastsBeforeResults;
    // The family's flag is read before this await, so nothing after it touches the controller.
    const auto file = co_await controller.saveToFile();
    if (!file)
        co_return HistoryExportResult { Outcome::Failed, {},
            shownByController ? QString() : tr_("save_failed") };
    co_return HistoryExportResult { Outcome::Saved, *file, {} };
}

QCoro::Task<HistoryExportResult> download(CloudHistoryController& controller)
{
    using Outcome = HistoryExportResult::Outcome;
    // Rows already held are not checked first, so this path never gives NoData.
    const auto file = co_await controller.downloadFile();
    if (!file)
        co_return HistoryExportResult { Outcome::Failed, {}, {} };
    co_return HistoryExportResult { Outcome::Saved, *file, {} };
}

HistoryStoredSummary summaryOf(const CloudHistoryController& controller)
{
    // With a term of "6", a text like "@count months" becomes "6 months".
    return { tr_("storage_term_months").replace(QStringLiteral("@count"), controller.storageTerm()),
        tr_("total_count") + controller.totalRecords(), tr_("time_range_colon") + controller.storedPeriod() };
}

}
