/*
 * Shows a device's CAN records in a record frame that is given the controller, with two filter
 * lists in its panel and a stack in its data box. The filters are bound to the controller, the
 * table model reads from it, and its rowsChanged signal flips the stack between the empty text and
 * the table. A tap on a cell copies that row. The frame is started last, once these parts are
 * connected.
 */
#include "views/mobile/cloud_records/cloud_can_data_mobile_page.h"

#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "platform/screen_util.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_records/can_record_table_model.h"
#include "widgets/cloud_records/mobile_record_frame.h"
#include "widgets/panel/sub_page_bar.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScroller>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// Plain logical pixels, as the phone's table has them.
const int kWidths[] = { 40, 65, 85, 75, 140 };

HistoryDeleteTexts canDeleteTexts()
{
    // The values fill HistoryDeleteTexts by position, so their order has to match that type.
    return { QString::fromUtf8("清空云端数据"), QString::fromUtf8("设备ID: "),
        QString::fromUtf8("确定删除该设备的云端数据吗？"), QString::fromUtf8("（5秒钟后可按确认键删除数据）"),
        QString::fromUtf8("（现在可以删除了）"), QString::fromUtf8("请仔细阅读提示信息"),
        QString::fromUtf8("取消"), QString::fromUtf8("确认"), true, true };
}
}

// m_frame is declared before m_can and so is initialised first, which lets m_can be read from it.
// The cast holds because the frame was just given a CloudCanDataController; m_can is a plain
// pointer that does not own it.
CloudCanDataMobilePage::CloudCanDataMobilePage(
    const DeviceModel& device, LanguageController* language, QWidget* parent)
    : QWidget(parent)
    , m_frame(new MobileRecordFrame(
          std::make_unique<CloudCanDataController>(device), canDeleteTexts(), language, this))
    , m_can(static_cast<CloudCanDataController*>(&m_frame->controller()))
{
    setObjectName(QStringLiteral("CloudCanDataMobilePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    connect(m_frame, &MobileRecordFrame::backRequested, this, [this] { closeSubPage(this); });

    m_format = filterList("recordFrameFormat");
    m_frame->addLeftRow(QString::fromUtf8("帧格式     "), m_format);
    m_type = filterList("recordFrameType");
    m_frame->addLeftRow(QString::fromUtf8("帧类型     "), m_type);
    CanRecordTableModel::bindFilters(m_format, m_type, *m_can);
    m_frame->setWhiteDataBox();

    const AppThemeExtension& ext = AppThemeExtension::current();
    // Page 0 is the empty text and page 1 the table, an order the rowsChanged handler relies on.
    // The first page added becomes current, so the empty text shows until rows arrive.
    m_stack = new QStackedWidget(m_frame->dataBox());
    // On the box's white in both themes, in the table's own text colour.
    auto* empty = HistoryStyle::label(
        QString::fromUtf8("没有数据..."), ScreenUtil::spPx(13), m_stack, false, QColor(0x21, 0x21, 0x21));
    empty->setObjectName(QStringLiteral("recordEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(empty);
    m_table = new QTableView(m_stack);
    m_table->setObjectName(QStringLiteral("recordTable"));
    m_table->setModel(new CanRecordTableModel(*m_can, CanRecordTableModel::Look::Phone, m_table));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setAlternatingRowColors(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(true);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    // The columns are wider than the phone: a finger moves them sideways,
    // without a bar across the box.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling by pixel lets the table follow the finger instead of jumping a whole column at a
    // time.
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(m_table->viewport(), QScroller::TouchGesture);
    QHeaderView* header = m_table->horizontalHeader();
    // The minimum is lowered to the narrowest column, 40, so that no width in kWidths lies below
    // it.
    header->setMinimumSectionSize(kWidths[0]);
    // The model must already be set, or the header would have no sections to size. kWidths holds
    // five widths, so kColumns must not exceed five; together they take 405 pixels.
    for (int i = 0; i < CanCloudDataRow::kColumns; ++i) {
        header->setSectionResizeMode(i, QHeaderView::Fixed);
        header->resizeSection(i, kWidths[i]);
    }
    // Two lines of body text at most: every row the same height, so a
    // hundred thousand frames lay out at once.
    QFont body = m_table->font();
    body.setPixelSize(ScreenUtil::spPx(11));
    m_table->setFont(body);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With a line spacing of 14, for example, each row is 14 * 2 + 6 = 34 pixels high.
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(body).lineSpacing() * 2 + 6);
    // White in both themes, the heading and every other row tinted with the
    // accent (solid: the heading has no white under it).
    const QColor tint = QColor::fromRgbF(0.9 + 0.1 * ext.accentColor.redF(),
        0.9 + 0.1 * ext.accentColor.greenF(), 0.9 + 0.1 * ext.accentColor.blueF());
    // An accent channel of 0 gives 0.9 and one of 1 gives 1.0, so the tint stays close to white.
    // The two-argument arg() fills %1 and %2 together, which leaves %3 for the font size.
    m_table->setStyleSheet(
        QStringLiteral("QTableView { background: white; alternate-background-color: %1; color: #212121;"
                       " gridline-color: %2; border: 1px solid %2; }"
                       " QHeaderView::section { background: %1; color: rgba(33, 33, 33, 179); border: none;"
                       " border-right: 1px solid %2; padding: 4px; font-size: %3px; font-weight: 600; }"
                       " QTableCornerButton::section { background: %1; }")
            .arg(cssColor(tint), QStringLiteral("rgba(0, 0, 0, 31)"))
            .arg(ScreenUtil::spPx(12)));
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) { copyRow(index.row()); });
    m_stack->addWidget(m_table);
    m_frame->dataBody()->addWidget(m_stack);
    connect(m_can, &CloudCanDataController::rowsChanged, this,
        [this] { m_stack->setCurrentIndex(m_can->rows().isEmpty() ? 0 : 1); });
    // Started after the filters, the model and the rowsChanged connection exist, so a change
    // signalled from here on reaches the page.
    m_frame->start();
}

// The list is created inside the frame's panel, so m_frame must exist before this is called.
QComboBox* CloudCanDataMobilePage::filterList(const char* name)
{
    auto* list = new QComboBox(m_frame->panelContent());
    list->setObjectName(QString::fromUtf8(name));
    list->setPlaceholderText(QString::fromUtf8("请选择"));
    list->setFixedHeight(ScreenUtil::hPx(30));
    list->setMinimumWidth(0);
    // Ignored width and a zero minimum keep long entries from widening the panel; the row's layout
    // decides the width.
    list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    list->setStyleSheet(QStringLiteral("QComboBox { background: white; color: #212121; border: 1px solid"
                                       " rgba(0, 0, 0, 40); border-radius: 4px; padding: 0 6px;"
                                       " font-size: %1px; }")
                            .arg(ScreenUtil::spPx(12)));
    return list;
}

// The row is the table model's row index, as a tap delivers it, and is handed on unchanged with
// the controller that holds the records.
void CloudCanDataMobilePage::copyRow(int row)
{
    CanRecordTableModel::copyRow(*m_can, row);
}
