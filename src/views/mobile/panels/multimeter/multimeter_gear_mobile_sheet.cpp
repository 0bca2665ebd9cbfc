/*
 * Lays out the gear tiles and, where the model offers it, a zero button, and turns taps into calls
 * on GearModel. The sheet is made without a parent; open() puts it inside a modal dialog that owns
 * it from then on. Tiles go through chooseGear(), zeroing through askToZero() and its
 * confirmation, and both close the sheet only when the model returns true. close() rejects the
 * dialog, whose finished signal schedules its deletion and emits closed().
 */
#include "views/mobile/panels/multimeter/multimeter_gear_mobile_sheet.h"

#include "controllers/panel/families/multimeter/gear_model.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/icons.h"
#include "widgets/panel/mobile_setting_parts.h"
#include "widgets/panel/mobile_sheet_style.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace multimeter_gear_mobile_sheet
{
// The accent as a text reads it on the card and on the sheet's (and
// dialog's) own ground alike.
QColor accentOnSheet()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The outer call starts from the colour the inner one gave, so the window's ground has the
    // last word.
    return readableOn(readableOn(ext.accentColor, ext.cardBackgroundColor),
        QApplication::palette().color(QPalette::Window));
}
}

using multimeter_gear_mobile_sheet::accentOnSheet;

// The host is only remembered as the parent of the later dialog. The tiles are styled once, from
// currentGear as it stands now; nothing here restyles them afterwards. The GearModel is a child of
// the sheet and goes with it.
MultimeterGearMobileSheet::MultimeterGearMobileSheet(
    Multimeter::Model model, const QString& deviceId, std::optional<qint64> currentGear, QWidget* host)
    : QWidget(nullptr)
    , m_model(new GearModel(model, deviceId, currentGear, this, GearModel::PageSet::Phone))
    , m_host(host)
{
    setObjectName(QStringLiteral("multimeterGearMobileSheet"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    QVBoxLayout* column = nullptr;
    // sheetHead() makes the column layout and hands it back through the pointer, so nothing can be
    // added to the sheet before this call.
    QLabel* title = MobileSettingParts::sheetHead(this, QStringLiteral("gearTitle"), &column);
    title->setText(tr_(Multimeter::traits(model).gearDialogTitleKey));
    // The title must already stand in the column, because buildHeader() takes its position from
    // there.
    buildHeader(column, title);
    column->addSpacing(ScreenUtil::wPx(10));

    // Two columns side by side, each a group of 100 × 40 tiles 10 apart; the
    // current gear's filled in its fixed green with a white label.
    auto* columns = new QHBoxLayout();
    columns->setSpacing(ScreenUtil::wPx(10));
    // The first pass builds the left column and the second the right one; taking addresses avoids
    // copying the lists.
    for (const QList<int>* gears : { &m_model->leftGears(), &m_model->rightGears() }) {
        auto* list = new QVBoxLayout();
        list->setSpacing(ScreenUtil::wPx(10));
        for (int gear : *gears) {
            // The optional is tested before it is read. With no current gear, or one found in
            // neither list, no tile is filled.
            const bool selected = currentGear && *currentGear == gear;
            auto* tile = new QPushButton(this);
            tile->setObjectName(QStringLiteral("gear_%1").arg(gear));
            tile->setProperty("selectedGear", selected);
            // The button has no text of its own, so its name is set here and the label below takes
            // the same string.
            tile->setAccessibleName(tr_(Multimeter::gearLabelKey(gear)));
            tile->setFixedSize(ScreenUtil::wPx(100), ScreenUtil::wPx(40));
            // A label longer than the tile ("2-wire Resistance") goes on to
            // a second line, centred, rather than being cut at the edges.
            auto* label = new QLabel(tile->accessibleName(), tile);
            label->setObjectName(QStringLiteral("gearLabel"));
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
            // The label covers most of the tile; letting the mouse pass through it leaves press
            // and hover to the button.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* inside = new QHBoxLayout(tile);
            inside->setContentsMargins(4, 0, 4, 0);
            inside->addWidget(label);
            // The three-string arg() fills %1 to %3 in one go, which leaves %4 for the font size
            // that follows.
            tile->setStyleSheet(selected
                    ? QStringLiteral("QPushButton { background: #00D4AA; color: white; font-weight: 600;"
                                     " border: none; border-radius: 8px; font-size: %1px; }")
                          .arg(ScreenUtil::wPx(14))
                    : QStringLiteral("QPushButton { background: %1; color: %2; font-weight: 500;"
                                     " border-radius: 8px; border: 1px solid %3; font-size: %4px; }")
                          .arg(cssColor(ext.cardBackgroundColor), cssColor(ext.textColor),
                              cssColor(ext.inputBackgroundColor))
                          .arg(ScreenUtil::wPx(14)));
            // The tile's rule is scoped to QPushButton and does not reach the label, so colour and
            // weight are given again here: white and 600 when selected, the theme's text colour
            // and 500 otherwise.
            label->setStyleSheet(QStringLiteral("background: transparent; border: none; color: %1;"
                                                " font-weight: %2; font-size: %3px;")
                                     .arg(selected ? QStringLiteral("white") : cssColor(ext.textColor))
                                     .arg(selected ? 600 : 500)
                                     .arg(ScreenUtil::wPx(13)));
            // The gear is captured by value, since the loop variable is gone by the time of a
            // click.
            connect(tile, &QPushButton::clicked, this, [this, gear] { chooseGear(gear); });
            list->addWidget(tile, 0, Qt::AlignLeft);
            // Keyed by gear number, so gearButton() gives null for a gear that has no tile.
            m_tiles.insert(gear, tile);
        }
        // The stretch keeps the tiles of a shorter column at the top.
        list->addStretch(1);
        columns->addLayout(list, 1);
    }
    column->addLayout(columns);

    // Without this row m_zero stays null, and zeroButton() returns null.
    if (m_model->offersZero())
        buildZeroRow(column);
}

// The head of the sheet: a tune mark, the title and a cross that closes the
// sheet (and sends nothing).
void MultimeterGearMobileSheet::buildHeader(QVBoxLayout* column, QLabel* title)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The position is read before the title is removed: afterwards indexOf() would give -1, and
    // insertLayout() would then append the head at the bottom.
    const int at = column->indexOf(title);
    column->removeWidget(title);
    auto* head = new QHBoxLayout();
    head->setSpacing(ScreenUtil::wPx(8));
    auto* tune = new QLabel(QString::fromUtf8("\u2699"), this);
    tune->setObjectName(QStringLiteral("gearTune"));
    tune->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                            .arg(cssColor(ext.textColor))
                            .arg(ScreenUtil::spPx(18)));
    head->addWidget(tune);
    // The title takes all the spare width, which pushes the cross to the right edge.
    head->addWidget(title, 1);
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("gearClose"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setIcon(Icons::icon(Icons::Kind::Close, ext.textColor, ScreenUtil::wPx(20)));
    m_closeButton->setIconSize(QSize(ScreenUtil::wPx(20), ScreenUtil::wPx(20)));
    m_closeButton->setToolTip(tr_("close"));
    // This is the class's own close(), which rejects the dialog; QWidget::close() would only hide
    // the sheet inside it.
    connect(m_closeButton, &QToolButton::clicked, this, &MultimeterGearMobileSheet::close);
    head->addWidget(m_closeButton);
    column->insertLayout(at, head);
}

// Under the columns, past a thin divider: the zero button, a text button with
// a refresh mark at the right end of the row.
void MultimeterGearMobileSheet::buildZeroRow(QVBoxLayout* column)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    column->addSpacing(ScreenUtil::wPx(12));
    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("zeroDivider"));
    divider->setFixedHeight(1);
    QColor rule = ext.textColor;
    // The colour is a copy, so the theme's own text colour keeps its alpha.
    rule.setAlphaF(0.2);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(rule)));
    column->addWidget(divider);
    column->addSpacing(ScreenUtil::wPx(4));
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    m_zero = new QPushButton(
        QStringLiteral("\u27F3 ") + tr_(Multimeter::traits(m_model->model()).phoneZeroKey), this);
    m_zero->setObjectName(QStringLiteral("zeroButton"));
    m_zero->setFlat(true);
    m_zero->setCursor(Qt::PointingHandCursor);
    m_zero->setMinimumHeight(ScreenUtil::wPx(40));
    m_zero->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                         " font-size: %2px; padding: 0 8px; }")
                              .arg(cssColor(accentOnSheet()))
                              .arg(ScreenUtil::spPx(14)));
    connect(m_zero, &QPushButton::clicked, this, &MultimeterGearMobileSheet::askToZero);
    row->addWidget(m_zero);
    column->addLayout(row);
}

// Adding the sheet to the dialog's layout reparents it, so the sheet is deleted together with the
// dialog and serves for one showing. With a dialog already there, or the host gone, nothing is
// shown and closed() is not emitted.
void MultimeterGearMobileSheet::open()
{
    if (m_dialog || !m_host)
        return;
    // A modal dialog over the page, at most 480 wide and 40 clear of the
    // window's sides.
    m_dialog = new QDialog(m_host);
    m_dialog->setObjectName(QStringLiteral("gearDialog"));
    m_dialog->setModal(true);
    auto* frame = new QVBoxLayout(m_dialog);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(this);
    const int room = m_host->window()->width() - 2 * ScreenUtil::wPx(40);
    // With one pixel to the unit, a 360 wide window leaves 280 and the dialog takes 280; a 300
    // wide one leaves 220 and is raised to 240; a 700 wide one leaves 620 and is held to 480.
    m_dialog->setFixedWidth(std::min(ScreenUtil::wPx(480), std::max(room, ScreenUtil::wPx(240))));
    // deleteLater() waits for the event loop, so the sheet is still alive while the receivers of
    // closed() run.
    connect(m_dialog, &QDialog::finished, this, [this] {
        if (m_dialog)
            m_dialog->deleteLater();
        emit closed();
    });
    // Returns at once, without the nested event loop of exec(); the end is learnt only through
    // finished, which is why that is connected first.
    m_dialog->open();
}

// A finished dialog is hidden but may still await deletion; the visibility check keeps a second
// call from emitting closed() again.
void MultimeterGearMobileSheet::close()
{
    if (m_dialog && m_dialog->isVisible())
        m_dialog->reject();
}

bool MultimeterGearMobileSheet::isOpen() const
{
    return m_dialog && m_dialog->isVisible();
}

void MultimeterGearMobileSheet::chooseGear(int gear)
{
    if (m_model->chooseGear(gear))
        close();
}

// The pointer is guarded and turns null once the confirmation is deleted, so zeroing can be asked
// for again, but never twice at a time. The model is asked once more because this method can be
// called without the button.
void MultimeterGearMobileSheet::askToZero()
{
    if (m_confirmation || !m_model->offersZero())
        return;
    ConfirmDialog::Options options { tr_(Multimeter::traits(m_model->model()).phoneZeroTitleKey),
        tr_("zero_confirm_desc"), tr_("confirm"), tr_("cancel") };
    // The smaller line in grey.
    options.messageColor = QColor(0xFF9E9E9E);
    // Once the sheet is open, window() is the gear dialog, so the confirmation lies over it and is
    // destroyed with it.
    m_confirmation = new ConfirmDialog(options, window());
    m_confirmation->setObjectName(QStringLiteral("zeroConfirmation"));
    // A centred column: the refresh mark over the title and the smaller
    // grey line.
    if (auto* column = qobject_cast<QVBoxLayout*>(m_confirmation->layout())) {
        auto* mark = new QLabel(QStringLiteral("\u27F3"), m_confirmation);
        mark->setObjectName(QStringLiteral("zeroMark"));
        mark->setAlignment(Qt::AlignCenter);
        mark->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                                .arg(cssColor(accentOnSheet()))
                                .arg(ScreenUtil::spPx(32)));
        column->insertWidget(0, mark);
    }
    for (const char* name : { "title", "message" })
        if (auto* label = m_confirmation->findChild<QLabel*>(QString::fromLatin1(name)))
            label->setAlignment(Qt::AlignCenter);
    // "cancel" a text button beside the filled "confirm".
    m_confirmation->cancelButton()->setFlat(true);
    m_confirmation->cancelButton()->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; padding: 6px 12px; }")
            .arg(cssColor(accentOnSheet())));
    if (auto* message = m_confirmation->findChild<QLabel*>(QStringLiteral("message"))) {
        // A copy of the label's font is changed and set back, which keeps its family and weight.
        QFont smaller = message->font();
        smaller.setPixelSize(ScreenUtil::spPx(13));
        message->setFont(smaller);
    }
    m_confirmation->setAttribute(Qt::WA_DeleteOnClose);
    // Fitted after the mark and the smaller font are in place, as both change the room the content
    // needs.
    MobileSettingParts::fitDialog(m_confirmation);
    // Only acceptance is connected: cancelling sends nothing and leaves the gear sheet open.
    connect(m_confirmation, &QDialog::accepted, this, [this] {
        if (m_model->zero())
            close();
    });
    m_confirmation->open();
}
