/*
 * Supplies the style text and the labels that the phone's cards and their grid are drawn with.
 * makeLabel() tags a label with a role, and the rules of styleText() select by that role and by
 * further properties the cards set, such as "alarm" or "compact". The phase functions return short
 * sheets for a single badge, which override the shared rules there.
 */
#include "widgets/panel/mobile_panel_card_look.h"

#include "platform/screen_util.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mobile_panel_cards.h"

#include <QColor>
#include <QLabel>

namespace MobilePanelCardLook
{

// The cards stand on the page's gradient as white at 20 % over it, the row
// of notes on the gradient itself, its texts white at 70 %; a placeholder's
// texts take the page's own background colour, the selected segment of a
// tab switch a light blue. Sizes are design units.
QString styleText()
{
    // The colour and the scaled sizes are fixed into the text at the time of the call, so a theme
    // change shows only once the caller builds the sheet again and sets it.
    const QString scaffold = AppTheme::current().scaffoldBackground.name();
    // Where two rules are equally specific the later one wins, so their order matters: a value
    // label with both valueSize 22 and enlarged takes the enlarged 32 units, and inline, later
    // still, brings it to 15. Each arg() fills the lowest marker left, so the calls below follow
    // the marker numbers and not the places in the text: %13, the tab height, stands after %15 but
    // is filled before %14.
    return QStringLiteral(
        "MobilePanelCard { background: rgba(255,255,255,0.2); border-radius: 8px; }"
        "QWidget#mobileCardNotes { background: transparent; }"
        "MobilePanelCard QLabel { color: white; background: transparent; }"
        "QLabel[role=\"secondary\"] { color: rgba(255,255,255,0.8); }"
        "QLabel[role=\"value\"] { font-weight: bold; font-size: %1px; }"
        "QLabel[role=\"unit\"] { font-size: %2px; }"
        "QLabel[role=\"value\"][valueSize=\"22\"] { font-size: %3px; }"
        "QLabel[role=\"unit\"][valueSize=\"22\"] { font-size: %4px; }"
        "QLabel[role=\"value\"][enlarged=\"true\"] { font-size: %5px; }"
        "QLabel[role=\"unit\"][enlarged=\"true\"] { font-size: %6px; }"
        "QLabel[role=\"value\"][inline=\"true\"], QLabel[role=\"line\"] { font-weight: bold; font-size: "
        "%7px; }"
        "QLabel[role=\"unit\"][inline=\"true\"] { font-weight: bold; font-size: %7px; }"
        "QLabel[role=\"line\"][compact=\"true\"] { font-size: %8px; }"
        "QLabel[role=\"bar\"] { font-weight: bold; font-size: %8px; }"
        "QLabel[role=\"badge\"] { background: rgba(255,255,255,0.4); border-radius: 3px; font-weight: bold;"
        " font-size: %9px; padding: 0 4px; }"
        "QLabel[role=\"limit\"] { font-size: %10px; color: rgba(255,255,255,0.8); }"
        "QLabel[role=\"label\"] { font-size: %10px; color: rgba(255,255,255,0.8); }"
        "QLabel[role=\"barLimit\"] { font-size: %10px; color: rgba(255,255,255,0.7); }"
        "QLabel[role=\"title\"] { font-size: %11px; color: rgba(255,255,255,0.8); }"
        "QLabel[role=\"title\"][inline=\"true\"] { font-size: %10px; color: rgba(255,255,255,0.9); }"
        "QLabel[role=\"title\"][strong=\"true\"] { color: rgba(255,255,255,0.9); }"
        // A title past its limit is yellow whatever its own shade.
        "QLabel[alarm=\"true\"], QLabel[role=\"title\"][alarm=\"true\"] { color: #FFEB3B; }"
        "QWidget#mobileCardEmpty QLabel { color: %12; }"
        "QWidget#mobileCardEmpty[white=\"true\"] QLabel { color: white; }"
        "QWidget#mobileCardNotes QLabel { color: rgba(255,255,255,0.7); background: transparent;"
        " font-size: %14px; }"
        "QWidget#mobileCardNotes QToolButton, MobilePanelCard QToolButton { color: white;"
        " background: transparent; border: none; font-size: 20px; min-width: 36px; min-height: 36px; }"
        "QWidget#mobileCardNotes QToolButton { font-size: %15px; padding: 0; }"
        "QWidget#mobileCardTabs QPushButton { color: rgba(255,255,255,0.7); background: "
        "rgba(255,255,255,0.2);"
        " border: none; padding: 0 12px; font-size: 13px; min-height: %13px; max-height: %13px; }"
        "QWidget#mobileCardTabs QPushButton:checked { color: white; background: #42A5F5; font-weight: bold; "
        "}")
        .arg(ScreenUtil::spPx(25))
        .arg(ScreenUtil::spPx(18))
        .arg(ScreenUtil::spPx(22))
        .arg(ScreenUtil::spPx(16))
        .arg(ScreenUtil::spPx(32))
        .arg(ScreenUtil::spPx(22))
        .arg(ScreenUtil::spPx(15))
        .arg(ScreenUtil::spPx(13))
        .arg(ScreenUtil::spPx(11))
        .arg(ScreenUtil::spPx(12))
        .arg(ScreenUtil::spPx(16))
        .arg(scaffold)
        .arg(ScreenUtil::hPx(MobilePanelCards::kTabHeight))
        .arg(ScreenUtil::spPx(13))
        .arg(ScreenUtil::spPx(22));
}

// A phase's letter stays white, as every text of the cards, on the phase's
// colour at 90 %; 0: the card's faint ground.
QString phaseGround(quint32 argb)
{
    // The colour's own alpha is replaced by 0xE6, 230 of 255 or about 90 %: 0xFFFF0000 becomes
    // #e6ff0000. HexArgb is needed because the plain name() drops the alpha. For 0 the empty sheet
    // lets the shared badge rule apply again.
    return argb ? QStringLiteral("background: %1;")
                      .arg(QColor::fromRgba((argb & 0x00FFFFFFu) | 0xE6000000u).name(QColor::HexArgb))
                : QString();
}

QString phaseLetter(quint32 argb)
{
    // Unlike in phaseGround(), the alpha is kept as given, so the colour has to carry one:
    // 0x00FF0000 would draw an invisible letter. The transparent background overrides the badge
    // rule's ground.
    return QStringLiteral("background: transparent; font-weight: bold; color: %1;")
        .arg(QColor::fromRgba(argb).name(QColor::HexArgb));
}

QLabel* makeLabel(const char* role, QWidget* parent)
{
    auto* l = new QLabel(parent);
    // The role is set before the label is first polished, so its rules match from the start. A
    // property changed later takes effect only after the style is unpolished and polished again,
    // as the cards do.
    l->setProperty("role", QLatin1String(role));
    return l;
}

}
