/*
 * Builds the query card in its desktop or phone form: the time fields, an optional choice row, the
 * check boxes, the help and quick ranges, and a strip of action buttons. Input goes to the
 * HistoryQueryModel, and the model's signals bring refreshFields() and refreshBusy() back to
 * update the widgets, so the model holds the values and the widgets only show them. Quick ranges,
 * download and e-mail leave through the callbacks in m_actions. The builders run once, from the
 * constructor, and their order counts, since later steps use widgets that earlier ones stored in
 * members.
 */
#include "widgets/cloud_history/history_query_card.h"

#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_query_model.h"
#include "controllers/language_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/arrow_choice.h"
#include "widgets/cloud_history/history_date_time_picker.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/icons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

// The model is a child of the card and goes with it. The form is fixed here: the builders read
// m_form while they run, and nothing rebuilds the card afterwards.
HistoryQueryCard::HistoryQueryCard(CloudHistoryController& controller, Actions actions,
    LanguageController* language, QWidget* parent, Form form)
    : QFrame(parent)
    , m_model(new HistoryQueryModel(controller, this))
    , m_actions(std::move(actions))
    , m_form(form)
    , m_language(language)
{
    setObjectName(QStringLiteral("historyQueryCard"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The phone's card: the highlight background with its corners of 8, the
    // fields on a panel of the card background inside it.
    if (form == Form::Phone)
        setStyleSheet(QStringLiteral("#historyQueryCard { background: %1; border-radius: 8px; }"
                                     " #historyQueryUpper { background: %2; border-radius: 8px; }")
                          .arg(cssColor(ext.highlightBackgroundColor), cssColor(ext.cardBackgroundColor)));
    else
        setStyleSheet(QStringLiteral("#historyQueryCard { background: %1; border-radius: 12px; }")
                          .arg(cssColor(ext.cardBackgroundColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Both halves must stand before the connections below: refreshFields() uses m_start, m_end and
    // m_marked, and refreshBusy() the query button, without testing them for null.
    column->addWidget(buildUpper());
    column->addWidget(buildActionStrip());

    connect(m_model, &HistoryQueryModel::rangeChanged, this, &HistoryQueryCard::refreshFields);
    connect(m_model, &HistoryQueryModel::optionsChanged, this, &HistoryQueryCard::refreshFields);
    connect(m_model, &HistoryQueryModel::busyChanged, this, &HistoryQueryCard::refreshBusy);
    connect(m_marked, &QCheckBox::toggled, m_model, &HistoryQueryModel::setOnlyMarked);
    // Fills the fields once by hand, as the model's signals only report later changes.
    refreshFields();
}

QWidget* HistoryQueryCard::buildUpper()
{
    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("historyQueryUpper"));
    upper->setAttribute(Qt::WA_StyledBackground);
    auto* rows = new QVBoxLayout();
    const int side = m_form == Form::Phone ? 12 : 16;
    if (m_form == Form::Phone) {
        // The fields at the left, the card's picture 20 to their right.
        auto* beside = new QHBoxLayout(upper);
        beside->setContentsMargins(side, 14, side, 12);
        beside->setSpacing(ScreenUtil::wPx(20));
        // Only the rows stretch; the picture keeps its fixed edge. The rows must be placed here,
        // before they are filled, for the same reason as on the desktop below.
        beside->addLayout(rows, 1);
        const int edge = ScreenUtil::wPx(100);
        m_picture = new QLabel(upper);
        m_picture->setObjectName(QStringLiteral("historyQueryPicture"));
        m_picture->setFixedSize(edge, edge);
        m_picture->setPixmap(pictureOf(kPicturePath, AppTheme::currentIsDark(), edge));
        beside->addWidget(m_picture, 0, Qt::AlignTop);
    } else {
        // The rows must belong to the widget before they are filled: addOptionRow() and
        // addFieldRow() take the parent of their labels and fields from rows->parentWidget(),
        // which is null for a layout not yet placed.
        upper->setLayout(rows);
        rows->setContentsMargins(side, 14, side, 12);
    }
    // The phone's end row 10 under the start row; the desktop's rows 16 apart.
    rows->setSpacing(m_form == Form::Phone ? 10 : 16);
    // Without such a row m_option stays null, and refreshFields() passes over it.
    if (m_model->queryOptionRow())
        addOptionRow(rows);
    addFieldRow(rows, QStringLiteral("start_colon"), m_start, true);
    addFieldRow(rows, QStringLiteral("end_colon"), m_end, false);
    rows->addLayout(buildOptions(upper));
    // The fields start at one edge: the desktop's labels are 56 wide at least,
    // the phone's as wide as the widest of them (the picture needs the room).
    int labelWidth = m_form == Form::Desktop ? 56 : 0;
    // Runs after the rows are added, since each of them appends its label to m_rowLabels. Labels
    // 38 and 44 wide give 44 for both on the phone and 56 for both on the desktop; a label of 60
    // would widen them all to 60.
    for (QLabel* label : m_rowLabels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : m_rowLabels)
        label->setMinimumWidth(labelWidth);
    if (m_model->hasEnergyOption()) {
        // The family's second box, on a line of its own: beside the first
        // the row has no room for both texts. The phone's stands under the
        // marked-only line, above the help and the quick ranges.
        m_energy = new QCheckBox(tr_("energy_by_time"), upper);
        m_energy->setObjectName(QStringLiteral("historyEnergyByTime"));
        // Look and direction are copied from the marked-only box, so buildOptions() must have run
        // before this.
        m_energy->setStyleSheet(m_marked->styleSheet());
        m_energy->setLayoutDirection(m_marked->layoutDirection());
        // Index 1 puts the box between the marked-only line (0) and the help line, which moves to
        // 2. The box is laid out right to left, which would turn a plain AlignLeft into the right
        // edge; AlignAbsolute keeps it at the left.
        if (m_phoneLines)
            m_phoneLines->insertWidget(1, m_energy, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        else
            rows->addWidget(m_energy);
        connect(m_energy, &QCheckBox::toggled, m_model, &HistoryQueryModel::setEnergyByTime);
    }
    return upper;
}

// The field is a reference to the member pointer, so one method creates both m_start and m_end. It
// gets no text here; refreshFields() sets that.
void HistoryQueryCard::addFieldRow(
    QVBoxLayout* rows, const QString& labelKey, QPushButton*& field, bool start)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    QWidget* upper = rows->parentWidget();
    auto* row = new QHBoxLayout();
    auto* label = HistoryStyle::label(tr_(labelKey), 14, upper);
    m_rowLabels.append(label);
    row->addWidget(label);
    field = new QPushButton(upper);
    field->setObjectName(start ? QStringLiteral("historyStartField") : QStringLiteral("historyEndField"));
    field->setFlat(true);
    field->setCursor(Qt::PointingHandCursor);
    field->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 15px; text-align: left;"
                                        " border: none; border-bottom: 1px solid %1; padding: 2px 0px; }")
                             .arg(cssColor(ext.accentColor)));
    row->addWidget(field, 1);
    rows->addLayout(row);
    // The time is read from the model at the click, so the picker opens on the current value. The
    // picked time goes to pickStart() or pickEnd() and not into the button, whose text is written
    // in refreshFields() alone. The inner callbacks hold a bare this, which showDateTimePicker()
    // guards.
    connect(field, &QPushButton::clicked, this, [this, start] {
        if (start)
            showDateTimePicker(m_model->startTime(), [this](const QDateTime& t) { m_model->pickStart(t); });
        else
            showDateTimePicker(m_model->endTime(), [this](const QDateTime& t) { m_model->pickEnd(t); });
    });
}

void HistoryQueryCard::addOptionRow(QVBoxLayout* rows)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // Dereferenced without a test: call this only where the model has an option row, as
    // buildUpper() does.
    const HistoryQueryOption& option = *m_model->queryOptionRow();
    QWidget* upper = rows->parentWidget();
    auto* row = new QHBoxLayout();
    auto* label = HistoryStyle::label(tr_(option.labelKey), 14, upper);
    m_rowLabels.append(label);
    row->addWidget(label);
    // The box's one border round its background: the open mark is drawn by
    // the box itself, so the style draws no frame of its own button over it.
    auto* choice = new ArrowChoice(ext.textColor, 16, upper);
    m_option = choice;
    m_option->setObjectName(QStringLiteral("historyQueryOption"));
    m_option->setFixedHeight(32);
    // The width hint comes from six characters and not from the longest entry, so a long label
    // cannot widen the card; the stretch below gives the box the rest of the row.
    m_option->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_option->setMinimumContentsLength(6);
    m_option->setStyleSheet(QStringLiteral("QComboBox { color: %1; background: %2; font-size: 14px;"
                                           " border: 1px solid %3; border-radius: 6px; padding: 0px 8px; }"
                                           " QComboBox QAbstractItemView { color: %1; background: %2; }")
                                .arg(cssColor(ext.textColor), cssColor(ext.cardBackgroundColor),
                                    HistoryStyle::alpha(ext.textColor, 0.3))
        + choice->arrowRoomSheet());
    // The code travels as the item's data, so both directions go by code and the position of an
    // entry in the list carries no meaning.
    for (const HistoryQueryOption::Entry& e : option.entries)
        m_option->addItem(e.label, e.code);
    row->addWidget(m_option, 1);
    rows->addLayout(row);
    // activated fires on the user's choice only, not when refreshFields() sets the index.
    connect(m_option, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_model->setQueryOption(m_option->itemData(index).toInt());
    });
}

// Returns a layout not yet placed in any widget, which is why the parent comes in as an argument.
// It also sets m_marked, and on the phone m_phoneLines, both needed by buildUpper() for the energy
// box.
QLayout* HistoryQueryCard::buildOptions(QWidget* upper)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // Query options: the marked-only box (a family with further options adds them here).
    auto* options = new QHBoxLayout();
    m_marked = new QCheckBox(tr_("query_marked_only"), upper);
    m_marked->setObjectName(QStringLiteral("historyMarkedOnly"));
    m_marked->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(cssColor(ext.textColor)));
    if (m_form == Form::Phone) {
        // The phone's row: the words first, the box after them, outlined in
        // the accent colour (filled with it when ticked).
        m_marked->setLayoutDirection(Qt::RightToLeft);
        m_marked->setStyleSheet(
            QStringLiteral("QCheckBox { font-size: 14px; color: %1; spacing: 8px; }"
                           " QCheckBox::indicator { width: 14px; height: 14px; border: 2px solid %2;"
                           " border-radius: 3px; background: transparent; }"
                           " QCheckBox::indicator:checked { background: %2; }")
                .arg(cssColor(ext.textColor), cssColor(ext.accentColor)));
    }
    options->addWidget(m_marked);
    // On the desktop this pushes the help and the quick button to the right edge; on the phone the
    // box has the line to itself and stays at the left.
    options->addStretch(1);
    // A phone's row has no room for the box, the help and the quick ranges.
    QBoxLayout* tools = options;
    // Stays null on the desktop, and the spacing, the closing stretch and the returned layout
    // below are chosen by it.
    QVBoxLayout* lines = nullptr;
    if (m_form == Form::Phone) {
        lines = new QVBoxLayout();
        m_phoneLines = lines;
        lines->setSpacing(8);
        lines->addLayout(options);
        tools = new QHBoxLayout();
        tools->setSpacing(0);
        lines->addLayout(tools);
    }
    QPushButton* help = m_form == Form::Phone ? phoneHelpLink(upper) : nullptr;
    // The desktop's help is an ordinary button with an icon; the phone's already exists here. Both
    // share the name and the click set below.
    if (!help) {
        help = new QPushButton(tr_("time_interval"), upper);
        help->setFlat(true);
        help->setIcon(QIcon(helpMark(ext.accentColor, 16)));
        help->setIconSize(QSize(16, 16));
        help->setStyleSheet(
            QStringLiteral("color: %1; font-size: 13px; border: none;").arg(cssColor(ext.accentColor)));
    }
    help->setObjectName(QStringLiteral("historyIntervalHelp"));
    connect(help, &QPushButton::clicked, this, &HistoryQueryCard::showTimeIntervalDialog);
    tools->addWidget(help);
    m_help = help;
    // The phone's quick button follows the help 20 after it.
    if (lines)
        tools->addSpacing(ScreenUtil::wPx(20));
    auto* quick = HistoryStyle::raisedButton(QString::fromUtf8("⚡"), tr_("quick_short"), upper, 12);
    quick->setProperty("historyKey", QStringLiteral("quick_short"));
    // The callback is looked up at the click, and an empty one makes the button do nothing.
    connect(quick, &QPushButton::clicked, this, [this] {
        if (m_actions.quick)
            m_actions.quick();
    });
    tools->addWidget(quick);
    if (lines)
        tools->addStretch(1);
    m_buttons.append(quick);
    // The two layouts are of different classes, neither derived from the other, so one is cast to
    // give the conditional a common type.
    return lines ? static_cast<QLayout*>(lines) : options;
}

// The phone's help link: the mark in the accent colour and the words in the
// text colour, both at 80 % on the card, as the card fixes them.
QPushButton* HistoryQueryCard::phoneHelpLink(QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* help = new QPushButton(parent);
    help->setFlat(true);
    help->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; }"));
    auto* row = new QHBoxLayout(help);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ScreenUtil::wPx(4));
    // Adds one label to the link's row and returns it, so the mark and the words share their
    // colour, opacity and size rules.
    const auto part = [help, &row](const QString& text, const QColor& colour) {
        QLabel* l = HistoryStyle::label(text, ScreenUtil::spPx(13), help);
        l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                             .arg(cssColor(withAlpha(colour, 0.8)))
                             .arg(ScreenUtil::spPx(13)));
        // Presses on the mark or the words go to the button beneath, which carries the click.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(l);
        return l;
    };
    QLabel* mark = part(QString(), ext.accentColor);
    mark->setObjectName(QStringLiteral("historyIntervalHelpMark"));
    const int side = ScreenUtil::spPx(16);
    // A style sheet's colour does not tint a pixmap, so the mark is painted at 80 % itself.
    mark->setPixmap(helpMark(withAlpha(ext.accentColor, 0.8), side));
    mark->setFixedSize(side, side);
    part(tr_("time_interval"), ext.textColor)->setObjectName(QStringLiteral("historyIntervalHelpText"));
    // A push button takes its size from its own text and icon, here empty, and not from a layout
    // inside it. Without this minimum the labels would be squeezed.
    help->setMinimumSize(row->sizeHint());
    return help;
}

// The help mark: a question mark in a circle.
QPixmap HistoryQueryCard::helpMark(const QColor& colour, int side)
{
    // The pixmap is made in device pixels and painted in logical ones: side 16 at a ratio of 2
    // gives 32 by 32 pixels, still drawn as 16.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap out(QSize(side, side) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is inset by half the pen, so the stroke is not cut at the edge. For side 16 the
    // pen is 1.6 and the circle 14.4 wide from 0.8; below side 15 the pen stays at 1.5.
    const qreal pen = std::max(1.5, side / 10.0);
    painter.setPen(QPen(colour, pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(pen / 2, pen / 2, side - pen, side - pen));
    QFont font = painter.font();
    // Side 16 gives a figure of 11 pixels; side 8 would give 5 and is held at 6.
    font.setPixelSize(std::max(6, side * 11 / 16));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("?"));
    return out;
}

// The result is a square of the given side whatever the image's proportions, transparent where the
// image does not reach.
QPixmap HistoryQueryCard::pictureOf(const QString& path, bool dark, int side)
{
    QPixmap out(side, side);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage image(path);
    // An image that cannot be loaded gives a grey tile with a broken-image mark, the same in both
    // themes. For side 100 the mark is 40 wide and starts at 30.
    if (image.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFFE0E0E0));
        painter.drawRoundedRect(QRectF(0, 0, side, side), 4, 4);
        const double mark = std::min(40.0 * side / 100.0, double(side));
        Icons::paint(painter, Icons::Kind::BrokenImage,
            QRectF((side - mark) / 2, (side - mark) / 2, mark, mark), QColor(0xFF9E9E9E));
        return out;
    }
    // Fitted whole and centred: an image of 200 by 100 in side 100 becomes 100 by 50 and is drawn
    // from (0, 25).
    const QImage fitted = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (dark)
        painter.setOpacity(0.7);
    painter.drawImage(QPointF((side - fitted.width()) / 2.0, (side - fitted.height()) / 2.0), fitted);
    return out;
}

QWidget* HistoryQueryCard::buildActionStrip()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("historyActionStrip"));
    // The lower corners repeat the card's own radius, 8 or 12; a smaller one would let the strip's
    // background stand out past the card's rounding.
    strip->setStyleSheet(
        QStringLiteral("#historyActionStrip { background: %1; border-bottom-left-radius: %2px;"
                       " border-bottom-right-radius: %2px; }")
            .arg(cssColor(ext.highlightBackgroundColor))
            .arg(m_form == Form::Phone ? 8 : 12));
    auto* actionsRow = new QHBoxLayout(strip);
    actionsRow->setContentsMargins(12, 10, 12, 10);
    // The phone's three buttons 12 apart.
    actionsRow->setSpacing(m_form == Form::Phone ? ScreenUtil::wPx(12) : 10);
    // Each key serves twice, as the translation key of the text and as the name that button()
    // finds the button by. A key changed here must change in the lookups below and in
    // refreshBusy().
    const struct {
        const char* key;
        const char* icon;
    } buttons[] = { { "query_data", "☁" }, { "download_file", "⤓" }, { "send_email", "✉" } };
    for (const auto& b : buttons) {
        // The phone's recolouring replaces the exact text "color: white;" in the button's sheet; a
        // sheet without that text would stay as it is.
        auto* button
            = HistoryStyle::raisedButton(QString::fromUtf8(b.icon), tr_(QString::fromLatin1(b.key)), strip);
        // The phone's icons and words in the header foreground colour, the
        // desktop's white.
        if (m_form == Form::Phone)
            button->setStyleSheet(button->styleSheet().replace(QStringLiteral("color: white;"),
                QStringLiteral("color: %1;").arg(cssColor(ext.headerForegroundColor))));
        button->setProperty("historyKey", QString::fromLatin1(b.key));
        // Expanding widths with an equal stretch share the strip evenly between the buttons.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        actionsRow->addWidget(button, 1);
        m_buttons.append(button);
    }
    // Outside the loop, button is the lookup method again, not the loop's variable. The buttons
    // must already be in m_buttons for it to find them. The query goes straight to the model,
    // while the other two use the page's callbacks.
    connect(button(QStringLiteral("query_data")), &QPushButton::clicked, m_model, &HistoryQueryModel::query);
    connect(button(QStringLiteral("download_file")), &QPushButton::clicked, this, [this] {
        if (m_actions.download)
            m_actions.download();
    });
    connect(button(QStringLiteral("send_email")), &QPushButton::clicked, this, [this] {
        if (m_actions.email)
            m_actions.email();
    });
    return strip;
}

// Returns null for an unknown key, and the callers in this class do not test for it.
QPushButton* HistoryQueryCard::button(const QString& key) const
{
    for (QPushButton* b : m_buttons)
        if (b->property("historyKey").toString() == key)
            return b;
    return nullptr;
}

void HistoryQueryCard::refreshFields()
{
    m_start->setText(m_model->startText());
    m_end->setText(m_model->endText());
    // Blocked while it is set, so that showing the model's value does not send it back to the
    // model as if the user had ticked the box. The two blocks below do the same.
    const QSignalBlocker block(m_marked);
    m_marked->setChecked(m_model->onlyMarked());
    if (m_energy) {
        const QSignalBlocker blockEnergy(m_energy);
        m_energy->setChecked(m_model->energyByTime());
    }
    if (m_option) {
        const QSignalBlocker blockOption(m_option);
        // A code that no entry carries gives -1, which leaves the box without a selection.
        m_option->setCurrentIndex(m_option->findData(m_model->queryOption()));
    }
}

void HistoryQueryCard::refreshBusy()
{
    // Shown only: the button stays enabled, a second press supersedes the query.
    QPushButton* query = button(QStringLiteral("query_data"));
    query->setProperty("busy", m_model->isBusy());
}

void HistoryQueryCard::showDateTimePicker(const QDateTime& value, std::function<void(const QDateTime&)> store)
{
    // The picker sits on the window and may outlive the page.
    QPointer<HistoryQueryCard> self(this);
    // The callback is moved into the lambda because open() returns at once and the time arrives
    // after this method has ended. The card is tested when the time arrives, since the callback
    // works on its model.
    auto guarded = [self, store = std::move(store)](const QDateTime& t) {
        if (self)
            store(t);
    };
    auto* picker
        = new HistoryDateTimePicker(value, currentHistoryPickerLanguage(m_language), guarded, window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->open();
}

// Needs no guard: the dialog receives only the window and the form, nothing of the card, and
// deletes itself when closed.
void HistoryQueryCard::showTimeIntervalDialog()
{
    auto* dialog = new HistoryIntervalHelpDialog(
        window(), m_form == Form::Phone ? HistoryDialogForm::Phone : HistoryDialogForm::Desktop);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
