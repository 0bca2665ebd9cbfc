#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The bar at the top of an inner page: a back button (when the page can go
// back) and the page title.
class PageAppBar : public QWidget
{
    Q_OBJECT
public:
    explicit PageAppBar(const QString& title, bool showBack = true, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QToolButton* backButton() const { return m_back; }
    // A back step while `page` is the top layer (back_step.h) does what the
    // back button does. Only for a bar with a back button.
    void handleBackKeysOf(QWidget* page);
    // The title centred between the back button and an equal space.
    void centreTitle();
    // The phone's look of some pages: the theme's header colours, the title
    // centred, 18 pixels high.
    void useHeaderColours();

    // The phone's look: the header colours and the title centred, `titleSize`
    // pixels high (already scaled by the caller).
    void setHeaderLook(int titleSize);
    bool hasHeaderLook() const { return m_titleSize > 0; }
    // The rule pages' bar: the theme's accent with white title and arrow, its
    // lower corners curved by `radius` pixels.
    void setAccentLook(int radius);
    // No colour of its own over the page and the back arrow in the accent
    // colour (the account pages' bar, without a title).
    void setBareLook();
    // The back arrow's size (20 unless set).
    void setBackIconSize(int size);
    // The title's size in the card-coloured look (18 at start).
    void setPlainTitleSize(int titleSize);
    // A control at the bar's right end (the phone pages' menu and add buttons),
    // drawn in the bar's foreground colour by its owner.
    void addAction(QWidget* action);
    // The colour of the bar's text and icons.
    QColor foreground() const;
    // The bar's background in the header look.
    QColor headerBackground() const;

signals:
    void backRequested();

protected:
    void changeEvent(QEvent* e) override;

private:
    void applyTheme();
    int m_appliedTheme = -1; // which theme the styles were built for (-1: none yet)
    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_balance = nullptr; // keeps a centred title centred
    int m_titleSize = 0;
    int m_accentRadius = -1; // -1: not the accent look
    bool m_bare = false;
    int m_plainTitleSize = 18;
    int m_backIconSize = 20;
};
