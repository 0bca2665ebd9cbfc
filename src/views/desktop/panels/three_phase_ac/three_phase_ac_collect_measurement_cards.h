#pragma once

#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "widgets/panel/panel_cards_view.h"

#include <QStringList>

class MeasurementCard;
class QBoxLayout;
class QFrame;
class QLabel;
class HintBubble;
class SpeechBubble;

// The four cards of a three-phase panel: one per phase (voltage and current
// with their alarm limits, active power with its limits, reactive power,
// power factor, the phase's energy today, yesterday and in all) and the
// totals (total active power with its limits, reactive power, frequency, the
// total energy). A card has an orange border while its voltage, current or
// active power is beyond a limit.
//
// The A9 adds a temperature row to each phase card and the neutral current
// to the totals card; such a row beyond a limit shows an arrow, and a click
// on it shows which limit for 3 s in a bubble above it (a click anywhere
// hides the bubble first).
class ThreePhaseACCollectMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    // Phases 0-2, the totals card 3.
    static constexpr int kTotals = 3;
    enum Block { Voltage, Current };

    ThreePhaseACCollectMeasurementCards(ThreePhaseACCollect::Model model, QWidget* parent = nullptr);
    ~ThreePhaseACCollectMeasurementCards() override;
    void refresh(const MeasuringPanelBase& core) override;

    MeasurementCard* block(int phase, Block b) const { return m_phases[phase].blocks[b]; }
    bool cardExceeded(int card) const;
    // The power line's value and its limit line of a phase card (3: the total).
    QString powerText(int card) const;
    QString powerLimitText(int card) const;
    // "reactive", "power factor", then the A9 temperature of a phase card;
    // "reactive total", "frequency", then the A9 neutral current of the totals.
    QStringList detailTexts(int card) const;
    // Today, yesterday and total of a card's energy block.
    QStringList energyTexts(int card) const;

    // The A9 alert rows: a phase's temperature (0-2) or the neutral current (3).
    QWidget* alertRow(int card) const;
    // The message a click on the row shows; empty while it is within limits.
    QString alertMessage(int card) const;
    SpeechBubble* bubble() const;
    void hideBubble();

    bool isCompact() const { return m_compact; }
    // Below this width the cards stack their halves.
    static constexpr int kCompactWidth = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Card {
        QFrame* frame = nullptr;
        MeasurementCard* blocks[2] = {};
        QLabel* powerValue = nullptr;
        QLabel* powerLimits = nullptr;
        QString powerLimitLine; // what powerLimits shows, as plain text
        QList<QLabel*> details;
        QLabel* energy[3] = {};
        QWidget* alertRow = nullptr; // A9
        QLabel* alertArrow = nullptr;
        QLabel* alertValue = nullptr;
        QString alertMessage;
        bool exceeded = false;
    };
    QWidget* buildPhase(int phase);
    QWidget* buildTotals();
    QWidget* buildEnergy(Card& card, const QString& heading, QWidget* parent);
    QWidget* buildAlertRow(Card& card, const QString& label, QWidget* parent);
    void showBubble(int card);
    void setAlert(Card& card, const QString& value, bool over, bool under, const QString& message);
    // The refresh's steps: one phase's card, then the totals card.
    struct Reading;
    void refreshPhase(int phase, const Reading& reading);
    void refreshTotals(const Reading& reading);
    void setExceeded(Card& card, bool on);

    ThreePhaseACCollect::Model m_model;
    QList<QBoxLayout*> m_flows;
    bool m_compact = false;
    Card m_phases[4];
    HintBubble* m_hint = nullptr;
};
