/*
 * Frames one chosen page in a margin-free layout and remembers it with its class name.
 */
#include "views/shown_page_route.h"

#include <QVBoxLayout>

ShownPageRoute::ShownPageRoute(QWidget* parent)
    : QWidget(parent)
{
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
}

void ShownPageRoute::show(QWidget* page, const QString& pageClass)
{
    m_page = page;
    m_pageClass = pageClass;
    layout()->addWidget(page);
}
