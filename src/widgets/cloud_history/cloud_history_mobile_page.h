#pragma once

#include "controllers/page_services.h"
#include "widgets/cloud_history/cloud_history_page_base.h"

#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>

class HistoryChannelTabs;
class HistoryChartStack;
class HistoryMobileStatistics;
class MobileFileSheet;
class MobileSaveDialog;
class QAbstractButton;
class QButtonGroup;
class QDialog;
class QLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;

// The phone's cloud-history page of one device, the template of every
// family's phone history page: one vertical scroll of four rows (the top bar,
// daily record chart and device information on the page gradient; the query
// card; the statistics; the display controls over the chart or the record
// list, in a row as high as the family says), and a full-screen mode that
// shows only a 60 px bar of the same controls over the chosen view. The
// family comes with the controller.
class CloudHistoryMobilePage : public CloudHistoryPageBase
{
    Q_OBJECT
public:
    CloudHistoryMobilePage(std::unique_ptr<CloudHistoryController> controller, QWidget* parent = nullptr,
        const PageServices& services = {});

    QScrollArea* pageScroll() const { return m_scroll; }
    QWidget* fourthRow() const { return m_fourthRow; }
    // The chart or the list, wherever it stands now.
    QStackedWidget* viewArea() const { return m_view; }
    // The chart stack of a family that stacks its charts (none otherwise:
    // the waveform section shows instead).
    HistoryChartStack* chartStack() const { return m_stack; }
    // The tabs over the statistics that choose their channel, where the
    // chart stacks its quantities and the family shows the template's card.
    HistoryChannelTabs* channelTabs() const { return m_channelTabs; }
    QWidget* fullscreenBar() const { return m_fullBar; }
    QLabel* deviceIdLabel() const { return m_id; }
    QLabel* deviceNameLabel() const { return m_name; }
    // The family's own statistics card in the third row (none: the shared card).
    HistoryMobileStatistics* ownStatistics() const { return m_ownStatistics; }
    // The dialog of the last save, while it is open.
    MobileSaveDialog* saveDialog() const;
    // A control of the normal bar or of the full-screen bar, by its tooltip
    // key ("file_list", "save_to_file", "quick_to_top", "fullscreen",
    // "exit_fullscreen") or a toggle segment ("waveform_chart",
    // "measurement_list_short").
    QAbstractButton* control(const QString& key, bool fullscreenBar = false) const;

    // The display state: 0 the chart, 1 the list; both bars show it.
    int displayModeIndex() const { return m_mode; }
    bool showWaveform() const { return m_mode == 0; }
    bool isFullscreen() const { return m_fullscreen; }

    // The page's operations, as its controls run them.
    void setDisplayMode(int index);
    void showFullscreen();
    void exitFullscreen();
    // The chart starts afresh (zoom and pan undone); the list scrolls to its
    // newest row over 300 ms; nothing without rows. The page stays put.
    void scrollToTop();
    MobileFileSheet* showFileList();

protected:
    // What the chart segment shows now (the waveform section; a family may
    // show a chart of its own there, added to viewArea()).
    virtual QWidget* chartView() const;
    // Shows the view of the chosen segment again, after chartView() changed.
    void showChosenView();
    // The third row: the family's own statistics view instead of the card.
    void replaceStatistics(QWidget* view);

    // Shows the save dialog (saveDialog()) of a written file.
    void showSavedFile(const QString& path) override;
    // Paints the third row's light shadow on the rows under it.
    bool eventFilter(QObject* watched, QEvent* e) override;

signals:
    // The chart was started afresh by scrollToTop.
    void chartRenewed();

private:
    // The scrolled column the four rows stand in (m_scroll, m_rows).
    QVBoxLayout* buildScrolledColumn();
    // The chart and the list in the one view area (m_view).
    void buildViewArea();
    // The second and third rows: the query card, the statistics under it.
    QLayout* buildCards(const PageServices& services);
    QWidget* buildFirstRow();
    QWidget* buildTopBar(QWidget* parent);
    QWidget* buildDeviceInfo(QWidget* parent);
    QWidget* buildFourthRow();
    QWidget* buildControls(bool fullscreen, QWidget* parent);
    // The chart/list toggle of one bar (m_toggles), its segments in controls.
    QWidget* buildDisplayToggle(bool fullscreen, QWidget* bar, QList<QAbstractButton*>& controls);
    QWidget* buildFullscreenBody();
    void placeView();
    void syncToggles();
    QStackedLayout* m_modes = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_fullBody = nullptr;
    QWidget* m_fullBar = nullptr;
    QVBoxLayout* m_fullHost = nullptr;
    QWidget* m_fourthRow = nullptr;
    QVBoxLayout* m_rowHost = nullptr;
    QStackedWidget* m_view = nullptr;
    HistoryChartStack* m_stack = nullptr;
    HistoryChannelTabs* m_channelTabs = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_name = nullptr;
    QButtonGroup* m_toggles[2] = { nullptr, nullptr }; // the normal bar's, the full-screen bar's
    QList<QAbstractButton*> m_controls[2];
    MobileFileSheet* m_files = nullptr;
    HistoryMobileStatistics* m_ownStatistics = nullptr;
    QWidget* m_rows = nullptr; // the scrolled column of the four rows
    QWidget* m_thirdRow = nullptr; // the statistics card, or the family's own view
    QPointer<QDialog> m_saveDialog;
    int m_mode = 0;
    bool m_fullscreen = false;
};
