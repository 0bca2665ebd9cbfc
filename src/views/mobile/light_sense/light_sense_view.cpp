#include "views/mobile/light_sense/light_sense_view.h"

#include "controllers/tools/light_sense_controller.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "views/mobile/auth/mobile_account_parts.h"
#include "views/mobile/ble_tool/ble_tool_fields.h"
#include "views/mobile/ble_tool/ble_tool_parts.h"
#include "widgets/app_theme.h"
#include "widgets/learn_more_button.h"

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

struct LightSenseView::Tab {
    const char* label;
    const char* video; // the setting's name
    const char* steps;
};

namespace
{
const LightSenseView::Tab kTabs[] = {
    { "无屏万用表H4A", "H4A",
        "1、万用表关机状态按住按键3秒钟以上开机；\n（按键时间一定要大于3秒钟，蜂鸣器响两声）\n"
        "2、万用表的配网传感器靠近手机屏幕黑色区域；\n3、点击APP的开始传输按钮；\n"
        "4、保持配网传感器与手机屏幕紧贴的姿势；\n5、直到屏幕停止闪烁，传输完成；\n6、万用表蜂鸣器短鸣，开始"
        "连接路由器。" },
    { "彩屏万用表H5A", "H5A",
        "1、APP页面输入WIFI名称和密码；\n2、万用表进入路由器配置页面；\n3、万用表的配网传感器靠近手机屏幕黑色"
        "区域；\n"
        "4、按下万用表的F1按键；\n5、点击APP的开始传输按钮；\n6、保持配网传感器与手机屏幕紧贴的姿势；\n"
        "7、直到屏幕停止闪烁，传输完成。" },
    { "串口采集U4A", "U4A",
        "1、设备关机状态按住按键3秒钟以上开机；\n（按键时间一定要大于3秒钟，蜂鸣器响两声）\n"
        "2、设备的配网传感器靠近手机屏幕黑色区域；\n3、点击APP的开始传输按钮；\n"
        "4、保持配网传感器与手机屏幕紧贴的姿势；\n5、直到屏幕停止闪烁，传输完成；\n6、设备蜂鸣器短鸣，开始连"
        "接路由器。" },
    { "其他", "other",
        "1、将设备断开电源；\n2、设备配网传感器靠近手机屏幕黑色区域；\n3、点击APP的开始传输按钮，立即将设备接"
        "通电源；\n"
        "（点击开始传输按钮到接通电源的间隔小于2秒）\n4、保持配网传感器与手机屏幕紧贴的姿势；\n"
        "5、直到屏幕停止闪烁，传输完成；\n6、设备开始连接路由器。" },
};

QPushButton* pillButton(const QString& text, const char* objectName, QWidget* parent)
{
    QPushButton* b = BleToolParts::wideButton(text, objectName, parent);
    b->setFixedWidth(ScreenUtil::wPx(200));
    QObject::connect(b, &QPushButton::pressed, b, [] { qDebug() << true; });
    QObject::connect(b, &QPushButton::released, b, [] { qDebug() << false; });
    return b;
}
}

LightSenseArea::LightSenseArea(LightSenseController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("lightSenseArea"));
    setFixedHeight(ScreenUtil::hPx(220));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(controller, &LightSenseController::changed, this, [this] { repaint(); });
}

QSize LightSenseArea::sizeHint() const
{
    return { ScreenUtil::wPx(375), ScreenUtil::hPx(220) };
}

void LightSenseArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor colour = QColor::fromRgba(m_controller->areaColor());
    p.fillRect(rect(), colour);
    const QString status = m_controller->statusText();
    if (!status.isEmpty()) {
        QFont f = font();
        f.setPixelSize(ScreenUtil::spPx(15));
        p.setFont(f);
        // Straight on the flashed colour: the patch is what the sensor reads.
        p.setPen(QColor(0xFF, 0xEB, 0x3B));
        p.drawText(rect(), Qt::AlignCenter, status);
    }
    if (m_observer)
        m_observer(colour);
}

LightSenseView::LightSenseView(QWidget* parent)
    : LightSenseView(std::make_unique<LightSenseController>(), parent)
{
}

LightSenseView::LightSenseView(std::unique_ptr<LightSenseController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller ? std::move(controller) : std::make_unique<LightSenseController>())
{
    setObjectName(QStringLiteral("LightSenseView"));
    setFocusPolicy(Qt::ClickFocus);
    m_controller->onInit();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const MobileAccount::ScrollColumn page = MobileAccount::addScrollColumn(this, layout);
    QVBoxLayout* column = page.column;
    column->setContentsMargins(0, 0, 0, ScreenUtil::hPx(24));
    column->setSpacing(ScreenUtil::hPx(8));

    m_area = new LightSenseArea(m_controller.get(), page.content);
    column->addWidget(m_area);
    column->addWidget(buildInstructions(page.content));
    column->addWidget(buildFields(page.content));
    addButtons(column, page.content);

    QPointer<LightSenseController> ready(m_controller.get());
    QTimer::singleShot(0, this, [ready] {
        if (ready)
            ready->onReady();
    });
}

QWidget* LightSenseView::buildInstructions(QWidget* parent)
{
    auto* instructions = new QWidget(parent);
    instructions->setObjectName(QStringLiteral("instructionBlock"));
    instructions->setFixedHeight(ScreenUtil::hPx(280));
    auto* block = new QVBoxLayout(instructions);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    auto* heading = new QLabel(QStringLiteral("请按照设备类型选择操作说明："), instructions);
    heading->setObjectName(QStringLiteral("instructionHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFixedHeight(ScreenUtil::hPx(36));
    heading->setStyleSheet(QStringLiteral("background: %1; color: white; font-size: %2px;")
                               .arg(BleToolParts::buttonColour().name())
                               .arg(ScreenUtil::spPx(15)));
    block->addWidget(heading);
    m_tabs = new QTabWidget(instructions);
    m_tabs->setObjectName(QStringLiteral("instructionTabs"));
    m_tabs->setUsesScrollButtons(true);
    m_tabs->tabBar()->setExpanding(false);
    for (const Tab& tab : kTabs)
        m_tabs->addTab(instructionPane(tab, m_tabs), QString::fromUtf8(tab.label));
    block->addWidget(m_tabs, 1);
    return instructions;
}

QWidget* LightSenseView::instructionPane(const Tab& tab, QWidget* parent)
{
    const AppThemeExtension& t = AppThemeExtension::current();
    auto* pane = new QWidget(parent);
    auto* paneColumn = new QVBoxLayout(pane);
    paneColumn->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(6), ScreenUtil::wPx(12), ScreenUtil::hPx(6));
    auto* top = new QHBoxLayout();
    auto* dark = new QLabel(QStringLiteral("请在较暗的环境下操作："), pane);
    dark->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px;").arg(t.textColor.name()).arg(ScreenUtil::spPx(13)));
    top->addWidget(dark, 1);
    auto* video = new QPushButton(QStringLiteral("▶ 观看操作视频"), pane);
    video->setObjectName(QStringLiteral("videoButton"));
    video->setFixedSize(ScreenUtil::wPx(140), ScreenUtil::hPx(20));
    video->setCursor(Qt::PointingHandCursor);
    video->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                        " border-radius: 4px; padding: 0 6px; font-size: %2px; }")
                             .arg(BleToolParts::buttonColour().name())
                             .arg(ScreenUtil::spPx(12)));
    const QString setting = QString::fromLatin1(tab.video);
    connect(video, &QPushButton::clicked, this,
        [setting] { LearnMoreButton::openAddress(LightSenseController::videoAddress(setting)); });
    top->addWidget(video);
    paneColumn->addLayout(top);
    auto* steps = new QLabel(QString::fromUtf8(tab.steps), pane);
    steps->setObjectName(QStringLiteral("steps"));
    steps->setWordWrap(true);
    steps->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    steps->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px;").arg(t.textColor.name()).arg(ScreenUtil::spPx(12)));
    paneColumn->addWidget(steps, 1);
    return pane;
}

QWidget* LightSenseView::buildFields(QWidget* parent)
{
    auto* fields = new QWidget(parent);
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(ScreenUtil::wPx(16), 0, ScreenUtil::wPx(16), 0);
    m_ssid = BleToolParts::addFieldRow(
        fieldColumn, fields, QStringLiteral("WIFI名称："), QStringLiteral("请输入WIFI名称"), "ssidField");
    m_password = BleToolParts::addFieldRow(
        fieldColumn, fields, QStringLiteral("WIFI密码："), QStringLiteral("请输入WIFI密码"), "passwordField");
    m_password->setEchoMode(QLineEdit::Password);
    LightSenseController* c = m_controller.get();
    connect(m_ssid, &QLineEdit::textChanged, c, &LightSenseController::setSsid);
    connect(m_password, &QLineEdit::textChanged, c, &LightSenseController::setPassword);
    return fields;
}

void LightSenseView::addButtons(QVBoxLayout* column, QWidget* parent)
{
    m_start = pillButton(QStringLiteral("开始传输"), "startButton", parent);
    m_stop = pillButton(QStringLiteral("停止传输"), "stopButton", parent);
    m_back = pillButton(QStringLiteral("返回主页"), "backToHomeButton", parent);
    for (QPushButton* b : { m_start, m_stop, m_back })
        column->addWidget(b, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_start, &QPushButton::clicked, this, [this] {
        closeKeyboard();
        m_controller->startconfigure();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        closeKeyboard();
        m_controller->stopconfiguree();
    });
    connect(m_back, &QPushButton::clicked, this, [this] {
        closeKeyboard();
        Router::back();
    });
}

LightSenseView::~LightSenseView()
{
    // Ends a running transmission and gives the brightness back; the page
    // that is going draws nothing more.
    QObject::disconnect(m_controller.get(), nullptr, nullptr, nullptr);
    m_controller->onClose();
}

QPushButton* LightSenseView::videoButton(int index) const
{
    QWidget* pane = m_tabs->widget(index);
    return pane ? pane->findChild<QPushButton*>(QStringLiteral("videoButton")) : nullptr;
}

void LightSenseView::closeKeyboard()
{
    setFocus(Qt::OtherFocusReason);
}
