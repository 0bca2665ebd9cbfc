#pragma once

#include <QString>
#include <QWidget>

class PageAppBar;
class QLabel;

// A page whose feature has not been built yet: it names itself and offers the
// way back. Route pages of later features start as subclasses of it, so the
// route table already makes pages of the right class.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const QString& className, const QString& titleKey, QWidget* parent = nullptr);
    QString className() const { return m_className; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    QString m_className;
    QString m_titleKey;
    PageAppBar* m_bar;
    QLabel* m_body;
};

// The page of a route that needs a device when it was opened without one: a
// title bar over the centred text "device_info_error".
class DeviceArgumentErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit DeviceArgumentErrorPage(const QString& titleKey, QWidget* parent = nullptr);
    QString titleKey() const { return m_titleKey; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    QString m_titleKey;
    PageAppBar* m_bar;
    QLabel* m_body;
};
