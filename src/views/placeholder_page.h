#pragma once

#include <QString>
#include <QWidget>

class PageAppBar;
class QLabel;

// A page of a title bar over one centred line of text. The title is a
// translation key; the line is a key too, or a literal text.
class TitledMessagePage : public QWidget
{
    Q_OBJECT
public:
    TitledMessagePage(const QString& titleKey, const QString& body, bool bodyIsKey, const QString& bodyName,
        QWidget* parent = nullptr);
    QString titleKey() const { return m_titleKey; }
    // An error icon `side` pixels square over the line, both in the middle.
    void showErrorIcon(int side);
    // No arrow in the bar: the system's back step still closes the page.
    void hideBackArrow();
    QLabel* icon() const { return m_icon; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    void paintIcon();
    int m_iconSide = 0;
    QLabel* m_icon = nullptr;
    QString m_titleKey;
    QString m_body;
    bool m_bodyIsKey;
    PageAppBar* m_bar;
    QLabel* m_label;
};

// A page whose feature has not been built yet: it names itself and offers the
// way back. Route pages of later features start as subclasses of it, so the
// route table already makes pages of the right class.
class PlaceholderPage : public TitledMessagePage
{
    Q_OBJECT
public:
    PlaceholderPage(const QString& className, const QString& titleKey, QWidget* parent = nullptr)
        : TitledMessagePage(titleKey, className, false, QStringLiteral("placeholderBody"), parent)
        , m_className(className)
    {
    }
    QString className() const { return m_className; }

private:
    QString m_className;
};

// The page of a route that needs a device when it was opened without one: a
// title bar over the centred text "device_info_error".
class DeviceArgumentErrorPage : public TitledMessagePage
{
    Q_OBJECT
public:
    explicit DeviceArgumentErrorPage(const QString& titleKey, QWidget* parent = nullptr)
        : TitledMessagePage(
            titleKey, QStringLiteral("device_info_error"), true, QStringLiteral("errorText"), parent)
    {
    }
};
