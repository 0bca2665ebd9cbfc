#include "views/mobile/home/tool_pages.h"

#include "translations/app_translations.h"
#include "widgets/page_app_bar.h"

#include <QBoxLayout>
#include <QLabel>

ToolStandInPage::ToolStandInPage(const char* objectName, const char* titleKey, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new PageAppBar(tr_(titleKey), true, this);
    m_bar->handleBackKeysOf(this);
    layout->addWidget(m_bar);
    auto* note = new QLabel(QString::fromLatin1(objectName), this);
    note->setObjectName("standInNote");
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet("color: grey;");
    layout->addWidget(note, 1);
}

WifiConfigurationView::WifiConfigurationView(QWidget* parent)
    : ToolStandInPage("WifiConfigurationView", "bluetooth_networking", parent)
{
}

LightSenseView::LightSenseView(QWidget* parent)
    : ToolStandInPage("LightSenseView", "light_sense_networking", parent)
{
}

OfflineStorageView::OfflineStorageView(QWidget* parent)
    : ToolStandInPage("OfflineStorageView", "offline_storage", parent)
{
}
