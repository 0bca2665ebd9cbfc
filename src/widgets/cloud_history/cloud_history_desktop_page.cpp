#include "widgets/cloud_history/cloud_history_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_delete_model.h"
#include "controllers/cloud_history/history_export_flow.h"
#include "controllers/language_controller.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_list_section.h"
#include "widgets/cloud_history/history_page_actions.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_history/history_quick_range_dialog.h"
#include "widgets/cloud_history/history_statistics_card.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_history/history_waveform_section.h"
#include "widgets/elided_label.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/sub_page_bar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace cloud_history_desktop_page
{
constexpr int kSideMargin = 16;
}

CloudHistoryDesktopPage::CloudHistoryDesktopPage(
    std::unique_ptr<CloudHistoryController> controller, QWidget* parent, const PageServices& services)
    : CloudHistoryPageBase(std::move(controller), parent)
{
    setObjectName(QStringLiteral("cloudHistoryDesktopPage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    // No right margin of the page's own: the rows' scroll bar stands in it.
    // The rows keep 16 at their sides and between them, 8 over the top bar
    // and under the last row.
    column->setContentsMargins(16, 8, 0, 8);
    column->setSpacing(16);
    auto* topRow = new QHBoxLayout();
    topRow->setContentsMargins(0, 0, cloud_history_desktop_page::kSideMargin, 0);
    topRow->addWidget(buildTopBar());
    column->addLayout(topRow);

    // Under the top bar the rows scroll as one, so that at a small window the
    // chart and the table keep their least height instead of being squeezed
    // under the cards above them.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("historyPageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rowsBox = new QWidget(scroll);
    rowsBox->setObjectName(QStringLiteral("historyPageRows"));
    // Only the height scrolls: sideways the rows keep to the window's width
    // and share it as before, never cut at its edge.
    rowsBox->setMinimumWidth(1);
    // The query card and the statistics stand on the rows with a light
    // shadow, painted there before them.
    m_rowsBox = rowsBox;
    rowsBox->installEventFilter(this);
    m_rows = new QVBoxLayout(rowsBox);
    m_rows->setContentsMargins(0, 0, cloud_history_desktop_page::kSideMargin, 0);
    // A shown scroll bar takes its width out of the rows' right margin, so
    // that the rows keep the width of the top bar above them.
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
        const int right = max > 0
            ? std::max(0, cloud_history_desktop_page::kSideMargin - bar->sizeHint().width())
            : cloud_history_desktop_page::kSideMargin;
        m_rows->setContentsMargins(0, 0, right, 0);
    });
    m_rows->setSpacing(16);

    auto* second = new QHBoxLayout();
    second->setSpacing(16);
    m_queryCard = new HistoryQueryCard(*m_controller,
        { .quick = [this] { showQuickDateTimeDialog(); },
            .download = [this] { downloadFile(); },
            .email = [this] { showSendEmailDialog(); } },
        services.language, this);
    m_queryCard->setFixedWidth(450);
    second->addWidget(m_queryCard, 0, Qt::AlignTop);
    m_statistics = new HistoryStatisticsCard(*m_controller, this);
    m_statistics->setMinimumWidth(0);
    second->addWidget(m_statistics, 1, Qt::AlignTop);
    m_rows->addLayout(second);

    auto* third = new QHBoxLayout();
    third->setSpacing(16);
    m_waveform = new HistoryWaveformSection(*m_controller, this);
    third->addWidget(m_waveform, 1);
    m_list = new HistoryListSection(
        *m_controller, { .openFolder = [this] { openLocalFile(); }, .save = [this] { saveToFile(); } }, this);
    third->addWidget(m_list, 1);
    m_rows->addLayout(third, 1);
    scroll->setWidget(rowsBox);
    // The page's own background shows through.
    rowsBox->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    followControllerAndStart();
}

QWidget* CloudHistoryDesktopPage::buildTopBar()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* bar = HistoryStyle::card(QStringLiteral("historyTopBar"), this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    m_back = HistoryStyle::actionButton(
        QString::fromUtf8("←"), tr_("return_to_panel"), [this] { closeSubPage(this); }, bar);
    m_back->setObjectName(QStringLiteral("historyBack"));
    row->addWidget(m_back, 0, Qt::AlignVCenter);

    QColor dim = ext.textColor;
    dim.setAlphaF(0.7f);
    auto* identity = new QVBoxLayout();
    identity->setSpacing(2);
    identity->addWidget(HistoryStyle::label(tr_("device_id_colon") + device().deviceId, 12, bar, false, dim));
    auto* name = HistoryStyle::label(device().deviceName, 18, bar, true);
    name->setObjectName(QStringLiteral("historyDeviceName"));
    identity->addWidget(name);
    row->addLayout(identity);

    auto* daily = new QVBoxLayout();
    daily->setSpacing(4);
    m_period = new ElidedLabel(bar);
    m_period->setStyleSheet(
        QStringLiteral("font-size: 12px; color: %1; background: transparent;").arg(cssColor(dim)));
    m_period->setObjectName(QStringLiteral("historyStoredPeriod"));
    daily->addWidget(m_period);
    m_dailyChart = new HistoryDailyChart(bar);
    m_dailyChart->setDateAxis(m_controller->family().dailyDateAxis);
    daily->addWidget(m_dailyChart);
    row->addLayout(daily, 1);

    auto* figures = new QVBoxLayout();
    figures->setSpacing(2);
    m_term = HistoryStyle::label(QString(), 12, bar, false, dim);
    m_term->setObjectName(QStringLiteral("historyStorageTerm"));
    m_term->setAlignment(Qt::AlignRight);
    figures->addWidget(m_term);
    m_total = HistoryStyle::label(QString(), 14, bar, true);
    m_total->setObjectName(QStringLiteral("historyTotal"));
    m_total->setAlignment(Qt::AlignRight);
    figures->addWidget(m_total);
    row->addLayout(figures);

    m_delete = HistoryStyle::actionButton(
        QString::fromUtf8("🗑"), tr_("clear_cloud_data"), [this] { showDeleteDialog(); }, bar);
    m_delete->setObjectName(QStringLiteral("historyDelete"));
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
    return bar;
}

void CloudHistoryDesktopPage::refreshDaily()
{
    CloudHistoryPageBase::refreshDaily();
    // No day to draw: neither the chart nor its header line.
    m_period->setVisible(!m_dailyChart->data().points.isEmpty());
}

bool CloudHistoryDesktopPage::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_rowsBox && e->type() == QEvent::Paint) {
        QPainter p(m_rowsBox);
        for (QWidget* card : { static_cast<QWidget*>(m_queryCard), static_cast<QWidget*>(m_statistics) })
            if (card && card->isVisible() && card->parentWidget() == m_rowsBox)
                HistoryStyle::paintLightShadow(p, QRectF(card->geometry()), 12);
    }
    return CloudHistoryPageBase::eventFilter(watched, e);
}

QCoro::Task<void> CloudHistoryDesktopPage::openLocalFile()
{
    co_await PanelExport::openDeviceFolder(device().deviceId);
}

void CloudHistoryDesktopPage::showSavedFile(const QString& path)
{
    auto* dialog = new SaveSuccessDialog(QFileInfo(path), device().deviceId, window());
    dialog->setOpenInAccent();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    emit fileSaved(path);
}
