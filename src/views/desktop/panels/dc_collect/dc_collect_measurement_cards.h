#pragma once

#include "widgets/panel/panel_cards_view.h"

#include <QList>
#include <QString>

#include <optional>

class QFrame;
class QLabel;

// The DC collector's measurement cards: voltage, mA current and A current,
// each with its alarm limits and the exceeded state, and the power card.
class DCCollectMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    enum Quantity { Voltage = 0, CurrentMa = 1, CurrentA = 2 };

    explicit DCCollectMeasurementCards(QWidget* parent = nullptr);
    void refresh(const MeasuringPanelBase& core) override;

    bool isShown(Quantity q) const;
    bool powerShown() const;
    QString valueText(Quantity q) const;
    QString upperText(Quantity q) const;
    QString lowerText(Quantity q) const;
    QString badgeText(Quantity q) const;
    bool isExceeded(Quantity q) const;
    QStringList powerLines() const;

private:
    struct Card {
        QFrame* frame = nullptr;
        QLabel* badge = nullptr;
        QLabel* value = nullptr;
        QLabel* unit = nullptr;
        QLabel* label = nullptr;
        QLabel* upper = nullptr;
        QLabel* lower = nullptr;
        bool exceeded = false;
    };
    QList<Card> m_cards;
    QFrame* m_power = nullptr;
    QLabel* m_powerLines = nullptr;
    QLabel* m_powerLabel = nullptr;
    QStringList m_powerTexts;
};
