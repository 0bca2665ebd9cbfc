#include "views/desktop/cloud_records/cloud_record_desktop_page.h"

#include "controllers/cloud_records/cloud_record_controller.h"
#include "platform/host_settings.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_quick_range_dialog.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_records/record_dialogs.h"
#include "widgets/elided_label.h"
#include "widgets/panel/sub_page_bar.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
CloudRecordDesktopPage::UrlOpener& urlOpener()
{
    static CloudRecordDesktopPage::UrlOpener opener;
    return opener;
}
}

void CloudRecordDesktopPage::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

CloudRecordDesktopPage::CloudRecordDesktopPage(std::unique_ptr<CloudRecordController> controller, Texts texts,
    LanguageController* language, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_texts(std::move(texts))
    , m_language(language)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    column->addWidget(buildTopBar());
    auto* band = new QHBoxLayout();
    band->setContentsMargins(16, 0, 16, 16);
    band->setSpacing(16);
    band->addWidget(buildControlPanel());
    band->addWidget(buildDataCard(), 1);
    column->addLayout(band, 1);

    CloudRecordController* c = m_controller.get();
    connect(c, &CloudRecordController::infoChanged, this, &CloudRecordDesktopPage::refreshInfo);
    connect(c, &CloudRecordController::startTimeChanged, this, &CloudRecordDesktopPage::refreshTimes);
    connect(c, &CloudRecordController::endTimeChanged, this, &CloudRecordDesktopPage::refreshTimes);
    refreshInfo();
    refreshTimes();
}

CloudRecordDesktopPage::~CloudRecordDesktopPage()
{
    // The dialogs work on the controller, and their countdowns end with them.
    for (const QPointer<QDialog>& d : m_dialogs)
        delete d.data();
    m_controller->disconnect(this);
}

void CloudRecordDesktopPage::start()
{
    m_controller->onInit();
    m_controller->loadContacts();
}

QLabel* CloudRecordDesktopPage::rowTitle(const QString& text, QWidget* parent)
{
    return HistoryStyle::label(text, 13, parent);
}

QWidget* CloudRecordDesktopPage::buildTopBar()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* bar = HistoryStyle::card(QStringLiteral("recordTopBar"), this);
    auto* outer = new QHBoxLayout();
    outer->setContentsMargins(16, 0, 16, 0);
    outer->addWidget(bar);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(32);
    m_back = HistoryStyle::actionButton(
        QString::fromUtf8("←"), m_texts.back, [this] { closeSubPage(this); }, bar);
    m_back->setObjectName(QStringLiteral("recordBack"));
    row->addWidget(m_back, 0, Qt::AlignVCenter);

    QColor dim = ext.textColor;
    dim.setAlphaF(0.7f);
    auto* identity = new QVBoxLayout();
    identity->setSpacing(6);
    auto* first = new QHBoxLayout();
    first->setSpacing(32);
    first->addWidget(
        HistoryStyle::label(m_texts.deviceIdLine + m_controller->device().deviceId, 13, bar, false, dim));
    auto* name = new ElidedLabel(bar);
    name->setFullText(m_controller->device().deviceName);
    name->setObjectName(QStringLiteral("recordDeviceName"));
    name->setStyleSheet(
        QStringLiteral("font-size: 18px; font-weight: bold; color: %1; background: transparent;")
            .arg(cssColor(ext.textColor)));
    first->addWidget(name, 1);
    identity->addLayout(first);
    m_info = HistoryStyle::label(QString(), 12, bar, false, dim);
    m_info->setObjectName(QStringLiteral("recordInfoLine"));
    // A narrow window breaks the line rather than cutting the stored period off.
    m_info->setWordWrap(true);
    identity->addWidget(m_info);
    row->addLayout(identity, 1);

    m_delete = HistoryStyle::actionButton(
        QString::fromUtf8("🗑"), QString::fromUtf8("清空云端数据"), [this] { showDeleteDialog(); }, bar);
    m_delete->setObjectName(QStringLiteral("recordDelete"));
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
    auto* holder = new QWidget(this);
    holder->setLayout(outer);
    return holder;
}

QPushButton* CloudRecordDesktopPage::timeBox(QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* box = new QPushButton(parent);
    box->setFixedHeight(40);
    box->setCursor(Qt::PointingHandCursor);
    box->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 8px;"
                       " padding: 0 12px; text-align: left; font-size: 14px; font-weight: 600;"
                       " color: %3; }")
            .arg(cssColor(ext.inputBackgroundColor), HistoryStyle::alpha(ext.textColor, 0.2),
                cssColor(ext.accentColor)));
    // The calendar icon stands at the box's right end, whatever the time's width.
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->addStretch(1);
    auto* icon = new QLabel(QString::fromUtf8("📅"), box);
    icon->setObjectName(QStringLiteral("recordTimeIcon"));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setStyleSheet(QStringLiteral("background: transparent; font-size: 14px; color: %1;")
                            .arg(cssColor(ext.accentColor)));
    row->addWidget(icon);
    return box;
}

QWidget* CloudRecordDesktopPage::buildControlPanel()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* panel = HistoryStyle::card(QStringLiteral("recordControlPanel"), this);
    panel->setFixedWidth(350);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(panel);
    header->setObjectName(QStringLiteral("recordPanelHeader"));
    header->setStyleSheet(QStringLiteral("#recordPanelHeader { border-bottom: 1px solid %1; }")
                              .arg(HistoryStyle::alpha(ext.textColor, 0.12)));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->addWidget(HistoryStyle::label(m_texts.panelIcon, 16, header, false, ext.accentColor));
    headerRow->addWidget(HistoryStyle::label(m_texts.panelTitle, 16, header, true), 1);
    column->addWidget(header);

    auto* scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("recordPanelBody"));
    body->setStyleSheet(QStringLiteral("#recordPanelBody { background: transparent; }"));
    m_panelBody = new QVBoxLayout(body);
    m_panelBody->setContentsMargins(16, 16, 16, 16);
    m_panelBody->setSpacing(6);
    m_panelBody->addWidget(rowTitle(QString::fromUtf8("起始时间"), body));
    m_start = timeBox(body);
    m_start->setObjectName(QStringLiteral("recordStartTime"));
    connect(m_start, &QPushButton::clicked, this, [this] { showPicker(true); });
    m_panelBody->addWidget(m_start);
    m_panelBody->addSpacing(10);
    m_panelBody->addWidget(rowTitle(QString::fromUtf8("截止时间"), body));
    m_end = timeBox(body);
    m_end->setObjectName(QStringLiteral("recordEndTime"));
    connect(m_end, &QPushButton::clicked, this, [this] { showPicker(false); });
    m_panelBody->addWidget(m_end);
    m_panelBody->addSpacing(18);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    column->addWidget(buildControlFooter(panel));
    return panel;
}

// The help and quick-pick links over the query and mail buttons.
QWidget* CloudRecordDesktopPage::buildControlFooter(QWidget* panel)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* footer = new QWidget(panel);
    footer->setObjectName(QStringLiteral("recordPanelFooter"));
    footer->setStyleSheet(
        QStringLiteral("#recordPanelFooter { background: %1; border-bottom-left-radius: 12px;"
                       " border-bottom-right-radius: 12px; }")
            .arg(cssColor(ext.highlightBackgroundColor)));
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(16, 16, 16, 16);
    footerColumn->setSpacing(12);
    auto* links = new QHBoxLayout();
    links->setSpacing(16);
    m_help = new QPushButton(QString::fromUtf8("ⓘ ") + tr_("use_help"), footer);
    m_help->setObjectName(QStringLiteral("recordHelp"));
    m_help->setFlat(true);
    m_help->setCursor(Qt::PointingHandCursor);
    m_help->setStyleSheet(
        QStringLiteral("border: none; font-size: 14px; color: %1;").arg(cssColor(ext.textColor)));
    connect(m_help, &QPushButton::clicked, this, &CloudRecordDesktopPage::openHelp);
    links->addWidget(m_help);
    m_quick = new QPushButton(QString::fromUtf8("⚡ ") + tr_("quick_short"), footer);
    m_quick->setObjectName(QStringLiteral("recordQuick"));
    m_quick->setFixedHeight(32);
    m_quick->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 8px; font-size: 12px;"
                       " color: %1; background: %2; }")
            .arg(cssColor(ext.headerForegroundColor), cssColor(ext.buttonBackgroundColor)));
    connect(m_quick, &QPushButton::clicked, this, [this] { showQuickDateTimeDialog(); });
    links->addWidget(m_quick, 1);
    footerColumn->addLayout(links);
    auto wide = [footer](const QString& text, const QColor& background, const char* name) {
        auto* b = new QPushButton(text, footer);
        b->setObjectName(QString::fromUtf8(name));
        b->setFixedHeight(40);
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 8px; font-size: 14px;"
                                        " color: white; background: %1; }")
                             .arg(cssColor(background)));
        return b;
    };
    m_query = wide(QString::fromUtf8("☁ 查询云端数据"), ext.accentColor, "recordQuery");
    connect(m_query, &QPushButton::clicked, this, &CloudRecordDesktopPage::query);
    footerColumn->addWidget(m_query);
    m_mail = wide(QString::fromUtf8("✉ 发送到邮箱"), ext.buttonBackgroundColor, "recordMail");
    connect(m_mail, &QPushButton::clicked, this, [this] { showSendToMailDialog(); });
    footerColumn->addWidget(m_mail);
    return footer;
}

QWidget* CloudRecordDesktopPage::buildDataCard()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* card = HistoryStyle::card(QStringLiteral("recordDataCard"), this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(card);
    header->setObjectName(QStringLiteral("recordDataHeader"));
    header->setStyleSheet(QStringLiteral("#recordDataHeader { border-bottom: 1px solid %1; }")
                              .arg(HistoryStyle::alpha(ext.textColor, 0.12)));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->addWidget(HistoryStyle::label(m_texts.dataIcon, 16, header, false, ext.accentColor));
    headerRow->addWidget(HistoryStyle::label(m_texts.dataTitle, 16, header, true), 1);
    if (!m_texts.dataHint.isEmpty()) {
        QColor dim = ext.textColor;
        dim.setAlphaF(0.6f);
        headerRow->addWidget(HistoryStyle::label(m_texts.dataHint, 12, header, false, dim));
    }
    column->addWidget(header);
    m_dataBody = new QVBoxLayout();
    m_dataBody->setContentsMargins(16, 16, 16, 16);
    column->addLayout(m_dataBody, 1);
    return card;
}

void CloudRecordDesktopPage::refreshInfo()
{
    m_info->setText(m_controller->summaryLine());
}

void CloudRecordDesktopPage::refreshTimes()
{
    m_start->setText(m_controller->startTimeText());
    m_end->setText(m_controller->endTimeText());
}

template <class D> D* CloudRecordDesktopPage::keep(D* dialog)
{
    m_dialogs.append(dialog);
    return dialog;
}

void CloudRecordDesktopPage::showPicker(bool start)
{
    keep(RecordDialogs::picker(*m_controller, start, m_language, window()));
}

void CloudRecordDesktopPage::query()
{
    RecordDialogs::query(*m_controller);
}

HistoryQuickRangeDialog* CloudRecordDesktopPage::showQuickDateTimeDialog()
{
    return keep(RecordDialogs::quickRange(*m_controller, window(), m_texts.dialogs));
}

HistoryEmailDialog* CloudRecordDesktopPage::showSendToMailDialog()
{
    return keep(RecordDialogs::email(*m_controller, window(), m_texts.dialogs));
}

HistoryDeleteDialog* CloudRecordDesktopPage::showDeleteDialog()
{
    HistoryDeleteDialog* dialog
        = RecordDialogs::remove(*m_controller, m_texts.deleteRefusal, m_texts.deletion, window());
    return dialog ? keep(dialog) : nullptr;
}

void CloudRecordDesktopPage::openHelp()
{
    const QUrl url(HostSettings::cloudHelpUrl());
    // Nothing is reported when no browser takes it.
    if (urlOpener())
        urlOpener()(url);
    else
        QDesktopServices::openUrl(url);
}
