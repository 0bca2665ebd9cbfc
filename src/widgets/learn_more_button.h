#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <QUrl>

#include <functional>
#include <optional>

// A small button with a help icon and "learn_more" that opens a help page in
// the platform's browser; when the page cannot be opened it shows the error
// toast "cannot_open_link".
class LearnMoreButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Asks the platform to open an address; false when it cannot.
    using UrlOpener = std::function<bool(const QUrl& url)>;

    struct Style {
        std::optional<QMargins> insets; // 12 left/right, 6 top/bottom when not given
        double borderRadius = 4;
        QColor backgroundColor = Qt::white;
        double iconSize = 14;
        double fontSize = 12;
    };

    explicit LearnMoreButton(QString url, QWidget* parent = nullptr);
    LearnMoreButton(QString url, Style style, QWidget* parent = nullptr);

    QString url() const { return m_url; }
    QMargins insets() const { return m_insets; }

    // Replaces the platform opener (tests); an empty function restores QDesktopServices.
    static void setUrlOpener(UrlOpener opener);

    // Opens the address, or shows the error toast. True when the platform took it.
    bool openUrl();
    // The same for any address (other help links share the opener and the toast).
    static bool openAddress(const QString& address);

    QSize sizeHint() const override;

    static const QColor kLinkColor; // FF49A1FF

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;

    QString m_url;
    Style m_style;
    QMargins m_insets;
};
