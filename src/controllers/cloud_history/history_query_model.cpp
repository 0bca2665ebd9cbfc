/*
 * Passes the range, the options and the busy state of a history query between a view and the
 * CloudHistoryController. Setters hand their value on and emit nothing themselves: a view hears of
 * a change when the controller signals it and the constructor's connections relay that as one of
 * three coarser signals. Readers ask the controller at each call, so no copy here can go stale.
 */
#include "controllers/cloud_history/history_query_model.h"

#include "controllers/cloud_history/cloud_history_controller.h"

const QString HistoryQueryModel::kFieldPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

HistoryQueryModel::HistoryQueryModel(CloudHistoryController& controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
{
    // Either end re-announces both texts and the validity, because isRangeValid depends on the two
    // together.
    connect(&m_controller, &CloudHistoryController::startTimeChanged, this, &HistoryQueryModel::rangeChanged);
    connect(&m_controller, &CloudHistoryController::endTimeChanged, this, &HistoryQueryModel::rangeChanged);
    connect(
        &m_controller, &CloudHistoryController::onlyMarkedChanged, this, &HistoryQueryModel::optionsChanged);
    connect(&m_controller, &CloudHistoryController::energyByTimeChanged, this,
        &HistoryQueryModel::optionsChanged);
    connect(
        &m_controller, &CloudHistoryController::queryOptionChanged, this, &HistoryQueryModel::optionsChanged);
    connect(&m_controller, &CloudHistoryController::queryingChanged, this, &HistoryQueryModel::busyChanged);
}

QDateTime HistoryQueryModel::startTime() const
{
    return m_controller.startTime();
}

QDateTime HistoryQueryModel::endTime() const
{
    return m_controller.endTime();
}

QString HistoryQueryModel::startText() const
{
    return startTime().toString(kFieldPattern);
}

QString HistoryQueryModel::endText() const
{
    return endTime().toString(kFieldPattern);
}

void HistoryQueryModel::pickStart(const QDateTime& t)
{
    m_controller.setStartTime(t);
}

void HistoryQueryModel::pickEnd(const QDateTime& t)
{
    m_controller.setEndTime(t);
}

bool HistoryQueryModel::isRangeValid() const
{
    // Equal ends give a span of 0 and so no range, while 11:00:00 to 12:00:00 gives 3,600,000 and
    // passes. An invalid time on either side also gives 0, hence false.
    return startTime().msecsTo(endTime()) > 0;
}

bool HistoryQueryModel::onlyMarked() const
{
    return m_controller.onlyMarked();
}

void HistoryQueryModel::setOnlyMarked(bool on)
{
    m_controller.setOnlyMarked(on);
}

bool HistoryQueryModel::hasEnergyOption() const
{
    return m_controller.family().energyQuery.has_value();
}

bool HistoryQueryModel::energyByTime() const
{
    return m_controller.energyByTime();
}

void HistoryQueryModel::setEnergyByTime(bool on)
{
    // Stored before the tab is switched, so whatever the switch sets off already finds the new
    // option.
    m_controller.setEnergyByTime(on);
    // Ticking the box shows the (first, active) energy tab at once, from the
    // reactive one too; unticking leaves the tab.
    const HistoryFamily& family = m_controller.family();
    if (on && family.energyBoxSelectsTab && m_controller.selectedChannel() != family.energyTabIndex())
        m_controller.switchChannel(family.energyTabIndex());
}

const HistoryQueryOption* HistoryQueryModel::queryOptionRow() const
{
    const auto& option = m_controller.family().queryOption;
    // Points into the controller's family rather than at a copy, so the pointer must not be kept
    // longer than that family.
    return option ? &*option : nullptr;
}

int HistoryQueryModel::queryOption() const
{
    return m_controller.queryOption();
}

void HistoryQueryModel::setQueryOption(int option)
{
    m_controller.setQueryOption(option);
}

bool HistoryQueryModel::isBusy() const
{
    return m_controller.isQuerying();
}

ApiService::Params HistoryQueryModel::queryParams() const
{
    return m_controller.periodQueryParams(startTime(), endTime(), onlyMarked());
}

void HistoryQueryModel::query()
{
    m_controller.getCloudData();
}
