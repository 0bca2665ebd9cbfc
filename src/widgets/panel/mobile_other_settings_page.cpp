#include "widgets/panel/mobile_other_settings_page.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_settings_model.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/toggle_switch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace
{

PanelSettingsModel::Args argsOf(MeasuringPanelBase& core, const PageServices& services)
{
    PanelSettingsModel::Args args;
    args.settings = core.settings();
    if (core.device()) {
        args.deviceId = core.device()->deviceId;
        args.deviceName = core.device()->deviceName;
        args.deviceVersion = core.device()->deviceVersion.value_or(QString());
    }
    args.isControlRestricted = core.controlRestricted();
    args.storage = services.storage;
    args.mqtt = services.mqtt;
    // The panel takes each stored change while it is open, stores it as its
    // own and redraws; a closed panel takes nothing.
    QPointer<MeasuringPanelBase> panel(&core);
    args.onSettingsChanged = [panel](const DeviceSettings& s) {
        if (!panel || panel->isClosed())
            return;
        panel->setSettings(s);
        panel->saveSettings();
    };
    return args;
}

// An entry of the list: a tap anywhere on it that no control takes (its
// text, the space beside it) does what its control does.
class SettingsRow : public QWidget
{
public:
    SettingsRow(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("settingsRow"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { e->setAccepted(e->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

}

MobileOtherSettingsPage::MobileOtherSettingsPage(
    MeasuringPanelBase& core, PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_core(&core)
    , m_model(new PanelSettingsModel(core.family(), argsOf(core, services), this))
{
    setObjectName(QStringLiteral("mobileOtherSettingsPage"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The arrow and a back step close this page; the panel stays beneath it.
    auto* bar = static_cast<PageAppBar*>(
        makeSubPageBar(tr_("other_settings"), this, [this] { emit backRequested(); }));
    bar->useHeaderColours();
    bar->setBackIconSize(25);
    bar->handleBackKeysOf(this);
    column->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(0);
    const QList<PanelSettingsRow>& rows = m_model->rows();
    for (int i = 0; i < rows.size(); ++i)
        addRow(list, rows[i].key, rows[i].kind == PanelSettingsRow::Kind::Switch, i == rows.size() - 1);
    list->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    connect(m_model, &PanelSettingsModel::settingsChanged, this, &MobileOtherSettingsPage::syncSwitches);
    syncSwitches();
}

void MobileOtherSettingsPage::open()
{
    if (QWidget* over = parentWidget()) {
        setGeometry(over->rect());
        over->installEventFilter(this);
    }
    connect(this, &MobileOtherSettingsPage::backRequested, this, &QObject::deleteLater, Qt::UniqueConnection);
    show();
    raise();
}

bool MobileOtherSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void MobileOtherSettingsPage::addRow(QVBoxLayout* list, const QString& key, bool isSwitch, bool last)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* row = new SettingsRow([this, key] { activate(key); }, this);
    row->setMinimumHeight(48);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    auto* text = new QLabel(tr_(key), row);
    text->setObjectName(key);
    text->setWordWrap(true);
    QFont f = text->font();
    f.setPixelSize(16);
    text->setFont(f);
    line->addWidget(text, 1);
    if (isSwitch) {
        auto* toggle = new ToggleSwitch(ToggleSwitch::Form::Compact, row);
        toggle->setObjectName(key + QStringLiteral("_switch"));
        toggle->setAccessibleName(tr_(key));
        connect(toggle, &QAbstractButton::toggled, this, [this, key](bool on) { this->toggle(key, on); });
        line->addWidget(toggle);
        m_buttons.insert(key, toggle);
    } else {
        auto* arrow = new QToolButton(row);
        arrow->setObjectName(key + QStringLiteral("_arrow"));
        arrow->setAccessibleName(tr_(key));
        arrow->setAutoRaise(true);
        arrow->setIcon(Icons::icon(Icons::Kind::ArrowForward, ext.textColor, 16));
        arrow->setIconSize(QSize(16, 16));
        arrow->setFixedSize(32, 32);
        arrow->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        connect(arrow, &QToolButton::clicked, this, [this, key] { activate(key); });
        line->addWidget(arrow);
        m_buttons.insert(key, arrow);
    }
    list->addWidget(row);
    if (!last) {
        auto* divider = new QFrame(this);
        divider->setFixedHeight(1);
        QColor c = ext.textColor;
        c.setAlphaF(0.1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(c)));
        list->addWidget(divider);
    }
}

QStringList MobileOtherSettingsPage::entryKeys() const
{
    return m_model->keys();
}

void MobileOtherSettingsPage::activate(const QString& key)
{
    if (m_model->isSwitch(key)) {
        toggle(key, !m_model->switchState(key));
        return;
    }
    // The firmware entry is the model's own; a family entry opens the page
    // set's page for it.
    if (m_model->useEntry(key) && key != QLatin1String(PanelSettingsModel::kFirmwareKey))
        emit entryChosen(key);
}

void MobileOtherSettingsPage::toggle(const QString& key, bool on)
{
    m_model->toggle(key, on);
}

bool MobileOtherSettingsPage::switchState(const QString& key) const
{
    return m_model->switchState(key);
}

void MobileOtherSettingsPage::syncSwitches()
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (!m_model->isSwitch(it.key()))
            continue;
        const QSignalBlocker block(it.value());
        it.value()->setChecked(m_model->switchState(it.key()));
    }
}
