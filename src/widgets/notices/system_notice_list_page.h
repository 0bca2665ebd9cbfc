#pragma once

#include "controllers/page_controller.h"
#include "controllers/system_notice_controller.h"
#include "widgets/lists/list_page_frame.h"

#include <QUrl>

#include <functional>

class ElidedLabel;
class NoticeMessageLabel;
class SystemNoticeController;
class QLabel;
class WindowedRows;

// One system notice: its time line above a card with the notice picture, the
// title, the message (at most kMessageLines lines, ending in "…" when it goes
// on) and, when it has a link, the "view details" line.
class SystemNoticeItem : public QWidget
{
    Q_OBJECT
public:
    // `probeLines`: the lines the message is measured at until it is laid
    // out (a probe that measures a row of that many lines).
    SystemNoticeItem(const QVariantMap& notice, QWidget* parent, int probeLines = kMessageLines);
    QString dateText() const;
    QString titleText() const;
    QString messageText() const; // the whole message
    // Whether the lines shown leave some of the message out.
    bool isMessageCut() const;
    QLabel* detailsLine() const { return m_details; }
    static constexpr int kMessageLines = 3;
    ClickableCard* card() const { return m_card; }
    NoticeMessageLabel* messageLabel() const { return m_message; }

signals:
    void activated(); // a tap on the card or on the details line
    void longPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClickableCard* m_card = nullptr;
    QLabel* m_date = nullptr;
    ElidedLabel* m_title = nullptr;
    NoticeMessageLabel* m_message = nullptr;
    QString m_wholeMessage;
    QLabel* m_details = nullptr;
    class QTimer* m_hold = nullptr;
    bool m_held = false;
};

// The system notices of either page set: tapping one marks it read and opens
// its link, and shows the whole message when the card cuts it; holding it
// asks to delete it. Only the notices in view and near it are built. A failed query closes the page
// (once, and only while it is the page shown). A view of the controller it
// registers. The phone's page has the header look, the whole width and the
// page background at 90 %.
class SystemNoticeListPage : public ListPageFrame
{
    Q_OBJECT
public:
    using UrlOpener = SystemNoticeController::UrlOpener;
    enum class Look { Desktop, Phone };

    explicit SystemNoticeListPage(Look look, QWidget* parent = nullptr);
    ~SystemNoticeListPage() override;

    SystemNoticeController* controller() const { return m_controller.get(); }
    // The notices that are built (those in view and near it), top to bottom.
    QList<SystemNoticeItem*> items() const;

    // Replaces the platform opener (tests); an empty function restores QDesktopServices.
    static void setUrlOpener(UrlOpener opener);

    // Marks the notice read, then opens its link when it has one.
    void activate(int position);
    // See SystemNoticeController::_launchURL.
    void _launchURL(const QString& link);

private:
    static UrlOpener opener(); // the installed one, else the platform's
    void render();
    SystemNoticeItem* makeItem(int position, QWidget* host);
    void open(int position, bool wholeText);
    int itemHeight();
    // Each notice's row: as tall as its card with the lines its message
    // takes at the list's width; none while the list has no width yet.
    QList<int> rowHeights();
    void closeAfterFailure();
    bool eventFilter(QObject* watched, QEvent* event) override;

    PageController<SystemNoticeController> m_controller;
    bool m_closing = false;
    WindowedRows* m_rows = nullptr;
    int m_heightsWidth = -1; // the width the rows were measured at
};
