#pragma once

#include <QFrame>
#include <QWidget>

class PageAppBar;
class PullToRefreshArea;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// A turning ring: the loading state of the list pages.
class LoadingSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingSpinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 40, 40 }; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    int m_angle = 0;
    int m_timer = 0;
};

// A rounded card that reports a click anywhere on it that no child control
// takes, shows the hand cursor and lifts its border while hovered. Its look
// comes from the page style sheet through the "hovered" and "selected"
// dynamic properties.
class ClickableCard : public QFrame
{
    Q_OBJECT
public:
    explicit ClickableCard(QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }

signals:
    void clicked();
    void hoveredChanged(bool hovered);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void repolish();
    bool m_hovered = false;
};

// The frame of the list pages (shares, notices): an app bar whose arrow
// closes the page, an optional band under it, and a body centred at most
// maxWidth wide that shows one of three states: a spinner, an empty state (a
// large icon over a grey text, not pullable) or the rows in a pull-to-refresh
// list. A theme change calls applyTheme(); a language change retranslate().
class ListPageFrame : public QWidget
{
    Q_OBJECT
public:
    enum class State { Loading, Empty, List };

    PageAppBar* appBar() const { return m_appBar; }
    PullToRefreshArea* listArea() const { return m_list; }
    State state() const { return m_state; }
    QString emptyText() const;
    // The rows in order (the widgets added with addRow()).
    QList<QWidget*> rows() const { return m_rows; }
    // The rows as the page's own row type (every row of a page is one).
    template <class Row> QList<Row*> rowsAs() const
    {
        QList<Row*> out;
        out.reserve(m_rows.size());
        for (QWidget* w : m_rows)
            out << static_cast<Row*>(w);
        return out;
    }

protected:
    ListPageFrame(const QString& title, int maxWidth, QWidget* parent);

    void setState(State state);
    void setEmptyText(const QString& text);
    void setEmptyIcon(const QPixmap& icon);
    // A control under the empty text (a create button).
    void addEmptyWidget(QWidget* widget);
    void clearRows();
    void addRow(QWidget* row);
    // The rebuild's first step: clears the rows, then shows the spinner while
    // loading or the empty state when there is nothing; true when the caller
    // adds the rows (and then shows the list).
    bool beginRows(bool loading, bool empty);
    // Spacing between rows and the margins around them.
    void setRowSpacing(int spacing, const QMargins& margins);
    // A widget above the body, centred at the body's width; a flush band
    // spans the whole width without margins (the phone's header bands).
    void addBand(QWidget* band, bool flush = false);
    // A widget under the body (bars that show in a mode).
    void addFooter(QWidget* footer);
    QWidget* rowParent() const;

    virtual void applyTheme() { }
    virtual void retranslate() { }
    void changeEvent(QEvent* e) override;

private:
    PageAppBar* m_appBar = nullptr;
    QVBoxLayout* m_outer = nullptr;
    QStackedWidget* m_stack = nullptr;
    LoadingSpinner* m_spinner = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QLabel* m_emptyText = nullptr;
    PullToRefreshArea* m_list = nullptr;
    QWidget* m_listContent = nullptr;
    QVBoxLayout* m_rowColumn = nullptr;
    QList<QWidget*> m_rows;
    int m_maxWidth;
    int m_appliedTheme = -1;
    State m_state = State::Loading;
};

// The centred empty state of a page that has no ListPageFrame: an icon over a
// grey text.
QWidget* makeEmptyState(
    const QPixmap& icon, const QString& text, QWidget* parent, QLabel** textLabel = nullptr);
