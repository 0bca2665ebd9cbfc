#pragma once

#include "widgets/elided_label.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>

class DeviceNoticeController;
class QLabel;
class QPlainTextEdit;

// The texts of the notice rows. A row shows a line or a few of a message, so
// it is handed only the message's opening, kRowChars characters, many times
// what the widest row shows: a label asked to wrap and elide a message of
// 100,000 characters measures all of it for every row on every resize. The
// record keeps the whole text, and opening the notice shows it.
namespace NoticeText
{
constexpr int kRowChars = 1024;
// The text's first kRowChars characters.
QString forRow(const QString& text);
// The time line of a notice's row: its "Date" as NoticeListUtil::noticeDateText
// shows it, and no more of a text that reads as no date than of any other text.
QString dateForRow(const QVariantMap& notice);
// The height of a row like `probe` (unshown, a child of the page so that the
// page's style sheet reaches it): what every row of the list is given.
int rowHeight(QWidget* probe);
// A device notice whose message takes both lines of its row and whose other
// texts take a few characters each: the probe every card's height is
// measured on.
QVariantMap twoLineDeviceNotice();
// A tap on the device notice at `position` of the shown list: in select mode
// it toggles the notice; otherwise it marks the notice read and, when its row
// cuts the message (`cut`), shows all of it over `page`.
void tapDeviceNotice(DeviceNoticeController& notices, int position, bool cut, QWidget* page);
}

// A notice's message in a row: at most `lines` lines, the last ending in "…"
// when the text goes on, and always as tall as those lines in its font, so
// that every row of a list is as tall as the others.
class NoticeMessageLabel : public ElidedLabel
{
    Q_OBJECT
public:
    NoticeMessageLabel(int lines, QWidget* parent);
    // Once laid out, as tall as the lines it shows rather than all it may
    // (what follows it then stands right below the message).
    void setFitShownLines(bool fit);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitLines();
    bool m_fitShown = false;
    bool m_laidOut = false;
};

// The whole text of one notice, read-only and scrolling, under its title,
// with a close button. It deletes itself when closed.
class NoticeTextDialog : public QDialog
{
    Q_OBJECT
public:
    NoticeTextDialog(const QString& title, const QString& text, QWidget* parent);
    QString text() const;

    // Opens the dialog over the context (a page) and returns at once.
    static NoticeTextDialog* open(QWidget* context, const QString& title, const QString& text);

private:
    QPlainTextEdit* m_text;
};
