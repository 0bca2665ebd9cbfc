#include "views/desktop/cloud_records/cloud_can_data_desktop_page.h"

#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_records/can_record_table_model.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
const int kWidths[] = { 80, 160, 100, 100 };
// The table is never narrower than this: below it, it scrolls sideways.
constexpr int kLeastTableWidth = 700;

// The data column takes what the fixed columns leave of the table's width,
// of a table at least kLeastTableWidth wide.
class DataColumnFit : public QObject
{
public:
    explicit DataColumnFit(QTableView* table)
        : QObject(table)
        , m_table(table)
        , m_viewport(table->viewport())
    {
        m_viewport->installEventFilter(this);
    }

protected:
    // Only a resize of the viewport reads the table: the viewport also hands
    // on the events of its own end, while the table is being taken apart.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize && watched == m_viewport) {
            int fixed = 0;
            for (int w : kWidths)
                fixed += w;
            const int width = std::max(kLeastTableWidth, m_table->viewport()->width());
            m_table->horizontalHeader()->resizeSection(4, width - fixed);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QTableView* m_table;
    QObject* m_viewport;
};

HistoryDeleteTexts canDeleteTexts()
{
    return { QString::fromUtf8("清空云端数据"), QString::fromUtf8("设备ID: "),
        QString::fromUtf8("确定删除该设备的云端数据吗？"), QString::fromUtf8("（5秒钟后可按确认键删除数据）"),
        QString::fromUtf8("（现在可以删除了）"), QString::fromUtf8("请等待倒计时结束"),
        QString::fromUtf8("取消"), QString::fromUtf8("确认") };
}
}

CloudCanDataDesktopPage::CloudCanDataDesktopPage(
    const DeviceModel& device, LanguageController* language, QWidget* parent)
    : CloudRecordDesktopPage(std::make_unique<CloudCanDataController>(device),
        { QString::fromUtf8("返回"), QString::fromUtf8("设备ID："), QString::fromUtf8("⛃"),
            QString::fromUtf8("查询过滤设置"), QString::fromUtf8("▦"), QString::fromUtf8("CAN 云端记录"),
            QString::fromUtf8("点击行可复制单条数据"),
            QString::fromUtf8("该设备分享权限不可控，不能执行这个操作"), canDeleteTexts() },
        language, parent)
    , m_can(static_cast<CloudCanDataController*>(&controller()))
{
    setObjectName(QStringLiteral("CloudCanDataDesktopPage"));
    m_format = filterList(QString::fromUtf8("帧格式"));
    m_format->setObjectName(QStringLiteral("recordFrameFormat"));
    panelBody()->addSpacing(10);
    m_type = filterList(QString::fromUtf8("帧类型"));
    m_type->setObjectName(QStringLiteral("recordFrameType"));
    panelBody()->addStretch(1);
    CanRecordTableModel::bindFilters(m_format, m_type, *m_can);

    const AppThemeExtension& ext = AppThemeExtension::current();
    m_stack = new QStackedWidget(this);
    QColor dim = ext.textColor;
    dim.setAlphaF(0.5f);
    auto* empty = HistoryStyle::label(
        QString::fromUtf8("暂无数据，请修改条件后点击左侧\"查询云端数据\"按钮"), 14, m_stack, false, dim);
    empty->setObjectName(QStringLiteral("recordEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    m_stack->addWidget(empty);
    m_table = new QTableView(m_stack);
    m_table->setObjectName(QStringLiteral("recordTable"));
    m_table->setModel(new CanRecordTableModel(*m_can, CanRecordTableModel::Look::Desktop, m_table));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setAlternatingRowColors(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setMinimumWidth(0);
    QHeaderView* header = m_table->horizontalHeader();
    for (int i = 0; i < 4; ++i) {
        header->setSectionResizeMode(i, QHeaderView::Fixed);
        header->resizeSection(i, kWidths[i]);
    }
    // The data column takes the rest; below 700 px in all the table scrolls sideways.
    header->setSectionResizeMode(4, QHeaderView::Fixed);
    header->setStretchLastSection(false);
    new DataColumnFit(m_table);
    m_table->setStyleSheet(
        QStringLiteral("QTableView { background: %1; alternate-background-color: %2;"
                       " color: %3; gridline-color: transparent; border: none; }"
                       " QHeaderView::section { background: %4; color: %3; border: none;"
                       " padding: 6px; font-weight: bold; }")
            .arg(HistoryStyle::alpha(ext.textColor, 0.05), HistoryStyle::alpha(ext.textColor, 0.10),
                cssColor(ext.textColor), HistoryStyle::alpha(ext.accentColor, 0.12)));
    m_table->setShowGrid(false);
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) { copyRow(index.row()); });
    m_stack->addWidget(m_table);
    dataBody()->addWidget(m_stack);
    connect(m_can, &CloudCanDataController::rowsChanged, this,
        [this] { m_stack->setCurrentIndex(m_can->rows().isEmpty() ? 0 : 1); });
    start();
}

QComboBox* CloudCanDataDesktopPage::filterList(const QString& title)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    panelBody()->addWidget(rowTitle(title, this));
    auto* list = new QComboBox(this);
    list->setFixedHeight(36);
    list->setStyleSheet(QStringLiteral("QComboBox { background: %1; border: 1px solid %2; border-radius: 8px;"
                                       " padding: 0 10px; font-size: 14px; color: %3; }")
                            .arg(cssColor(ext.inputBackgroundColor), HistoryStyle::alpha(ext.textColor, 0.2),
                                cssColor(ext.textColor)));
    panelBody()->addWidget(list);
    return list;
}

void CloudCanDataDesktopPage::copyRow(int row)
{
    CanRecordTableModel::copyRow(*m_can, row);
}
