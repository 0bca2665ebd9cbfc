/*
 * Builds the shared pieces of the phone's terminal pages as free functions that make widgets under
 * a given parent and hand back plain pointers; the Qt parents own them, so the returned structs
 * only point. A page starts with buildFrame(), which joins buildBody() and buildHeader(), then
 * adds selectors, the toggle and its panels. Buttons and switches are also put in the caller's
 * hash under their key, which is how the page reaches them later. Colours come separately, from
 * applyHeaderTheme() and bodySheet(), so a page can ask for them again when the theme changes.
 */
#include "widgets/terminal/mobile_terminal_parts.h"

#include "models/device_model.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/counter_label.h"
#include "widgets/terminal/terminal_widgets.h"
#include "widgets/toggle_switch.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace MobileTerminalParts
{

// `page` must not have a layout yet, as Qt refuses a second one on the same widget. The page's
// layout holds only the stack, and the scroll area is the stack's root, so a page pushed later
// covers the whole terminal, header included.
Body buildBody(QWidget* page)
{
    Body b;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    b.stack = new SubPageStack(page);
    outer->addWidget(b.stack);
    b.scroll = new QScrollArea(b.stack);
    b.scroll->setObjectName(QStringLiteral("terminalScroll"));
    // The content follows the viewport's width and grows in height with its column. With the
    // horizontal bar off, a child that insists on more width than the screen is cut, not scrolled
    // to.
    b.scroll->setWidgetResizable(true);
    b.scroll->setFrameShape(QFrame::NoFrame);
    b.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b.content = new QWidget(b.scroll);
    b.content->setObjectName(QStringLiteral("terminalContent"));
    b.column = new QVBoxLayout(b.content);
    b.column->setContentsMargins(0, 0, 0, 0);
    b.column->setSpacing(0);
    b.scroll->setWidget(b.content);
    b.stack->setRootPage(b.scroll);
    return b;
}

// Leaves the way back and the cloud button without their final texts: applyHeaderTheme() has to
// run before the header is shown, and also gives the frame its style sheet.
Header buildHeader(QWidget* parent, const DeviceModel& device, std::function<void()> onCloud)
{
    Header h;
    h.frame = new QFrame(parent);
    h.frame->setObjectName(QStringLiteral("mobileFirstRow"));
    auto* column = new QVBoxLayout(h.frame);
    column->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(8), ScreenUtil::wPx(12), ScreenUtil::hPx(8));
    column->setSpacing(ScreenUtil::hPx(8));
    QWidget* bar = MobileHeaderLook::buildTopBar(h.frame, h.identity);
    h.cloud = MobileHeaderLook::iconOverTextButton(bar, QStringLiteral("cloudData"));
    // The frame is the connection's context, so the call ends with the header. An empty `onCloud`
    // leaves a button that does nothing.
    QObject::connect(h.cloud, &QToolButton::clicked, h.frame, [onCloud] {
        if (onCloud)
            onCloud();
    });
    bar->layout()->addWidget(h.cloud);
    column->addWidget(bar);
    // The terminals show the names only: no group row.
    h.identity.name->setFullText(device.deviceName);
    h.identity.id->setText(device.deviceId);
    h.second = new QHBoxLayout;
    h.second->setSpacing(ScreenUtil::wPx(6));
    h.counters = new CounterLabel(h.frame);
    h.counters->label()->setObjectName(QStringLiteral("counters"));
    // The stretch pushes the counters to the right edge. Selectors therefore have to be inserted
    // ahead of it, from index 0; addWidget() would put them to the right of the counters.
    h.second->addStretch(1);
    h.second->addWidget(h.counters);
    column->addLayout(h.second);
    return h;
}

// Can be called again at each change of theme or language: it replaces the whole sheet and the
// texts and adds nothing to what was there.
void applyHeaderTheme(const Header& h, const char* backKey)
{
    const QColor white(Qt::white);
    // The arg() calls bind to the literal alone, before the +, so a percent sign in
    // firstRowSheet() is left as it is. Each number fills all its places: %1 is the radius of both
    // the counters and the combo boxes, %2 their font size. An alpha of 51 out of 255 is a white
    // at one fifth.
    h.frame->setStyleSheet(MobileHeaderLook::firstRowSheet()
        + QStringLiteral(
            " #counters { background: rgba(255,255,255,51); border-radius: %1px; padding: 4px 8px;"
            " font-size: %2px; }"
            " QComboBox { color: black; background: white; border-radius: %1px; padding: 2px 6px;"
            " font-size: %2px; }")
              .arg(ScreenUtil::hPx(6))
              .arg(ScreenUtil::spPx(12)));
    // One size serves for drawing the arrow and for the button's icon size, so the picture is not
    // scaled a second time.
    const int icon = ScreenUtil::spPx(22);
    if (QToolButton* back = h.identity.back) {
        back->setText(tr_(backKey));
        back->setIcon(Icons::icon(Icons::Kind::ArrowBack, white, icon));
        back->setIconSize(QSize(icon, icon));
    }
    if (h.cloud) {
        // The line break puts the cloud sign above the words within the button's one text.
        h.cloud->setText(QStringLiteral("☁\n") + tr_("cloud_data"));
    }
}

// The header goes into the scrolled content, not above it, so it scrolls away with the rest.
// `recordPage` must hold a function: buildHeader() tests only the lambda wrapped around it, which
// is never empty.
Frame buildFrame(QWidget* page, const DeviceModel& device, std::function<QWidget*(SubPageStack*)> recordPage)
{
    Frame f;
    f.body = buildBody(page);
    // Copied out of `f` because the lambda outlives this function, and a reference to the local
    // would not.
    SubPageStack* stack = f.body.stack;
    f.header
        = buildHeader(f.body.content, device, [stack, recordPage] { stack->pushPage(recordPage(stack)); });
    f.body.column->addWidget(f.header.frame);
    return f;
}

// The bar lands at the current end of the column, so the order of the page's calls decides its
// place. It has no text until showPanelToggle() is called.
QPushButton* addPanelToggle(
    const Frame& frame, std::function<void()> onTap, QHash<QString, QPushButton*>& buttons)
{
    auto* b = new QPushButton(frame.body.content);
    b->setObjectName(QStringLiteral("toggle_control_panel"));
    b->setFixedHeight(ScreenUtil::hPx(36));
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QPushButton::clicked, b, [onTap] { onTap(); });
    buttons.insert(QStringLiteral("toggle_control_panel"), b);
    frame.body.column->addWidget(b);
    return b;
}

// The text names what a tap will do, not the present state: an open panel reads "▲" with
// "hide_control_panel". Call it after each fold and each change of language.
void showPanelToggle(QPushButton* toggle, bool expanded)
{
    toggle->setText((expanded ? QStringLiteral("▲ ") : QStringLiteral("▼ "))
        + tr_(expanded ? "hide_control_panel" : "show_control_panel"));
}

namespace
{

// `key` is at once the translation key, the object name style sheets match and the key in
// `buttons`. A second button with the same key replaces the first in the hash, though both widgets
// remain. `run` must hold a function, as the click calls it unchecked.
QPushButton* actionButton(const QString& key, const QString& icon, std::function<void()> run,
    QHash<QString, QPushButton*>& buttons, QWidget* parent)
{
    auto* b = new QPushButton(icon + QLatin1Char(' ') + tr_(key), parent);
    b->setObjectName(key);
    b->setFixedHeight(ScreenUtil::hPx(36));
    // Never narrower than its label.
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QPushButton::clicked, b, [run] { run(); });
    buttons.insert(key, b);
    return b;
}

}

QWidget* sendColumn(std::function<void()> onSend, std::function<void()> onList,
    QHash<QString, QPushButton*>& buttons, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ScreenUtil::hPx(6));
    column->addWidget(
        actionButton(QStringLiteral("send_now"), QStringLiteral("➤"), std::move(onSend), buttons, w));
    column->addWidget(
        actionButton(QStringLiteral("send_list"), QStringLiteral("☰"), std::move(onList), buttons, w));
    // Takes up the spare height, so the buttons stay at the top when a neighbour in the row is
    // taller.
    column->addStretch(1);
    return w;
}

// `baud` must point to a pointer of the caller's. It receives a label without text, which the
// caller fills.
QWidget* settingsColumn(
    QLabel** baud, std::function<void()> onOther, QHash<QString, QPushButton*>& buttons, QWidget* parent)
{
    // A QFrame because it draws a style sheet's border, where a plain QWidget takes only a
    // background.
    auto* w = new QFrame(parent);
    w->setObjectName(QStringLiteral("baudBox"));
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(
        ScreenUtil::wPx(4), ScreenUtil::hPx(4), ScreenUtil::wPx(4), ScreenUtil::hPx(4));
    column->setSpacing(ScreenUtil::hPx(6));
    *baud = new QLabel(w);
    (*baud)->setObjectName(QStringLiteral("baudLabel"));
    (*baud)->setAlignment(Qt::AlignCenter);
    column->addWidget(*baud);
    column->addWidget(
        actionButton(QStringLiteral("other_settings"), QStringLiteral("⚙"), std::move(onOther), buttons, w));
    column->addStretch(1);
    return w;
}

// The row comes back without a parent: the caller has to add it to a layout of `parent`, the
// widget the two columns are made in. `first` passes to the row's ownership.
QHBoxLayout* actionsRow(QLayout* first, std::function<void()> onSend, std::function<void()> onList,
    std::function<void()> onOther, QLabel** baud, QHash<QString, QPushButton*>& buttons, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(ScreenUtil::wPx(6));
    // The page's switches keep the room their labels need; the buttons share the rest.
    row->addLayout(first, 0);
    row->addWidget(sendColumn(std::move(onSend), std::move(onList), buttons, parent), 1);
    row->addWidget(settingsColumn(baud, std::move(onOther), buttons, parent), 1);
    return row;
}

// `height` is in design units and is scaled here, so callers pass it unscaled. The area keeps that
// height whatever is put into `column`.
QWidget* receiveArea(QWidget* parent, double height, QVBoxLayout** column)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("receiveArea"));
    area->setFixedHeight(ScreenUtil::hPx(height));
    *column = new QVBoxLayout(area);
    (*column)->setContentsMargins(
        ScreenUtil::wPx(10), ScreenUtil::hPx(4), ScreenUtil::wPx(10), ScreenUtil::hPx(8));
    (*column)->setSpacing(ScreenUtil::hPx(6));
    return area;
}

QWidget* switchRow(const char* key, std::function<void(bool)> onChange,
    QHash<QString, ToggleSwitch*>& switches, QWidget* parent)
{
    // Filled in by the call below, which has to come before the switch is named and put in the
    // hash.
    ToggleSwitch* sw = nullptr;
    // The phone draws its terminal switches at 0.8 scale.
    QWidget* row
        = TerminalWidgets::switchRow(tr_(key), &sw, std::move(onChange), parent, ToggleSwitch::Form::Compact);
    sw->setObjectName(QString::fromLatin1(key));
    switches.insert(QString::fromLatin1(key), sw);
    return row;
}

QPushButton* clearButton(
    std::function<void()> onClear, QHash<QString, QPushButton*>& buttons, QWidget* parent)
{
    // With an empty icon actionButton() still puts its space before the text, so the text is set
    // again without it.
    QPushButton* b
        = actionButton(QStringLiteral("clear_receive"), QString(), std::move(onClear), buttons, parent);
    // The desktop's broom, white on the button's header colour.
    b->setText(tr_("clear_receive"));
    b->setIcon(Icons::icon(Icons::Kind::Sweep, Qt::white));
    // Its whole label: the receive area's fields give way first.
    b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return b;
}

QString bodySheet()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The light theme takes plain white and the dark one its card colour.
    const QColor page = AppTheme::currentIsDark() ? ext.cardBackgroundColor : QColor(Qt::white);
    // The three-string arg() fills %1 to %3 in one pass, and the next one fills %4, the lowest
    // number left. Both button rules are equally specific, so the later one wins: the toggle's
    // square corners need their rule to stay behind the shared one.
    return QStringLiteral("#terminalContent { background: %1; }"
                          " #terminalContent QLabel { color: %2; }"
                          " QPushButton#clear_receive, QPushButton#toggle_control_panel { background: %3;"
                          " color: white; border: none; border-radius: %4px; padding: 0 6px; }"
                          " QPushButton#toggle_control_panel { border-radius: 0; }")
        // The buttons in the gradient's first colour, as deep as white needs on it.
        .arg(cssColor(page), cssColor(ext.textColor),
            cssColor(backgroundFor(Qt::white, ext.gradientStartColor)))
        .arg(ScreenUtil::hPx(6));
}

}
