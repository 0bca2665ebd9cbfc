#pragma once

#include <QString>
#include <QWidget>

// A route's page that only frames the page it chose for the route's
// argument (a family's page from a page set, a fallback): it keeps that
// page and its class name and nothing else.
class ShownPageRoute : public QWidget
{
    Q_OBJECT
public:
    QWidget* page() const { return m_page; }
    QString pageClass() const { return m_pageClass; }

protected:
    explicit ShownPageRoute(QWidget* parent);
    // Fills the route's page with `page` (made with this as its parent).
    void show(QWidget* page, const QString& pageClass);

private:
    QWidget* m_page = nullptr;
    QString m_pageClass;
};
