/*
 * Builds a page around a record frame that is handed the query controller: two switches write the
 * controller's settings, and the controller's text flows one way into a read-only box. The frame
 * comes first, as the switches, the note and the text box are placed in its panels and data box.
 * Switches and controller signal each other in both directions, with the way back to the switches
 * blocked against echoes. The frame is started last, once the text box listens for results.
 */
#include "views/mobile/cloud_records/cloud_serial_data_mobile_page.h"

#include "controllers/cloud_records/cloud_serial_data_controller.h"
#include "platform/screen_util.h"
#include "widgets/cloud_records/mobile_record_frame.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/toggle_switch.h"

#include <QFontDatabase>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{
// The texts are matched by position, so their order must not change. The @count mark is passed on
// unfilled.
HistoryDeleteTexts serialDeleteTexts()
{
    return { QString::fromUtf8("清空云端数据"), QString::fromUtf8("设备ID: "),
        QString::fromUtf8("确定删除该设备的云端数据吗？"),
        QString::fromUtf8("（@count秒钟后可按确认键删除数据）"), QString::fromUtf8("（现在可以删除了）"),
        QString::fromUtf8("请仔细阅读提示信息"), QString::fromUtf8("取消"), QString::fromUtf8("确认"), true,
        true };
}
}

// m_frame is declared before m_serial, so it is built first and its controller can be fetched
// here. The static_cast is unchecked: it holds because the frame was given a
// CloudSerialDataController just above.
CloudSerialDataMobilePage::CloudSerialDataMobilePage(
    const DeviceModel& device, LanguageController* language, QWidget* parent)
    : QWidget(parent)
    , m_frame(new MobileRecordFrame(
          std::make_unique<CloudSerialDataController>(device), serialDeleteTexts(), language, this))
    , m_serial(static_cast<CloudSerialDataController*>(&m_frame->controller()))
{
    setObjectName(QStringLiteral("CloudSerialDataMobilePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    connect(m_frame, &MobileRecordFrame::backRequested, this, [this] { closeSubPage(this); });

    m_frame->panelLeft()->addSpacing(ScreenUtil::hPx(8));
    m_hex = switchRow(QString::fromUtf8("HEX显示"), "recordHexSwitch");
    // The starting state is set before the connection is made, so it is not written back to the
    // controller.
    m_hex->setChecked(m_serial->isHex());
    // A switch changes the setting alone: the text shown stays until the next query.
    connect(m_hex, &QAbstractButton::toggled, m_serial, &CloudSerialDataController::setHex);
    m_time = switchRow(QString::fromUtf8("显示时间"), "recordTimeSwitch");
    m_time->setChecked(m_serial->showTime());
    connect(m_time, &QAbstractButton::toggled, m_serial, &CloudSerialDataController::setShowTime);
    connect(m_serial, &CloudSerialDataController::switchesChanged, this, [this] {
        // setChecked() emits toggled when the state changes. Unblocked, a controller going from
        // false to true would have m_hex call setHex(true) on it again.
        const QSignalBlocker hex(m_hex);
        const QSignalBlocker time(m_time);
        m_hex->setChecked(m_serial->isHex());
        m_time->setChecked(m_serial->showTime());
    });
    auto* note = new QLabel(
        QString::fromUtf8("注意：当查询的数据量大于5000条时，只返回5000条数据"), m_frame->panelContent());
    note->setObjectName(QStringLiteral("recordNote"));
    note->setWordWrap(true);
    note->setFixedWidth(ScreenUtil::wPx(130));
    // Its orange comes with the frame's sheet.
    note->setStyleSheet(QStringLiteral("font-size: %1px;").arg(ScreenUtil::spPx(9)));
    m_frame->panelRight()->addWidget(note);

    m_text = new QPlainTextEdit(m_frame->dataBox());
    m_text->setObjectName(QStringLiteral("recordText"));
    m_text->setReadOnly(true);
    // setReadOnly() resets the interaction flags, so selection by keyboard has to be added after
    // it.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(ScreenUtil::spPx(12));
    m_text->setFont(mono);
    m_text->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; border: none; color: #212121; padding: 12px; }"));
    m_frame->dataBody()->addWidget(m_text);
    connect(m_serial, &CloudSerialDataController::displayTextChanged, this,
        &CloudSerialDataMobilePage::refreshText);
    // Shows what the controller already holds; later texts arrive through the signal.
    refreshText();
    m_frame->start();
}

ToggleSwitch* CloudSerialDataMobilePage::switchRow(const QString& label, const char* name)
{
    auto* toggle = new ToggleSwitch(m_frame->panelContent());
    toggle->setObjectName(QString::fromUtf8(name));
    QHBoxLayout* row = m_frame->addLeftRow(label, toggle);
    // Item 1 gives up its stretch, so spare width goes to the stretch appended at the end.
    row->setStretch(1, 0);
    row->addStretch(1);
    return toggle;
}

void CloudSerialDataMobilePage::refreshText()
{
    // The records' CR LF line breaks, as the view breaks lines.
    QString shown = m_serial->displayText();
    // Only this copy is changed; the controller's text keeps its own breaks. "A\r\nB" becomes two
    // lines, and a lone "\r" is not replaced.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown);
}
