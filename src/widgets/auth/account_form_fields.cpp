/*
 * Builds the shared parts of the account forms: text fields with an icon, the country selector,
 * the phone and code rows, the password pair and a button with a spinner. The widgets hold little
 * state of their own. Typing goes out through signals to a controller's setters, and the
 * controller's change signals come back to set what is revealed, busy or counting down. Rows and
 * helpers make these connections, so a form has to bind its rows before typing has any effect.
 * Sizes come from one table per platform, and colours from the theme in force when they are read.
 */
#include "widgets/auth/account_form_fields.h"
#include "widgets/icons.h"

#include "controllers/sms_code_controller.h"
#include "platform/platform_utils.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace AccountForm
{

Sizes Sizes::desktop()
{
    return { .fieldHeight = 45,
        .fieldRadius = 8,
        .selectorWidth = 90,
        .selectorPadding = 8,
        .selectorMenuHeight = 260,
        .selectorGap = 6,
        .hintSize = 14,
        .codeButton = QSize(120, 45),
        .submitHeight = 40,
        .sideMargin = 0,
        .phoneRowAbove = 40,
        .rowAbove = 20 };
}

Sizes Sizes::mobile()
{
    // Design measures are scaled to the screen and rounded to whole pixels: w follows the width, h
    // the height.
    const auto w = [](double v) { return int(std::lround(ScreenUtil::w(v))); };
    const auto h = [](double v) { return int(std::lround(ScreenUtil::h(v))); };
    return { .fieldHeight = h(55),
        .fieldRadius = int(std::lround(ScreenUtil::r(10))),
        .selectorWidth = w(90),
        .selectorPadding = w(5),
        .selectorMenuHeight = 0,
        .selectorGap = w(3),
        .hintSize = int(std::lround(ScreenUtil::sp(13))),
        .codeButton = QSize(w(120), h(55)),
        .submitHeight = h(50),
        .sideMargin = w(40),
        .phoneRowAbove = h(30),
        .rowAbove = h(15) };
}

Sizes Sizes::current()
{
    // Worked out on every call, so a widget keeps the sizes that held when it was built.
    return PlatformUtils::isMobile() ? mobile() : desktop();
}

namespace
{
// The icon is painted in a strip from x 8 to 32, so text starting at 36 clears it.
constexpr int kFieldPaddingLeft = 36; // room for the leading icon
constexpr int kFieldPaddingRight = 8;
// A hint is not shrunk below this, even when it still does not fit.
constexpr int kSmallestHint = 10;

QString fieldStyle(int fontPx)
{
    // The arguments fill the numbers from the lowest up, not in the order they stand in the sheet:
    // radius is %3, font size %4, and the paddings %5 and %6, although the paddings are written
    // before the font size.
    const auto& e = AppThemeExtension::current();
    const Sizes sizes = Sizes::current();
    // The hint and the typed text share the field's font size.
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: none; border-radius: %3px;"
                          " padding-left: %5px; padding-right: %6px; font-size: %4px; }")
        .arg(cssColor(e.inputBackgroundColor), cssColor(e.textColor))
        .arg(sizes.fieldRadius)
        .arg(fontPx)
        .arg(kFieldPaddingLeft)
        .arg(kFieldPaddingRight);
}

void paintFieldIcon(QPainter& p, TextField::Icon icon, const QRectF& r, const QColor& c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The shapes are drawn at fixed pixel offsets from the centre, so the rectangle places an icon
    // but does not scale it.
    const QPointF m = r.center();
    switch (icon) {
    case TextField::Icon::Phone:
        p.drawRoundedRect(QRectF(m.x() - 5, m.y() - 8, 10, 16), 2, 2);
        p.drawLine(QPointF(m.x() - 1.5, m.y() + 5.5), QPointF(m.x() + 1.5, m.y() + 5.5));
        break;
    case TextField::Icon::Lock:
        p.drawRoundedRect(QRectF(m.x() - 6, m.y() - 2, 12, 9), 2, 2);
        // Angles are in sixteenths of a degree. Half a turn from the right-hand side draws the
        // upper half only, the lock's shackle.
        p.drawArc(QRectF(m.x() - 4, m.y() - 8, 8, 10), 0, 180 * 16);
        break;
    case TextField::Icon::Shield: {
        QPainterPath path;
        path.moveTo(m.x(), m.y() - 8);
        path.lineTo(m.x() + 6, m.y() - 5);
        path.cubicTo(m.x() + 6, m.y() + 3, m.x() + 3, m.y() + 6, m.x(), m.y() + 8);
        path.cubicTo(m.x() - 3, m.y() + 6, m.x() - 6, m.y() + 3, m.x() - 6, m.y() - 5);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case TextField::Icon::Sms: {
        // A text message: a speech bubble with its tail at the lower left and three dots of text.
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(m.x() - 8, m.y() - 6, 16, 10), 2, 2);
        QPainterPath tail;
        tail.moveTo(m.x() - 6, m.y() + 3);
        tail.lineTo(m.x() - 6, m.y() + 7);
        tail.lineTo(m.x() - 2, m.y() + 4);
        // The two shapes are united so that no outline shows where the tail meets the bubble.
        p.drawPath(bubble.united(tail));
        // The dots are filled instead of outlined; the restore at the end undoes this change of
        // pen and brush.
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        for (const double dx : { -3.5, 0.0, 3.5 })
            p.drawEllipse(QPointF(m.x() + dx, m.y() - 1.5), 1.1, 1.1);
        break;
    }
    }
    p.restore();
}

// A person (head over shoulders) or WeChat's two speech bubbles, filling a
// square of 20.
void paintLeadIcon(QPainter& p, BusyButton::Lead lead, const QRectF& r, const QColor& c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // All the coordinates below are in twentieths of the width, so the drawing scales with its
    // rectangle. A 40 px square makes a unit 2 px and the head 16 px across.
    const double u = r.width() / 20.0;
    const QPointF o = r.topLeft();
    if (lead == BusyButton::Lead::Person) {
        p.drawEllipse(QRectF(o.x() + 6 * u, o.y() + 1 * u, 8 * u, 8 * u));
        QPainterPath body;
        body.moveTo(o.x() + 2 * u, o.y() + 19 * u);
        body.cubicTo(
            o.x() + 2 * u, o.y() + 12 * u, o.x() + 18 * u, o.y() + 12 * u, o.x() + 18 * u, o.y() + 19 * u);
        body.closeSubpath();
        p.drawPath(body);
    } else if (lead == BusyButton::Lead::Wechat) {
        p.drawEllipse(QRectF(o.x() + 0.5 * u, o.y() + 2 * u, 12 * u, 10 * u));
        p.drawEllipse(QRectF(o.x() + 8 * u, o.y() + 8 * u, 11.5 * u, 9 * u));
        // The eyes, cut out of each bubble in the button's fill.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QPointF eye : { QPointF(4.5, 6), QPointF(8.5, 6), QPointF(12, 12.5), QPointF(15.5, 12.5) })
            p.drawEllipse(QPointF(o.x() + eye.x() * u, o.y() + eye.y() * u), 0.9 * u, 0.9 * u);
    }
    p.restore();
}
}

QPixmap BusyButton::leadPixmap(Lead lead, const QColor& colour, int side)
{
    // Drawn at twice the size for sharp edges: a side of 20 gives 40 x 40 pixels shown as 20 x 20.
    QPixmap pm(side * 2, side * 2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintLeadIcon(p, lead, QRectF(0, 0, side * 2, side * 2), colour);
    p.end();
    // Set after painting, because a painter on a pixmap with ratio 2 would count in halved
    // coordinates and the icon would come out twice too large.
    pm.setDevicePixelRatio(2);
    return pm;
}

TextField::TextField(Icon icon, const QString& hintKey, QWidget* parent)
    : QLineEdit(parent)
    , m_icon(icon)
    , m_hintKey(hintKey)
{
    setFixedHeight(Sizes::current().fieldHeight);
    setFrame(false);
    // Has to be known before applyStyle, which writes it into the sheet.
    m_fontPx = Sizes::current().hintSize;
    applyStyle();
    retranslate();
}

void TextField::fitHint()
{
    // A narrow field (the phone's, the desktop form's phone row): a hint that
    // does not fit gets a smaller size (down to 10) instead of being cut.
    if (width() <= 0)
        return;
    const QMargins m = textMargins();
    // The line edit keeps a few pixels of its own on each side of the text.
    const int room = width() - kFieldPaddingLeft - kFieldPaddingRight - m.left() - m.right() - 12;
    // Each fitting starts again from the full size, so a field that grows wider gets its larger
    // hint back.
    int px = Sizes::current().hintSize;
    QFont f = font();
    // Stops at the first size that fits. At 10 the loop ends without measuring, and a hint still
    // too long is cut.
    for (; px > kSmallestHint; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(placeholderText()) <= room)
            break;
    }
    // The sheet is set again only when the size really changes, which spares a restyling on each
    // resize.
    if (px != m_fontPx) {
        m_fontPx = px;
        applyStyle();
    }
}

void TextField::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    fitHint();
}

void TextField::applyStyle()
{
    setStyleSheet(fieldStyle(m_fontPx));
    applyHintColour();
}

void TextField::applyHintColour()
{
    // The hint in the accent at half strength, as the forms fix it.
    // A style sheet polished again later (a window's own) sets the hint to
    // half the text colour, so this is set again after every change of style.
    const auto& e = AppThemeExtension::current();
    QColor hint = e.accentColor;
    hint.setAlphaF(0.5);
    // Setting the palette sends a palette change, which leads back here through changeEvent. This
    // return ends that circle.
    if (palette().color(QPalette::PlaceholderText) == hint)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, hint);
    setPalette(pal);
}

void TextField::retranslate()
{
    setPlaceholderText(tr_(m_hintKey));
    // Another language's hint has another length, so the size is fitted again.
    fitHint();
}

void TextField::paintEvent(QPaintEvent* e)
{
    // The base paints the field's background, so the icon has to come after it.
    QLineEdit::paintEvent(e);
    QPainter p(this);
    paintFieldIcon(p, m_icon, QRectF(8, 0, 24, height()), AppThemeExtension::current().accentColor);
}

void TextField::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QLineEdit::changeEvent(e);
    // After the base has handled the change, so that the hint colour set here is the one that
    // stays.
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::PaletteChange)
        applyHintColour();
}

namespace
{
// Draws the list entries with their labels; the display text stays the code,
// which is what the closed box shows.
class CountryListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // An entry without a label keeps the code as its text.
        const QString label = index.data(CountrySelector::ListLabelRole).toString();
        if (!label.isEmpty())
            option->text = label;
    }
};
}

CountrySelector::CountrySelector(const Look& look, QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("countrySelector"));
    setFixedSize(look.size);
    auto* view = new QListView(this);
    // Labels stay whole on one line; showPopup makes the list wide enough for them.
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
    setView(view);
    setItemDelegate(new CountryListDelegate(view));
    setMaxVisibleItems(look.maxVisibleItems);
    // The code is the item's text and the key its data. The key serves both as the selection's
    // identity and as the translation key of the label.
    for (const auto& [key, code] : PasswordFormController::countryCodes())
        addItem(code, key);
    // The last two arguments are %5, the height limit, and %6, the text colour. With a limit of 0,
    // %5 becomes empty and the rule drops out of the sheet.
    const auto& e = AppThemeExtension::current();
    setStyleSheet(
        // The box draws its own open mark (paintEvent): the style's drop-down
        // button would draw a framed edge beside the code.
        QStringLiteral("QComboBox { background: %1; color: %2; border: none; border-radius: %3px;"
                       " padding-left: %4px; } QComboBox::drop-down { border: none; width: 20px; }"
                       " QComboBox::down-arrow { image: none; width: 0; height: 0; }"
                       " QComboBox QAbstractItemView { background: %1;"
                       " color: %6;%5 }")
            // The code and its open mark in the accent colour, the open list's
            // entries in the text colour.
            .arg(cssColor(e.inputBackgroundColor), cssColor(e.accentColor))
            .arg(look.radius)
            .arg(look.leftPadding)
            .arg(look.maxMenuHeight > 0 ? QStringLiteral(" max-height: %1px;").arg(look.maxMenuHeight)
                                        : QString(),
                cssColor(e.textColor)));
    // Comes after the items are added, since it walks them to set their labels.
    retranslate();
}

QString CountrySelector::selectedKey() const
{
    // Read from the item's data, so it depends neither on the language nor on the code shown.
    // Without a current item it is empty.
    return currentData().toString();
}

// Changes only the label roles. The item texts and the selection stay, so changing the language
// does not report a new country.
void CountrySelector::retranslate()
{
    for (int i = 0; i < count(); ++i) {
        const QString label = tr_(itemData(i).toString());
        setItemData(i, label, ListLabelRole);
        setItemData(i, label, Qt::AccessibleTextRole);
    }
}

void CountrySelector::showPopup()
{
    // The list is as wide as its longest label, whatever the closed box's width.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
    // The width has to be set before this call opens the list.
    QComboBox::showPopup();
}

void CountrySelector::paintEvent(QPaintEvent* e)
{
    QComboBox::paintEvent(e);
    QPainter p(this);
    // The 12 px mark starts 18 px from the right edge, inside the 20 px the sheet clears for it,
    // and leaves 6 px beside it.
    Icons::paint(p, Icons::Kind::ChevronDown, QRectF(width() - 18.0, height() / 2.0 - 6.0, 12.0, 12.0),
        AppThemeExtension::current().accentColor);
}

void CountrySelector::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QComboBox::changeEvent(e);
}

PhoneRow::PhoneRow(QWidget* parent)
    : QWidget(parent)
{
    const Sizes sizes = Sizes::current();
    setFixedHeight(sizes.fieldHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(sizes.selectorGap);
    // On the desktop the open list stays within 260; the mobile one has no limit.
    m_selector = new CountrySelector({ .size = QSize(sizes.selectorWidth, sizes.fieldHeight),
                                         .radius = sizes.fieldRadius,
                                         .leftPadding = sizes.selectorPadding,
                                         .maxVisibleItems = sizes.selectorMenuHeight > 0 ? 6 : 10,
                                         .maxMenuHeight = sizes.selectorMenuHeight },
        this);
    row->addWidget(m_selector);
    m_field = new TextField(TextField::Icon::Phone, QStringLiteral("phone_hint"), this);
    m_field->setObjectName(QStringLiteral("phoneField"));
    m_field->setMaxLength(11);
    // A hint for on-screen keyboards; it does not filter what other keyboards type.
    m_field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    row->addWidget(m_field, 1);
    // The index means nothing outside the box, so the row passes on the key instead.
    connect(m_selector, &QComboBox::currentIndexChanged, this,
        [this] { emit selectedKeyChanged(selectedKey()); });
}

QString PhoneRow::selectedKey() const
{
    return m_selector->selectedKey();
}

// Passes on later changes only. A text or selection already in place when this runs is not sent to
// the controller.
void PhoneRow::bind(PasswordFormController* c)
{
    connect(m_field, &QLineEdit::textChanged, c, &PasswordFormController::setPhoneNumber);
    connect(this, &PhoneRow::selectedKeyChanged, c, &PasswordFormController::setSelectedCountryCode);
}

// Adds the password and its confirmation to the column and wires both to the controller. The
// fields belong to the parent; the returned pair only points at them.
PasswordFields addPasswordFields(
    QBoxLayout* column, PasswordFormController* c, const QString& passwordHintKey, QWidget* parent)
{
    auto* password = new PasswordField(passwordHintKey, parent);
    QObject::connect(password, &QLineEdit::textChanged, c, &PasswordFormController::setPassword);
    // The eye does not change the field itself. The click flips the controller's flag, and its
    // change signal then calls setRevealed, so the field follows the flag even when something else
    // flips it.
    QObject::connect(
        password, &PasswordField::eyeClicked, c, [c] { c->setPasswordVisible(!c->isPasswordVisible()); });
    QObject::connect(
        c, &PasswordFormController::isPasswordVisibleChanged, password, &PasswordField::setRevealed);
    column->addWidget(password);
    column->addSpacing(20);
    auto* confirm = new PasswordField(QStringLiteral("confirm_password_hint"), parent);
    QObject::connect(confirm, &QLineEdit::textChanged, c, &PasswordFormController::setConfirmPassword);
    QObject::connect(confirm, &PasswordField::eyeClicked, c,
        [c] { c->setConfirmPasswordVisible(!c->isConfirmPasswordVisible()); });
    QObject::connect(
        c, &PasswordFormController::isConfirmPasswordVisibleChanged, confirm, &PasswordField::setRevealed);
    column->addWidget(confirm);
    return { password, confirm };
}

BusyButton* submitButton(const QString& textKey, const QString& objectName, QColor background, int height,
    SmsCodeController* c, QWidget* parent)
{
    auto* b = new BusyButton(textKey, background, parent);
    b->setObjectName(objectName);
    // On mobile the height passed in is ignored in favour of the scaled one.
    b->setFixedHeight(PlatformUtils::isMobile() ? Sizes::mobile().submitHeight : height);
    // Left unset, a button 45 px high or more would count as compact and draw its label at 12 px.
    b->setCompact(false);
    b->setLabelPixelSize(PlatformUtils::isMobile() ? ScreenUtil::spPx(16) : 16);
    b->setLabelWeight(QFont::Medium);
    // While loading the button is disabled as well as busy, so a second click cannot submit again.
    QObject::connect(c, &SmsCodeController::isLoadingChanged, b, [b](bool busy) {
        b->setBusy(busy);
        b->setEnabled(!busy);
    });
    return b;
}

PasswordField::PasswordField(const QString& hintKey, QWidget* parent)
    : TextField(Icon::Lock, hintKey, parent)
    , m_eye(new QToolButton(this))
{
    setEchoMode(QLineEdit::Password);
    m_eye->setObjectName(QStringLiteral("eyeButton"));
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; color: %1; }")
                             .arg(cssColor(AppThemeExtension::current().accentColor)));
    connect(m_eye, &QToolButton::clicked, this, &PasswordField::eyeClicked);
    // Text ends 40 px from the right edge, this margin plus the padding of 8, and so stays clear
    // of the eye, which begins at 36.
    setTextMargins(0, 0, 32, 0);
    updateEye();
}

void PasswordField::setRevealed(bool revealed)
{
    // The echo mode alone hides or shows the characters; the text itself is untouched and no
    // textChanged goes to the controller.
    setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    updateEye();
}

void PasswordField::updateEye()
{
    m_eye->setText(revealed() ? QStringLiteral("👁") : QStringLiteral("⊘"));
}

void PasswordField::resizeEvent(QResizeEvent* e)
{
    TextField::resizeEvent(e);
    // A 28 px square, centred in height, that ends 8 px before the right edge: in a field 300 wide
    // it spans 264 to 292.
    m_eye->setGeometry(width() - 36, (height() - 28) / 2, 28, 28);
}

BusyButton::BusyButton(const QString& textKey, QColor background, QWidget* parent)
    : QPushButton(parent)
    , m_key(textKey)
    , m_background(background)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(40);
    setText(tr_(m_key));
}

void BusyButton::setTextKey(const QString& key)
{
    m_key = key;
    // Without a literal label, the button follows the language again.
    m_label.clear();
    setText(tr_(m_key));
}

void BusyButton::setLabel(const QString& text)
{
    // A literal label wins over the key: changeEvent leaves it alone on a language change, so the
    // caller has to set it anew.
    m_label = text;
    setText(text);
}

void BusyButton::setBusy(bool busy)
{
    // A repeated call must not start a second timer, since the first one's id would be overwritten
    // and it could no longer be stopped.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        m_timer = startTimer(16);
    else if (m_timer)
        killTimer(std::exchange(m_timer, 0));
    update();
}

void BusyButton::timerEvent(QTimerEvent*)
{
    // With a tick every 16 ms, 8 degrees make a full turn in 45 ticks, about 0.7 s.
    m_angle = (m_angle + 8) % 360;
    update();
}

void BusyButton::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange && m_label.isEmpty())
        setText(tr_(m_key));
    QPushButton::changeEvent(e);
}

int BusyButton::spinnerSide() const
{
    if (m_spinnerSide > 0)
        return m_spinnerSide;
    // When compactness was never set, the height decides: a 40 px button is not compact and gets a
    // spinner of 20.
    return m_compact.value_or(height() >= 45) ? 16 : 20;
}

// Paints the whole button without calling the base, so the application sheet's look for push
// buttons does not appear here.
void BusyButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = m_ink.isValid() ? m_ink : AppThemeExtension::current().cardBackgroundColor;
    const bool compact = m_compact.value_or(height() >= 45);
    // A lifted fill under a full-size label (large text, bold 19 px) is
    // darkened just as far as the label needs 3 : 1; under a smaller label,
    // which reads as ordinary text, as far as 4.5 : 1.
    QColor bg = compact || !m_lifted
        ? m_background
        : readableOn(m_background, fg, m_labelPx >= 19 ? kLargeContrast : kTextContrast);
    // A busy button is disabled by its users too, but keeps its full colour so that the spinner
    // stands out.
    if (!isEnabled() && !m_busy)
        bg.setAlphaF(0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(rect(), 8, 8);
    if (m_busy) {
        const double s = spinnerSide();
        p.setPen(QPen(fg, 2, Qt::SolidLine, Qt::RoundCap));
        // Three quarters of a circle, in sixteenths of a degree. The start angle is negated
        // because positive angles run anticlockwise, so the arc turns clockwise.
        p.drawArc(QRectF(width() / 2.0 - s / 2, height() / 2.0 - s / 2, s, s), -m_angle * 16, 270 * 16);
        return;
    }
    p.setPen(fg);
    QFont f = font();
    f.setPixelSize(compact ? 12 : m_labelPx);
    f.setWeight(compact ? QFont::Medium : m_labelWeight);
    p.setFont(f);
    // A compact button shows its words alone, even when an icon is set.
    if (m_lead == Lead::None || compact) {
        p.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    // The icon, 8 of space and the words, centred together.
    const double icon = 20, gap = 8;
    const double words = QFontMetricsF(f).horizontalAdvance(text());
    // In a button 200 wide with words of 60, the group is 88 wide and starts at 56; the words
    // follow at 84.
    const double left = (width() - (icon + gap + words)) / 2.0;
    paintLeadIcon(p, m_lead, QRectF(left, (height() - icon) / 2.0, icon, icon), fg);
    // The extra pixel keeps a rounded width from clipping the last letter.
    p.drawText(QRectF(left + icon + gap, 0, words + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

CodeRow::CodeRow(QWidget* parent)
    : QWidget(parent)
{
    const Sizes sizes = Sizes::current();
    setFixedHeight(sizes.fieldHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_field = new TextField(TextField::Icon::Shield, QStringLiteral("verification_code_hint"), this);
    m_field->setObjectName(QStringLiteral("codeField"));
    // Longer input is cut at six characters, pasted text included.
    m_field->setMaxLength(6);
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    row->addWidget(m_field, 1);
    m_button = new BusyButton(
        QStringLiteral("get_verification_code"), AppThemeExtension::current().accentColor, this);
    m_button->setObjectName(QStringLiteral("getCodeButton"));
    m_button->setFixedSize(sizes.codeButton);
    // Fixed here so that the small label does not depend on the button's height, which is scaled
    // on mobile.
    m_button->setCompact(true);
    row->addWidget(m_button);
}

// Connects the field and the button to the controller. The request is called on each click without
// a test, so it must hold a function.
void CodeRow::bind(SmsCodeController* c, std::function<void()> request)
{
    // Has to be set before the refresh below, which does nothing without it.
    m_controller = c;
    connect(m_field, &QLineEdit::textChanged, c, &SmsCodeController::setVerificationCode);
    connect(m_button, &QPushButton::clicked, this, [request] { request(); });
    connect(c, &SmsCodeController::countdownChanged, this, &CodeRow::refresh);
    connect(c, &SmsCodeController::isLoadingChanged, this, &CodeRow::refresh);
    // Shows the controller's present state at once, such as a countdown already running.
    refresh();
}

// Both signals lead here, and the button is set from the controller's whole state each time, so
// their order does not matter.
void CodeRow::refresh()
{
    if (!m_controller)
        return;
    const int left = m_controller->countdown();
    m_button->setBusy(m_controller->isLoading());
    if (left < 1)
        m_button->setTextKey(QStringLiteral("get_verification_code"));
    else
        m_button->setLabel(QString::number(left) + tr_("countdown_seconds"));
    // A new code can be asked for only when the countdown is over and no request is running.
    m_button->setEnabled(left <= 0 && !m_controller->isLoading());
}

}
