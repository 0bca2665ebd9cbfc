#pragma once

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"

#include <QWidget>

class MeasuringPanelBase;
class MobilePanelCards;
class MobilePanelView;
class MultimeterGearMobileSheet;
class QLabel;

// The pieces both multimeter phone pages share: the value card with the
// conversion line under it, and the round gear button of the button panel.
namespace MultimeterMobileParts
{

// The value card (the empty card without a reading) over the conversion
// line (white, shown only while it has a text; a blank 8 in its place
// otherwise), following the core's redraws.
class Cards : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 250; // design units
    static constexpr int kCardHeight = 120;
    Cards(MeasuringPanelBase& core, Multimeter::Model model, QWidget* parent);
    MobilePanelCards* cards() const { return m_cards; }
    QLabel* conversionLine() const { return m_conversion; }
    // The blank 8 that stands in the line's place while it is empty.
    QWidget* conversionGap() const { return m_conversionGap; }
    void refresh();

private:
    MeasuringPanelBase& m_core;
    MobilePanelCards* m_cards;
    QLabel* m_conversion;
    QWidget* m_conversionGap;
};

// Sets the cards on the view and the round gear button ("gear" on the H4,
// "shift_gear" on the H5), which opens the gear sheet over `host` once the
// control guard lets it.
void setUp(MobilePanelView& view, Multimeter::Model model, QWidget* host);
// The gear sheet over `host` for the core's device and current gear; null
// when the guard refuses or there is no device.
MultimeterGearMobileSheet* openGearSheet(MeasuringPanelBase& core, Multimeter::Model model, QWidget* host);

}
