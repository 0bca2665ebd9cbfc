#pragma once

class QFrame;
class QWidget;

// The rounded card in the theme's card colour that the live panels lay their
// pieces on (chart, list, relay controls, device information).
QFrame* makePanelCard(QWidget* parent);
