/*
 * Fills a bottom sheet with option buttons and lets a coroutine await the choice. The widget
 * itself only emits chosen() with the index; choose() stores that index, closes the sheet and
 * returns once the sheet reports closed.
 */
#include "widgets/lists/option_sheet.h"

#include "platform/screen_util.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

OptionSheet::OptionSheet(const QList<OptionDialog::Option>& options, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OptionSheet"));
    auto* column = new QVBoxLayout(this);
    // Clear of the rounded corners above and of the screen's bottom edge below.
    column->setContentsMargins(8, BottomSheet::kCornerRadius, 8, int(ScreenUtil::h(24)));
    column->setSpacing(0);
    const QColor text = AppThemeExtension::current().textColor;
    for (int i = 0; i < options.size(); ++i) {
        auto* b = new QPushButton(options[i].icon, options[i].text, this);
        b->setObjectName(QStringLiteral("option"));
        b->setFlat(true);
        b->setMinimumHeight(int(ScreenUtil::h(48)));
        b->setIconSize(QSize(22, 22));
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 16px; color: %1;"
                                        " border: none; font-size: %2px; }")
                             .arg(cssColor(options[i].destructive ? QColor(0xFFF44336) : text))
                             .arg(int(ScreenUtil::sp(15))));
        // The index is sent unshifted, as dismissal is told apart by the initial -1 in choose()
        // and not by a result code.
        connect(b, &QPushButton::clicked, this, [this, i] { emit chosen(i); });
        column->addWidget(b);
        m_buttons << b;
    }
}

QCoro::Task<int> OptionSheet::choose(QWidget* host, QList<OptionDialog::Option> options)
{
    auto* content = new OptionSheet(options);
    QPointer<BottomSheet> sheet = new BottomSheet(host, content);
    // Stays -1 unless an option is clicked, which is what a dismissed sheet returns.
    int choice = -1;
    // The lambda writes to a local of the suspended coroutine, which lives on in its frame during
    // the wait. The choice is stored before close(), so it is already set when closed resumes the
    // coroutine.
    QObject::connect(content, &OptionSheet::chosen, sheet.data(), [&choice, sheet](int i) {
        choice = i;
        sheet->close();
    });
    sheet->open();
    co_await qCoro(sheet.data(), &BottomSheet::closed);
    co_return choice;
}
