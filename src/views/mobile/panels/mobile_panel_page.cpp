#include "views/mobile/panels/mobile_panel_page.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "views/mobile/mobile_page_set.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/mobile_save_dialog.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/panel/sub_page_stack.h"

#include <QDialog>
#include <QEvent>
#include <QVBoxLayout>

MobilePanelPage::MobilePanelPage(
    const PanelCoreFamily& family, const DeviceModel& device, PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_core(new MeasuringPanelBase(family, device, PanelPlatform::Mobile, this))
{
    setObjectName(QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new PageAppBar(QString(), true, this);
    m_bar->handleBackKeysOf(this);
    column->addWidget(m_bar);
    // The area under the bar takes the rest of the page, filled or not; the
    // settings page and the device tools open over it.
    m_stack = new SubPageStack(this);
    auto* area = new QWidget(m_stack);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_body = new QVBoxLayout(area);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_stack->setRootPage(area);
    column->addWidget(m_stack, 1);
    retitle();
    m_core->useDevices(m_services.devices);
    m_core->start();
    // The view's own top bar carries the back control and the device's name;
    // the page's bar stays for the back keys.
    m_view = new MobilePanelView(*m_core, m_services, area);
    m_bar->hide();
    m_body->addWidget(m_view);
    connectSheets();
}

void MobilePanelPage::connectSheets()
{
    // Each sheet ends itself when it closes; the file sheet is kept and
    // lists the folder afresh every time it opens.
    connect(m_view, &MobilePanelView::samplingAsked, this, [this] {
        SamplingCommand command = m_core->family().sampling;
        if (!m_core->rules().samplingTimeoutKey.isEmpty())
            command.timeoutToastKey = m_core->rules().samplingTimeoutKey;
        MobileSamplingSheet::openFor(command, *m_core, this);
    });
    connect(m_view, &MobilePanelView::settingsAsked, this, [this] {
        auto* settings = new MobileOtherSettingsPage(*m_core, m_services, m_stack);
        connect(settings, &MobileOtherSettingsPage::entryChosen, this, &MobilePanelPage::openEntry);
        connect(settings, &MobileOtherSettingsPage::backRequested, this, [this, settings] {
            closeSubPage(settings);
            // Settings handed back: a kept list header is made anew, in the
            // language of now.
            m_view->list()->retakeHeader();
            emit m_core->stateChanged();
            settingsClosed();
        });
        m_stack->pushPage(settings);
    });
    connect(m_view, &MobilePanelView::filesAsked, this, [this] {
        if (!m_files && m_core->device()) {
            m_files = new MobileFileSheet(m_core->device()->deviceId, this);
            m_files->setTexts(m_core->rules().fileTexts);
            m_files->setIconButtons(m_core->rules().fileRowIcons);
        }
        if (m_files)
            m_files->open();
    });
    connect(m_view, &MobilePanelView::saveAsked, this, [this] { MobileSaveDialog::save(*m_core, this); });
    connect(m_view, &MobilePanelView::cloudDataAsked, this, &MobilePanelPage::openCloudData);
}

void MobilePanelPage::openCloudData()
{
    // The family's phone history page over this panel; a device of a code
    // the panel was chosen for as a stand-in (an unknown multimeter shown
    // as an H4) gets the history page of the panel's own family. A family
    // without one says so rather than doing nothing.
    const auto& device = m_core->device();
    const PageFactory* f
        = device ? MobilePageSet::pages().resolve(PageKind::History, device->deviceType) : nullptr;
    for (const QString& code : m_core->family().modelCodes)
        if (device && !f)
            f = MobilePageSet::pages().resolve(PageKind::History, code);
    if (!f) {
        ToastUtil::showInfo(tr_("function_under_development"));
        return;
    }
    m_stack->pushPage(f->make(*device, m_services, m_stack));
}

void MobilePanelPage::openEntry(const QString& key)
{
    Q_UNUSED(key);
}

void MobilePanelPage::openTool(QWidget* tool)
{
    if (auto* dialog = qobject_cast<QDialog*>(tool)) {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        return;
    }
    // A tool page closes itself off the stack once the device took its setting.
    m_stack->pushPage(tool);
}

void MobilePanelPage::retitle()
{
    const QString name = m_core->device() ? m_core->device()->deviceName : QString();
    m_bar->setTitle(name.isEmpty() ? tr_("measurement_panel") : name);
}

void MobilePanelPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retitle();
    QWidget::changeEvent(e);
}

QWidget* MobilePanelPage::toolParent() const
{
    return m_stack;
}
