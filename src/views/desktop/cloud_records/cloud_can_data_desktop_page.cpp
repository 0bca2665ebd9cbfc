#include "views/desktop/cloud_records/cloud_can_data_desktop_page.h"

#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "platform/toast_util.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
const QColor kReceiveGreen(0xFF4CAF50);
const int kWidths[] = { 80, 160, 100, 100 };

QFont monospace(int weight = QFont::Normal)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setWeight(QFont::Weight(weight));
    return f;
}

HistoryDeleteTexts canDeleteTexts()
{
    return { QString::fromUtf8("清空云端数据"), QString::fromUtf8("设备ID: "),
        QString::fromUtf8("确定删除该设备的云端数据吗？"), QString::fromUtf8("（5秒钟后可按确认键删除数据）"),
        QString::fromUtf8("（现在可以删除了）"), QString::fromUtf8("请等待倒计时结束"),
        QString::fromUtf8("取消"), QString::fromUtf8("确认") };
}
}

CanRecordTableModel::CanRecordTableModel(CloudCanDataController& controller, QObject* parent)
    : QAbstractTableModel(parent)
    , m_controller(controller)
{
    connect(&controller, &CloudCanDataController::rowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int CanRecordTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_controller.rows().size());
}

int CanRecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant CanRecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_controller.rows().size())
        return {};
    const CanCloudDataRow& r = m_controller.rows()[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return QString::fromUtf8("接收");
        case 1:
            return r.time;
        case 2:
            return r.frameType;
        case 3:
            return r.frameId;
        default:
            return r.data;
        }
    case Qt::ForegroundRole:
        if (column == 0)
            return kReceiveGreen;
        return AppThemeExtension::current().textColor;
    case Qt::FontRole:
        if (column == 0) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (column == 3)
            return monospace(QFont::DemiBold);
        if (column == 4)
            return monospace();
        return {};
    default:
        return {};
    }
}

QVariant CanRecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kHeadings[] = { "方向", "时间标识", "帧类型", "帧ID", "数据" };
    return section >= 0 && section < 5 ? QString::fromUtf8(kHeadings[section]) : QVariant();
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
    m_format = filterList(QString::fromUtf8("帧格式"),
        { { QString::fromUtf8("全部"), 255 }, { QString::fromUtf8("标准帧"), 0 },
            { QString::fromUtf8("扩展帧"), 1 } });
    m_format->setObjectName(QStringLiteral("recordFrameFormat"));
    connect(m_format, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_format->itemData(i);
        m_can->setFrameFormat(v.isValid() ? v.toInt() : CloudCanDataController::kAll);
    });
    panelBody()->addSpacing(10);
    m_type = filterList(QString::fromUtf8("帧类型"),
        { { QString::fromUtf8("全部"), 255 }, { QString::fromUtf8("数据帧"), 0 },
            { QString::fromUtf8("远程帧"), 1 } });
    m_type->setObjectName(QStringLiteral("recordFrameType"));
    connect(m_type, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_type->itemData(i);
        m_can->setFrameType(v.isValid() ? v.toInt() : CloudCanDataController::kAll);
    });
    panelBody()->addStretch(1);
    connect(m_can, &CloudCanDataController::filtersChanged, this, [this] {
        m_format->setCurrentIndex(m_format->findData(m_can->frameFormat()));
        m_type->setCurrentIndex(m_type->findData(m_can->frameType()));
    });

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
    m_table->setModel(new CanRecordTableModel(*m_can, m_table));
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
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    header->setMinimumSectionSize(80);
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

QComboBox* CloudCanDataDesktopPage::filterList(
    const QString& title, const QList<std::pair<QString, int>>& options)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    panelBody()->addWidget(rowTitle(title, this));
    auto* list = new QComboBox(this);
    list->setFixedHeight(36);
    for (const auto& [text, value] : options)
        list->addItem(text, value);
    list->setStyleSheet(QStringLiteral("QComboBox { background: %1; border: 1px solid %2; border-radius: 8px;"
                                       " padding: 0 10px; font-size: 14px; color: %3; }")
                            .arg(cssColor(ext.inputBackgroundColor), HistoryStyle::alpha(ext.textColor, 0.2),
                                cssColor(ext.textColor)));
    panelBody()->addWidget(list);
    return list;
}

void CloudCanDataDesktopPage::copyRow(int row)
{
    if (row < 0 || row >= m_can->rows().size())
        return;
    QApplication::clipboard()->setText(m_can->rows()[row].copyText());
    ToastUtil::showSuccess(QString::fromUtf8("这条记录已复制到剪贴板"));
}
