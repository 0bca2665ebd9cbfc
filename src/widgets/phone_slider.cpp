#include "widgets/phone_slider.h"

#include <QApplication>
#include <QProxyStyle>
#include <QSlider>

namespace phone_slider
{
// The application's style, but a left press on a slider's groove sets its
// value there instead of stepping a page towards it.
class TapToSetStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returned) const override
    {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        if (hint == QStyle::SH_Slider_PageSetButtons)
            return Qt::NoButton;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* tapToSetStyle()
{
    // One for every phone slider, as long as the application lives.
    static QStyle* style = [] {
        auto* s = new TapToSetStyle(QApplication::style()->name());
        s->setParent(qApp);
        return s;
    }();
    return style;
}
}

void makePhoneSlider(QSlider* slider, int pageStep)
{
    slider->setStyle(phone_slider::tapToSetStyle());
    slider->setPageStep(pageStep);
}
