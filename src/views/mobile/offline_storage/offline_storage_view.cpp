/*
 * Lets the user connect a device, read and calibrate its clock, and read and set its storage
 * interval. A table ties each of the four operations to its button, the controller method it
 * starts and the query that tells whether it is running. Button presses go through the table to
 * the controller, whose changed signal leads to refresh, which rewrites the values and enables or
 * disables the buttons. The parts must all be built before the first refresh, which uses them
 * without a check. On destruction the page hands its controller over instead of deleting it.
 */
#include "views/mobile/offline_storage/offline_storage_view.h"

#include "controllers/tools/offline_storage_controller.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/mobile/auth/mobile_account_parts.h"
#include "views/mobile/ble_tool/ble_tool_fields.h"
#include "views/mobile/ble_tool/ble_tool_parts.h"
#include "widgets/app_theme.h"
#include "widgets/home/home_icons.h"
#include "widgets/page_app_bar.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <optional>

namespace
{
// One button's worth of behaviour, held as pointers to members and called on the page's own
// controller, so the table itself can be shared and constant.
struct Operation {
    // Serves as the translation key of the label and as the object name by which refresh finds the
    // button again.
    const char* key;
    void (OfflineStorageController::*run)();
    bool (OfflineStorageController::*busy)() const;
    std::optional<HomeIcons::Kind> icon; // "Set" shows its label alone
};
// A new operation needs an entry here and a call to operationButton in one of the cards; the
// cards, not this order, decide where a button stands.
const Operation kOperations[] = {
    { "query_device_time", &OfflineStorageController::queryDeviceTime,
        &OfflineStorageController::isQueryingTime, HomeIcons::Kind::Search },
    { "calibrate_time", &OfflineStorageController::calibrateDeviceTime,
        &OfflineStorageController::isCalibrating, HomeIcons::Kind::Clock },
    { "query_interval", &OfflineStorageController::queryInterval,
        &OfflineStorageController::isQueryingInterval, HomeIcons::Kind::Search },
    { "set_interval", &OfflineStorageController::setStorageInterval,
        &OfflineStorageController::isSettingInterval, std::nullopt },
};

// Adds a row of a label and an empty value, and returns the value's label for refresh to fill. The
// name is styled here once; the value gets its style in refresh, as its colour can change.
QLabel* valueLine(QVBoxLayout* column, QWidget* parent, const QString& label, const char* objectName)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const QString colour = AppThemeExtension::current().textColor.name();
    auto* name = new QLabel(label, row);
    name->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(colour).arg(ScreenUtil::spPx(14)));
    line->addWidget(name);
    auto* value = new QLabel(row);
    value->setObjectName(QString::fromLatin1(objectName));
    line->addWidget(value, 1);
    column->addWidget(row);
    return value;
}
}

OfflineStorageView::OfflineStorageView(QWidget* parent)
    : OfflineStorageView(std::make_unique<OfflineStorageController>(), parent)
{
}

// Takes ownership of the controller. A null one is replaced by a new one, so the rest of the class
// can use m_controller unchecked until the destructor releases it.
OfflineStorageView::OfflineStorageView(std::unique_ptr<OfflineStorageController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller ? std::move(controller) : std::make_unique<OfflineStorageController>())
{
    setObjectName(QStringLiteral("OfflineStorageView"));
    // A click on the page's free area takes the focus, and so the keyboard, away from the interval
    // field.
    setFocusPolicy(Qt::ClickFocus);
    m_controller->onInit();
    OfflineStorageController* c = m_controller.get();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new PageAppBar(tr_("offline_storage_device"), true, this);
    m_bar->centreTitle();
    m_bar->handleBackKeysOf(this);
    // The bar goes back by itself; the link is let go without waiting.
    connect(m_bar, &PageAppBar::backRequested, c, &BleToolController::disconnect);
    layout->addWidget(m_bar);
    const MobileAccount::ScrollColumn page = MobileAccount::addScrollColumn(this, layout);
    QVBoxLayout* column = page.column;
    const int side = int(std::lround(ScreenUtil::w(16)));
    column->setContentsMargins(side, ScreenUtil::hPx(12), side, ScreenUtil::hPx(24));
    column->setSpacing(ScreenUtil::hPx(8));

    BleToolParts::addText(
        column, page.content, tr_("offline_storage_instructions"), 13, false, "instructions");
    BleToolParts::addAdapterNote(c, column, page.content);
    m_list = new BleToolParts::DeviceList(c, 140, tr_("no_devices_found"), page.content);
    // Called ahead of the list's own handling of a tap, so the keyboard is already going when the
    // tap takes effect.
    m_list->setBeforeTap([this] { closeKeyboard(); });
    column->addWidget(m_list);
    m_actions = new BleToolParts::ActionRow(c, page.content);
    m_actions->setBeforeTap([this] { closeKeyboard(); });
    column->addWidget(m_actions);

    column->addWidget(buildTimeCard(page.content));
    column->addWidget(buildIntervalCard(page.content));
    column->addStretch(1);

    // The cover is given the page itself, not the scroll column, and comes after the other parts
    // because Qt stacks later siblings on top.
    BleToolParts::addSearchCover(c, this);
    // The signal only reports later changes, so the first values are drawn by hand right after.
    connect(c, &BleToolController::changed, this, &OfflineStorageView::refresh);
    refresh();
    // onReady waits for the event loop, when the constructor is done. The timer is dropped if the
    // page goes first; the guarded pointer covers a controller that goes before the page.
    QPointer<OfflineStorageController> ready(c);
    QTimer::singleShot(0, this, [ready] {
        if (ready)
            ready->onReady();
    });
}

// Finds the key in the table, then builds and connects its button. The key must be one of the
// table's: an unknown one runs into Q_UNREACHABLE, which is undefined behaviour, not a null
// result.
QPushButton* OfflineStorageView::operationButton(const char* key, QWidget* parent)
{
    for (const Operation& op : kOperations) {
        if (qstrcmp(op.key, key) != 0)
            continue;
        auto* b = BleToolParts::wideButton(tr_(op.key), op.key, parent);
        if (op.icon) {
            const int side = ScreenUtil::spPx(18);
            b->setIcon(HomeIcons::icon(*op.icon, Qt::white, side));
            b->setIconSize(QSize(side, side));
        }
        // The method pointer is copied into the lambda, while the controller is looked up at the
        // click.
        connect(b, &QPushButton::clicked, this, [this, run = op.run] {
            closeKeyboard();
            (m_controller.get()->*run)();
        });
        return b;
    }
    Q_UNREACHABLE();
}

// The device's time and the two buttons that query and calibrate it.
QWidget* OfflineStorageView::buildTimeCard(QWidget* parent)
{
    QWidget* timeCard = sectionCard(HomeIcons::Kind::Clock, tr_("device_time_section"), parent);
    // The cast holds because sectionCard gives its card a QVBoxLayout; changing that layout's type
    // would break both cards.
    auto* timeColumn = static_cast<QVBoxLayout*>(timeCard->layout());
    m_time = valueLine(timeColumn, timeCard, tr_("device_time_label"), "deviceTimeValue");
    auto* timeButtons = new QHBoxLayout();
    timeColumn->addLayout(timeButtons);
    // Equal stretch shares the spare width evenly between the two buttons.
    timeButtons->addWidget(operationButton("query_device_time", timeCard), 1);
    timeButtons->addWidget(operationButton("calibrate_time", timeCard), 1);
    return timeCard;
}

// The storage interval, the field and button that set it, the query below.
QWidget* OfflineStorageView::buildIntervalCard(QWidget* parent)
{
    QWidget* intervalCard = sectionCard(HomeIcons::Kind::Clock, tr_("storage_interval_section"), parent);
    auto* intervalColumn = static_cast<QVBoxLayout*>(intervalCard->layout());
    m_interval = valueLine(intervalColumn, intervalCard, tr_("current_interval_label"), "intervalValue");
    auto* setRow = new QHBoxLayout();
    intervalColumn->addLayout(setRow);
    m_field = new QLineEdit(intervalCard);
    m_field->setObjectName(QStringLiteral("intervalField"));
    m_field->setPlaceholderText(tr_("input_interval_seconds"));
    // This only steers which on-screen keyboard comes up. No validator is set, so the controller
    // receives the text just as it was entered.
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_field->setFixedHeight(ScreenUtil::hPx(40));
    const AppThemeExtension& t = AppThemeExtension::current();
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: none; border-radius: 6px;"
                       " padding: 0 8px; font-size: %3px; }")
            .arg(t.inputBackgroundColor.name(), t.textColor.name())
            .arg(ScreenUtil::spPx(14)));
    // The controller follows the text with each change, so "set_interval" needs no argument and
    // this page never parses the number.
    connect(
        m_field, &QLineEdit::textChanged, m_controller.get(), &OfflineStorageController::setIntervalInput);
    setRow->addWidget(m_field, 1);
    setRow->addWidget(operationButton("set_interval", intervalCard));
    intervalColumn->addWidget(operationButton("query_interval", intervalCard));
    BleToolParts::addText(intervalColumn, intervalCard, tr_("interval_range_hint"), 11, false, "rangeHint");
    return intervalCard;
}

OfflineStorageView::~OfflineStorageView()
{
    // A connected device is let go; the controller stays until that ends,
    // and the page that is going draws nothing more.
    QObject::disconnect(m_controller.get(), nullptr, this, nullptr);
    // Ownership moves on as a pointer to the base class, and m_controller is null from here. The
    // disconnect has to come before, while get() still gives the controller.
    BleToolController::release(std::unique_ptr<BleToolController>(m_controller.release()));
}

QPushButton* OfflineStorageView::operationButton(const char* key) const
{
    // Searches the whole tree below the page by object name, so a key must not be reused as
    // another button's name. Gives null when there is no such button.
    return findChild<QPushButton*>(QString::fromLatin1(key));
}

void OfflineStorageView::closeKeyboard()
{
    // With the focus on the page, the field no longer asks for a keyboard.
    setFocus(Qt::OtherFocusReason);
}

// Makes the bordered frame with its header row and returns it; the callers fetch its layout and
// add their content under the header.
QWidget* OfflineStorageView::sectionCard(HomeIcons::Kind icon, const QString& title, QWidget* parent)
{
    const AppThemeExtension& t = AppThemeExtension::current();
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("sectionCard"));
    // The border is tied to the object name because a plain style would pass down to the labels
    // inside. lighter(160) multiplies the colour's brightness by 1.6: #404040 becomes #666666,
    // while pure black stays black.
    card->setStyleSheet(QStringLiteral("#sectionCard { border: 1px solid %1; border-radius: 8px; }")
                            .arg(t.textColor.lighter(160).name()));
    auto* inCard = new QVBoxLayout(card);
    inCard->setContentsMargins(12, 10, 12, 12);
    inCard->setSpacing(ScreenUtil::hPx(8));
    // The header: the card's icon, then its title in bold.
    auto* header = new QHBoxLayout();
    header->setSpacing(ScreenUtil::wPx(8));
    inCard->addLayout(header);
    auto* mark = new QLabel(card);
    mark->setObjectName(QStringLiteral("sectionIcon"));
    const int side = ScreenUtil::spPx(20);
    mark->setPixmap(HomeIcons::icon(icon, t.accentColor, side).pixmap(side, side));
    header->addWidget(mark);
    auto* titles = new QVBoxLayout();
    titles->setContentsMargins(0, 0, 0, 0);
    header->addLayout(titles, 1);
    BleToolParts::addText(titles, card, title, 15, true, "sectionTitle");
    return card;
}

void OfflineStorageView::refresh()
{
    m_list->refresh();
    m_actions->refresh();
    const OfflineStorageController& c = *m_controller;
    // An uncalibrated clock is shown in red, a lighter one on the dark theme.
    const QString colour = c.isCalibrated()
        ? AppThemeExtension::current().textColor.name()
        : QString::fromLatin1(AppTheme::currentIsDark() ? "#EF5350" : "#D32F2F");
    m_time->setText(c.deviceTimeText());
    m_time->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: %2px;")
                              .arg(colour)
                              .arg(ScreenUtil::spPx(14)));
    m_interval->setText(c.intervalText());
    m_interval->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: %2px;")
                                  .arg(AppThemeExtension::current().textColor.name())
                                  .arg(ScreenUtil::spPx(14)));
    // A button is disabled only by its own operation: while the time is being queried,
    // "calibrate_time" stays enabled unless it is running too.
    for (const Operation& op : kOperations)
        if (QPushButton* b = operationButton(op.key))
            b->setEnabled(!(c.*op.busy)());
}
