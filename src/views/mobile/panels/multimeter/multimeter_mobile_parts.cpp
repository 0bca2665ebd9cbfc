/*
 * Puts together what the multimeter phone pages share: a value card with a conversion line under
 * it, and a button that opens the gear sheet. setUp() gives both to the view; from then on Cards
 * follows the core's signals by itself, while each press of the button goes through
 * openGearSheet() and its checks.
 */
#include "views/mobile/panels/multimeter/multimeter_mobile_parts.h"

#include "controllers/panel/families/multimeter/multimeter_cards.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/screen_util.h"
#include "views/mobile/panels/multimeter/multimeter_gear_mobile_sheet.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace MultimeterMobileParts
{

Cards::Cards(MeasuringPanelBase& core, Multimeter::Model model, QWidget* parent)
    : QWidget(parent)
    , m_core(core)
{
    setObjectName(QStringLiteral("multimeterMobileCards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_cards = new MobilePanelCards(
        core, [model](const MeasuringPanelBase& c, int) { return Multimeter::mobileCards(c, model); }, this);
    column->addWidget(m_cards);
    m_conversion = new QLabel(this);
    m_conversion->setObjectName(QStringLiteral("conversionLine"));
    m_conversion->setAlignment(Qt::AlignCenter);
    m_conversion->setWordWrap(true);
    m_conversion->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: %1px;")
                                    .arg(int(std::lround(ScreenUtil::sp(16)))));
    column->addWidget(m_conversion);
    m_conversionGap = new QWidget(this);
    m_conversionGap->setObjectName(QStringLiteral("conversionGap"));
    m_conversionGap->setFixedHeight(ScreenUtil::hPx(8));
    column->addWidget(m_conversionGap);
    // Connected after m_cards is built: Qt calls slots in the order of connection, and refresh()
    // counts on the cards having redrawn first.
    connect(&core, &MeasuringPanelBase::redraw, this, &Cards::refresh);
    connect(&core, &MeasuringPanelBase::stateChanged, this, &Cards::refresh);
    connect(&core, &MeasuringPanelBase::deviceChanged, this, &Cards::refresh);
    refresh();
}

void Cards::refresh()
{
    // One card, 250 × 120, centred (the empty card too); the cards' own
    // redraw has made it by now.
    if (MobilePanelCard* card = m_cards->card(0, 0))
        card->setFixedSize(ScreenUtil::wPx(kCardWidth), ScreenUtil::hPx(kCardHeight));
    const QString line = Multimeter::transformText(m_core);
    m_conversion->setText(line);
    // Line and gap are shown in turn, so one of them holds the place: a text shows the line, an
    // empty one the gap.
    m_conversion->setVisible(!line.isEmpty());
    m_conversionGap->setVisible(line.isEmpty());
}

void setUp(MobilePanelView& view, Multimeter::Model model, QWidget* host)
{
    MeasuringPanelBase& core = view.core();
    view.setCards(new Cards(core, model, &view));
    const QString key
        = model == Multimeter::Model::NoLcd ? QStringLiteral("gear") : QStringLiteral("shift_gear");
    // The core is captured by reference and the host as a plain pointer, so both must outlive the
    // button's use.
    view.setCentreButton(key, [&core, model, host] { openGearSheet(core, model, host); });
    // The meters' group chip and address read smaller than the other
    // panels': 12 units.
    for (const char* name : { "groupChip", "address" })
        if (auto* label = view.findChild<QLabel*>(QLatin1String(name)))
            label->setStyleSheet(QStringLiteral("font-size: %1px;").arg(ScreenUtil::spPx(12)));
}

MultimeterGearMobileSheet* openGearSheet(MeasuringPanelBase& core, Multimeter::Model model, QWidget* host)
{
    // The device is tested first, so the guard is not asked when there is none.
    if (!core.device() || !core.checkControlRight())
        return nullptr;
    auto* sheet
        = new MultimeterGearMobileSheet(model, core.device()->deviceId, Multimeter::currentGear(core), host);
    // The returned pointer holds only until the sheet closes. The dialog's deletion may take the
    // sheet first; Qt then drops the pending deleteLater().
    QObject::connect(sheet, &MultimeterGearMobileSheet::closed, sheet, &QObject::deleteLater);
    sheet->open();
    return sheet;
}

}
