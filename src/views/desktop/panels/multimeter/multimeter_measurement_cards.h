#pragma once

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "widgets/panel/panel_cards_view.h"

#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;

// The multimeter's card row: the gear tile that opens the gear dialog, the
// reading with its gear name (orange with a border while a limit of its gear
// is broken) and the limit card (↑ upper, ↓ lower, "关闭" for a limit that
// is off), and under them the conversion line while it has a text.
//
// The reading is the newest buffered one, else the device's last multimeter
// reading; without one "--" everywhere and both limits "关闭".
class MultimeterMeasurementCards : public PanelCardsView
{
    Q_OBJECT
public:
    explicit MultimeterMeasurementCards(Multimeter::Model model, QWidget* parent = nullptr);
    void attach(MeasuringPanelBase& core) override;
    void refresh(const MeasuringPanelBase& core) override;

    QString valueText() const;
    QString gearText() const;
    QString upperText() const;
    QString lowerText() const;
    QString transformText() const;
    bool isExceeded() const { return m_exceeded; }
    bool isAbove() const { return m_above; }
    bool isBelow() const { return m_below; }
    QPushButton* gearTile() const { return m_gearTile; }
    // The gear tile's action: the control right checked, then the dialog.
    void showGearDialog();

private:
    Multimeter::Model m_model;
    QPointer<MeasuringPanelBase> m_core;
    QPushButton* m_gearTile;
    QFrame* m_valueCard;
    QLabel* m_value;
    QLabel* m_gear;
    QLabel* m_upper;
    QLabel* m_lower;
    QLabel* m_transform;
    QString m_upperText;
    QString m_lowerText;
    int m_shownState = -1; // exceeded, above, below as bits: restyled only on a change
    bool m_exceeded = false;
    bool m_above = false;
    bool m_below = false;
};
