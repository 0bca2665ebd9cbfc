#include "widgets/terminal/send_lists.h"

#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/uart_terminal.h"
#include "platform/screen_util.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace SendLists
{

SendListPanel::Setup uart(UartTerminal& t)
{
    const QColor accent = AppThemeExtension::current().accentColor;
    auto list = [&t](bool history) -> const QList<UartSendItem>& {
        return history ? t.historyList().items() : t.commonList().items();
    };
    SendListPanel::Setup s;
    s.common = &t.commonList();
    s.history = &t.historyList();
    s.count = [list](bool history) { return int(list(history).size()); };
    s.row = [list, accent](bool history, int i) {
        const UartSendItem& item = list(history)[i];
        return SendListPanel::Row { item.isHex ? QStringLiteral("HEX") : QStringLiteral("ASCII"),
            item.isHex ? accent : QColor(0xFF4CAF50), item.data };
    };
    s.send = [&t, list](bool history, int i) {
        const UartSendItem item = list(history)[i];
        t.sendFromList(item);
    };
    s.addToCommon = [&t, list](int i) { t.addToCommon(list(true)[i]); };
    s.removeCommon = [&t](int i) { t.commonList().removeAt(i); };
    s.deleteText = [list](int i) { return list(false)[i].data; };
    return s;
}

SendListPanel::Setup can(CanTerminal& t)
{
    auto list = [&t](bool history) -> const QList<CanSendItem>& {
        return history ? t.historyList().items() : t.commonList().items();
    };
    const QColor accent = AppThemeExtension::current().accentColor;
    SendListPanel::Setup s;
    s.common = &t.commonList();
    s.history = &t.historyList();
    s.count = [list](bool history) { return int(list(history).size()); };
    s.row = [list, accent](bool history, int i) {
        const CanSendItem& item = list(history)[i];
        return SendListPanel::Row { item.type, history ? QColor(0xFF4CAF50) : accent,
            QStringLiteral("ID: ") + item.id + QStringLiteral("\nData: ") + item.data };
    };
    s.send = [&t, list](bool history, int i) {
        const CanSendItem item = list(history)[i];
        t.sendFromList(item);
    };
    s.addToCommon = [&t, list](int i) { t.addToCommon(list(true)[i]); };
    s.removeCommon = [&t](int i) { t.commonList().removeAt(i); };
    s.deleteText = [list](int i) {
        const CanSendItem& item = list(false)[i];
        return item.type + QStringLiteral(" | ") + item.id + QStringLiteral(" | ") + item.data;
    };
    s.emptyCommonKey = QStringLiteral("no_common_data");
    s.emptyHistoryKey = QStringLiteral("no_history_data");
    s.addCommon = [&t] { t.addCurrentToCommon(); };
    s.clearHistory = [&t] { t.historyList().clear(); };
    // The backdrop closes the dialog.
    s.closeIconInDialog = false;
    return s;
}

BottomSheet* openSheet(QWidget* host, SendListPanel::Setup setup)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("sendListSheetContent"));
    const QPointer<QWidget> self(holder);
    // The sheet holds the content as its child: a row's tap closes it.
    auto done = [self] {
        if (self)
            if (auto* sheet = qobject_cast<BottomSheet*>(self->parentWidget()))
                sheet->close();
    };
    auto* panel = new SendListPanel(
        std::move(setup), { done, false, std::max(120, host->width() - ScreenUtil::wPx(90)), true }, holder);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(
        ScreenUtil::wPx(8), ScreenUtil::hPx(12), ScreenUtil::wPx(8), ScreenUtil::hPx(8));
    column->addWidget(panel);
    holder->setFixedHeight(ScreenUtil::hPx(420));
    auto* sheet = new BottomSheet(host, holder);
    sheet->setObjectName(QStringLiteral("sendListSheet"));
    sheet->open();
    return sheet;
}

}
