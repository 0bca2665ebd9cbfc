#include "views/desktop/cloud_records/cloud_serial_data_desktop_page.h"

#include "controllers/cloud_records/cloud_serial_data_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/toggle_switch.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace
{
const QColor kNoteOrange(0xFFFF9800);

HistoryDeleteTexts serialDeleteTexts()
{
    HistoryDeleteTexts texts { QString::fromUtf8("清空云端数据"), QString::fromUtf8("设备ID: "),
        QString::fromUtf8("确定删除该设备的云端数据吗？"),
        QString::fromUtf8("（@count秒钟后可按确认键删除数据）"), QString::fromUtf8("（现在可以删除了）"),
        QString::fromUtf8("请等待倒计时结束"), QString::fromUtf8("取消"), QString::fromUtf8("确认") };
    texts.spaced = true;
    return texts;
}
}

CloudSerialDataDesktopPage::CloudSerialDataDesktopPage(
    const DeviceModel& device, LanguageController* language, QWidget* parent)
    : CloudRecordDesktopPage(std::make_unique<CloudSerialDataController>(device),
        { tr_("return_to_panel"), tr_("device_id_colon"), QString::fromUtf8("☰"),
            QString::fromUtf8("查询与显示设置"), QString::fromUtf8("▤"), QString::fromUtf8("串口数据流"),
            QString(), tr_("device_share_permission_denied"), serialDeleteTexts(),
            HistoryDialogForm::Spaced },
        language, parent)
    , m_serial(static_cast<CloudSerialDataController*>(&controller()))
{
    setObjectName(QStringLiteral("CloudSerialDataDesktopPage"));
    m_hex = switchRow(QString::fromUtf8("HEX 显示"));
    m_hex->setObjectName(QStringLiteral("recordHexSwitch"));
    m_hex->setChecked(m_serial->isHex());
    // A switch changes the setting alone: the text shown stays until the next query.
    connect(m_hex, &QAbstractButton::toggled, m_serial, &CloudSerialDataController::setHex);
    panelBody()->addSpacing(6);
    m_time = switchRow(QString::fromUtf8("显示时间"));
    m_time->setObjectName(QStringLiteral("recordTimeSwitch"));
    m_time->setChecked(m_serial->showTime());
    connect(m_time, &QAbstractButton::toggled, m_serial, &CloudSerialDataController::setShowTime);
    // The switches show the flags however they were set.
    connect(m_serial, &CloudSerialDataController::switchesChanged, this, [this] {
        const QSignalBlocker hex(m_hex);
        const QSignalBlocker time(m_time);
        m_hex->setChecked(m_serial->isHex());
        m_time->setChecked(m_serial->showTime());
    });
    panelBody()->addSpacing(18);
    // The note's lines 1.5 times their height apart.
    auto* note = HistoryStyle::label(
        QStringLiteral("<p style=\"line-height: 150%;\">%1</p>")
            .arg(QString::fromUtf8(
                "注意：当查询的数据量大于5000条时，为保证性能，系统将只返回最新的5000条数据。")),
        12, this, false, kNoteOrange);
    note->setTextFormat(Qt::RichText);
    note->setWordWrap(true);
    panelBody()->addWidget(note);
    panelBody()->addStretch(1);

    const AppThemeExtension& ext = AppThemeExtension::current();
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("recordTextBox"));
    m_stack->setStyleSheet(
        QStringLiteral("#recordTextBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(cssColor(ext.inputBackgroundColor), HistoryStyle::alpha(ext.textColor, 0.15)));
    QColor dim = ext.textColor;
    dim.setAlphaF(0.4f);
    m_empty = HistoryStyle::label(
        QString::fromUtf8("暂无数据，请点击左侧\"查询云端数据\"按钮"), 14, m_stack, false, dim);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_stack->addWidget(m_empty);
    // A rich-text view, as its blocks carry the line height; it lays a long
    // record out a step at a time, keeping the page answering meanwhile.
    m_text = new QTextEdit(m_stack);
    m_text->setObjectName(QStringLiteral("recordText"));
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    m_text->setUndoRedoEnabled(false);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    // Hex runs have no spaces: they break where the line ends.
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The inset is the view's padding alone.
    m_text->document()->setDocumentMargin(0);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    m_text->setFont(mono);
    m_text->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; color: %1;"
                                         " padding: 16px; }")
                              .arg(cssColor(ext.textColor)));
    m_stack->addWidget(m_text);
    dataBody()->addWidget(m_stack);
    connect(m_serial, &CloudSerialDataController::displayTextChanged, this,
        &CloudSerialDataDesktopPage::refreshText);
    refreshText();
    start();
}

ToggleSwitch* CloudSerialDataDesktopPage::switchRow(const QString& label)
{
    auto* row = new QHBoxLayout();
    auto* title = HistoryStyle::label(label, 14, this);
    title->setStyleSheet(title->styleSheet() + QStringLiteral(" font-weight: 500;"));
    row->addWidget(title, 1);
    auto* toggle = new ToggleSwitch(this);
    row->addWidget(toggle);
    panelBody()->addLayout(row);
    return toggle;
}

void CloudSerialDataDesktopPage::refreshText()
{
    const QString text = m_serial->displayText();
    // The records' CR LF line breaks, as the view breaks lines.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown);
    // Each line 1.5 times the type's size from the next (a line height as a
    // multiple of the font size), set on every block in one edit: the layout
    // runs once, not once a line.
    QTextCursor cursor(m_text->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setLineHeight(1.5 * QFontInfo(m_text->font()).pixelSize(), QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(spaced);
    cursor.endEditBlock();
    m_text->moveCursor(QTextCursor::Start);
    m_stack->setCurrentIndex(text.isEmpty() ? 0 : 1);
}
