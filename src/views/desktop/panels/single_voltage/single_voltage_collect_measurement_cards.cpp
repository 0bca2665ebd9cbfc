/*
 * Shows the voltage and the device's outage settings side by side. The constructor builds both
 * cards, attach() stores the panel core for the refresh button, and refresh() rewrites the texts
 * from the core it is given. The button only sends a request for the outage values; the two outage
 * lines change when refresh() next runs. The line accessors return the text of the labels, so they
 * report what is displayed.
 */
#include "views/desktop/panels/single_voltage/single_voltage_collect_measurement_cards.h"

#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/measurement_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

SingleVoltageCollectMeasurementCards::SingleVoltageCollectMeasurementCards(
    const QString& modelCode, QWidget* parent)
    : PanelCardsView(parent)
{
    setObjectName(QStringLiteral("singleVoltageMeasurementCards"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    // This stretch and its counterpart after the outage card share the spare width equally, which
    // centres the pair.
    row->addStretch(1);
    m_voltage = new MeasurementCard(tr_(SingleVoltageCollect::voltageTitleKey(modelCode)),
        { MeasurementCardItem { QStringLiteral("V"), true } }, this);
    m_voltage->setObjectName(QStringLiteral("card_voltage"));
    m_voltage->setMinimumWidth(240);
    m_voltage->centreLines();
    row->addWidget(m_voltage);

    auto* outage = new QFrame(this);
    outage->setObjectName(QStringLiteral("outageCard"));
    outage->setMinimumWidth(240);
    outage->setStyleSheet(QStringLiteral("#outageCard { background: %1; border-radius: 10px; }")
                              .arg(cssColor(ext.cardBackgroundColor)));
    auto* column = new QVBoxLayout(outage);
    column->setContentsMargins(12, 8, 12, 8);
    auto* header = new QHBoxLayout();
    m_refresh = new QPushButton(QStringLiteral("⟳"), outage);
    m_refresh->setObjectName(QStringLiteral("refreshOutageParams"));
    m_refresh->setToolTip(tr_("refresh_outage_params"));
    m_refresh->setFlat(true);
    m_refresh->setFixedSize(32, 32);
    m_refresh->setStyleSheet(QStringLiteral("font-size: 18px; padding: 0px;"));
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        // Before attach(), or once the core has been destroyed, the QPointer is null and a click
        // does nothing.
        if (m_core)
            SingleVoltageCollect::requestOutageParams(*m_core);
    });
    header->addWidget(m_refresh);
    auto* title = new QLabel(tr_("refresh_outage_params"), outage);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    header->addWidget(title, 1);
    column->addLayout(header);
    m_switchLine = new QLabel(outage);
    m_switchLine->setObjectName(QStringLiteral("outageSwitchLine"));
    m_voltageLine = new QLabel(outage);
    m_voltageLine->setObjectName(QStringLiteral("outageVoltageLine"));
    column->addWidget(m_switchLine);
    column->addWidget(m_voltageLine);
    column->addStretch(1);
    row->addWidget(outage);
    row->addStretch(1);
}

void SingleVoltageCollectMeasurementCards::attach(MeasuringPanelBase& core)
{
    // refresh() receives a const core, so the mutable one that the button passes on is kept here.
    // The QPointer does not own it.
    m_core = &core;
}

void SingleVoltageCollectMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    const MeasurementPtr reading = core.currentReading();
    // Stays empty when there is no reading and also when the voltage is not finite. A NaN is
    // therefore treated like a missing reading in both the limit check and the card text.
    std::optional<double> value;
    if (reading) {
        const double v = SingleVoltageCollect::volts(*reading);
        if (std::isfinite(v))
            value = v;
    }
    // Without a device no limit setting is passed on. The limits are evaluated even when value is
    // empty, because the card shows them beside the placeholder.
    const SingleVoltageCollect::VoltageLimits l = SingleVoltageCollect::evaluateLimits(
        core.device() ? core.device()->exceedLimitV2 : std::nullopt, value);
    const QString unit = QStringLiteral("V");
    m_voltage->setText(0,
        PanelCardModel::text(value, PanelLimitState { l.upper, l.lower, l.over, l.under },
            PanelCardModel::fixedUnit(unit), unit));

    // The outage state is read from the core separately from the measurement, so these lines are
    // updated even when there is no reading.
    const SingleVoltageCollect::OutageState outage = SingleVoltageCollect::outageState(core);
    m_switchLine->setText(SingleVoltageCollect::outageSwitchText(outage));
    m_voltageLine->setText(SingleVoltageCollect::outageVoltageText(outage));
}

QString SingleVoltageCollectMeasurementCards::outageSwitchLine() const
{
    return m_switchLine->text();
}

QString SingleVoltageCollectMeasurementCards::outageVoltageLine() const
{
    return m_voltageLine->text();
}
