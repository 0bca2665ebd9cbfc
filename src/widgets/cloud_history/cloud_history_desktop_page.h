#pragma once

#include "controllers/page_services.h"
#include "widgets/cloud_history/cloud_history_page_base.h"

#include <QCoro/QCoroTask>

#include <memory>

class QVBoxLayout;

// The desktop cloud-history page of one device, the template of every
// family's history page: the top bar (back to the panel, the device, the
// daily record chart, the storage figures, deletion), the query card beside
// the statistics, and the waveform beside the record table. The family comes
// with the controller.
class CloudHistoryDesktopPage : public CloudHistoryPageBase
{
    Q_OBJECT
public:
    CloudHistoryDesktopPage(std::unique_ptr<CloudHistoryController> controller, QWidget* parent = nullptr,
        const PageServices& services = {});
    // Opens the device's folder of saved files.
    QCoro::Task<void> openLocalFile();

protected:
    // The rows under the top bar (query card and statistics; waveform and
    // table), inside the page's scroll area, for a family that rearranges them.
    QVBoxLayout* rowsLayout() const { return m_rows; }
    void showSavedFile(const QString& path) override;
    void refreshDaily() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* buildTopBar();

    QVBoxLayout* m_rows = nullptr;
    QWidget* m_rowsBox = nullptr;
};
