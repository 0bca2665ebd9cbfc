#pragma once

class QSlider;

// A slider as the phone's touch sliders behave: a tap on its groove puts the
// handle where it was tapped (the handle then follows the drag), and the
// page keys move it by `pageStep` of its positions.
void makePhoneSlider(QSlider* slider, int pageStep = 1);
