#include "views/desktop/panels/multimeter/multimeter_signal_source_tab.h"

#include "controllers/panel/signal_source_controller.h"

MultimeterSignalSourceTab::MultimeterSignalSourceTab(SignalSourceController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
}
