#pragma once

#include "widgets/panel/panel_cards_view.h"

#include <QList>
#include <QString>
#include <QStringList>

class MeasurementCard;
class QFrame;
class QLabel;

// The single-phase AC collector's five cards in one row: voltage, current
// and active power with their alarm limits and exceeded colouring, the other
// values (apparent power, power factor and, when the reading has one, the
// frequency) and the energy (today, yesterday, total).
class SinglePhaseACCollectMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    enum Quantity { Voltage = 0, Current = 1, Power = 2 };

    explicit SinglePhaseACCollectMeasurementCards(QWidget* parent = nullptr);
    void refresh(const MeasuringPanelBase& core) override;

    const MeasurementCard* card(Quantity q) const { return m_cards[q]; }
    // "label value" per line of the other and the energy card; an empty
    // frequency line is "".
    QStringList otherLines() const;
    QStringList energyLines() const;

private:
    struct Line {
        QLabel* key = nullptr;
        QLabel* value = nullptr;
    };
    QFrame* makeTextCard(const QString& title, QList<Line>& lines, int count);
    static void setLine(Line& line, const QString& key, const QString& value);
    static QStringList texts(const QList<Line>& lines);

    QList<MeasurementCard*> m_cards;
    QList<Line> m_other;
    QList<Line> m_energy;
};
