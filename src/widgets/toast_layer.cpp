/*
 * Shows short messages over the page in two independent ways. Toasts wait in m_queue and appear
 * one at a time: showNext builds a box and starts m_hold, whose timeout fades the box out and
 * calls showNext again. Snackbars skip the queue, stack from the top and each run on a timer of
 * their own. Both kinds are placed by hand rather than by the layout, so they are placed again on
 * a resize, and the toast also when a dialog or sheet changes. Boxes are held through QPointer,
 * because they may be deleted while a timer or animation still refers to them.
 */
#include "widgets/toast_layer.h"

#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/dialog_host.h"
#include "widgets/icons.h"

#include <QApplication>
#include <QDialog>

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
class IconLabel : public QWidget
{
public:
    IconLabel(Icons::Kind kind, int size, QWidget* parent)
        : QWidget(parent)
        , m_kind(kind)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Icons::paint(p, m_kind, rect(), Qt::white);
    }

private:
    Icons::Kind m_kind;
};

Icons::Kind iconOf(ToastUtil::Kind kind)
{
    switch (kind) {
    case ToastUtil::Kind::Success:
        return Icons::Kind::CheckCircle;
    case ToastUtil::Kind::Error:
        return Icons::Kind::ErrorCircle;
    case ToastUtil::Kind::Warning:
        return Icons::Kind::WarningTriangle;
    case ToastUtil::Kind::Info:
        return Icons::Kind::InfoCircle;
    }
    return Icons::Kind::InfoCircle;
}
}

ToastLayer::ToastLayer(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_hold(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_hold->setSingleShot(true);
    connect(m_hold, &QTimer::timeout, this, [this] {
        // The box may have been deleted while the timer ran; the queue still has to move on.
        if (!m_current)
            return showNext();
        // The cast relies on showNext having put an opacity effect on the outer box; the shadow
        // sits on the inner one.
        auto* effect = static_cast<QGraphicsOpacityEffect*>(m_current->graphicsEffect());
        auto* fade = new QPropertyAnimation(effect, "opacity", m_current);
        fade->setDuration(kFadeMs);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        QPointer<QWidget> box = m_current;
        connect(fade, &QPropertyAnimation::finished, this, [this, box] {
            if (box) {
                box->hide();
                box->deleteLater();
            }
            // After a cancel and a new toast, m_current is already another box, and this older
            // fade must not clear it.
            if (m_current == box)
                m_current = nullptr;
            showNext();
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

ToastLayer::~ToastLayer()
{
    // Another sink may have been set since; only this layer's own registration is withdrawn.
    if (ToastUtil::sink() == this)
        ToastUtil::setSink(nullptr);
}

QColor ToastLayer::colorOf(ToastUtil::Kind kind)
{
    switch (kind) {
    case ToastUtil::Kind::Success:
        return QColor::fromRgba(0xFF4CAF50);
    case ToastUtil::Kind::Error:
        return QColor::fromRgba(0xFFF44336);
    case ToastUtil::Kind::Warning:
        return QColor::fromRgba(0xFFFF9800);
    case ToastUtil::Kind::Info:
        return AppThemeExtension::current().accentColor;
    }
    return QColor::fromRgba(0xFF329EF4);
}

bool ToastLayer::bind(QString* error)
{
    if (!m_hasContext) {
        if (error)
            *error = QStringLiteral("no view context");
        return false;
    }
    return true;
}

QWidget* ToastLayer::makeBox(
    ToastUtil::Kind kind, const QString& message, int fontPx, QWidget* parent, const QString& title)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("toastBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The colour is fixed when the box is built, so a theme change does not recolour a box already
    // on screen.
    box->setStyleSheet(
        QStringLiteral("#toastBox { background: %1; border-radius: 8px; }").arg(cssColor(colorOf(kind))));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(8);
    row->addWidget(new IconLabel(iconOf(kind), 26, box), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (!title.isEmpty()) {
        auto* head = new QLabel(title, box);
        head->setObjectName(QStringLiteral("toastTitle"));
        head->setTextFormat(Qt::PlainText);
        head->setStyleSheet(QStringLiteral("color: white; font-size: %1px; font-weight: 700;").arg(fontPx));
        texts->addWidget(head);
    }
    auto* text = new QLabel(message, box);
    text->setObjectName(QStringLiteral("toastText"));
    text->setTextFormat(Qt::PlainText); // service texts are shown, never interpreted
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: white; font-size: %1px; font-weight: 500;").arg(fontPx));
    texts->addWidget(text);
    row->addLayout(texts, 1);
    return box;
}

void ToastLayer::showToast(ToastUtil::Kind kind, const QString& message)
{
    m_queue.enqueue({ kind, message });
    // While a toast fades out the timer is idle but m_current is still set, so a new message waits
    // for the fade to end.
    if (!m_current && !m_hold->isActive())
        showNext();
}

void ToastLayer::showNext()
{
    if (m_current || m_queue.isEmpty())
        return;
    const Pending next = m_queue.dequeue();
    // The fade and the shadow each need a widget of their own (one effect per widget).
    auto* box = new QWidget(this);
    // A toast only tells: a tap on it reaches the control beneath.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* wrapLayout = new QVBoxLayout(box);
    wrapLayout->setContentsMargins(8, 8, 8, 8);
    auto* inner = makeBox(next.kind, next.message, 20, box);
    wrapLayout->addWidget(inner);
    auto* shadow = new QGraphicsDropShadowEffect(inner);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(8);
    inner->setGraphicsEffect(shadow);
    auto* opacity = new QGraphicsOpacityEffect(box);
    opacity->setOpacity(0.0);
    box->setGraphicsEffect(opacity);
    m_current = box;
    // An application filter sees every event, so it goes in with the first toast and is installed
    // once.
    if (!m_watching) {
        qApp->installEventFilter(this);
        m_watching = true;
    }
    placeToast();
    box->show();
    box->raise();
    auto* fadeIn = new QPropertyAnimation(opacity, "opacity", box);
    fadeIn->setDuration(kFadeMs);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    // Counted from the start of the fade in: 350 + 2000 = 2350 ms, which leaves 2000 ms at full
    // opacity. The fade out adds 350 ms, so a toast lasts about 2.7 s.
    m_hold->start(kFadeMs + kShowMs);
}

void ToastLayer::placeToast()
{
    if (!m_current)
        return;
    // As wide as the text needs, never wider than the window: long messages wrap.
    const int maxWidth = std::max(120, width() - 48);
    QSize s = m_current->sizeHint();
    s.setWidth(std::min(s.width(), maxWidth));
    // A layer 400 wide allows 352; a text hinting at 500 is cut to that and wraps, so its height
    // must be worked out again for the new width.
    if (auto* l = m_current->layout(); l && l->hasHeightForWidth())
        s.setHeight(std::max(s.height(), l->heightForWidth(s.width())));
    m_current->resize(s);
    QRect at((width() - s.width()) / 2, height() - s.height() - 32, s.width(), s.height());
    // A toast stands clear of what is open over the page where it would
    // stand (a sheet's panel, a dialog and its buttons): just above it.
    const QList<QRect> over = coveredAreas();
    // Moving above one area may land the toast on another that was already checked, hence the
    // repeated passes. Every move goes up, so an area once cleared is not met again and one pass
    // per area is enough. An area with its top at 500 puts the toast's bottom at 492.
    for (int pass = 0; pass < over.size(); ++pass) {
        bool moved = false;
        for (const QRect& r : over)
            if (at.intersects(r)) {
                at.moveBottom(r.top() - 8);
                moved = true;
            }
        if (!moved)
            break;
    }
    // Staying inside the layer comes before staying clear: with no room above, the toast may
    // overlap an area.
    if (at.top() < 8)
        at.moveTop(8);
    m_current->move(at.topLeft());
}

QList<QRect> ToastLayer::coveredAreas() const
{
    QList<QRect> out;
    for (const BottomSheet* sheet : findChildren<BottomSheet*>())
        if (sheet->isOpen() && sheet->isVisible()) {
            const QRect panel = sheet->contentGeometry();
            out.append(QRect(sheet->mapTo(this, panel.topLeft()), panel.size()));
        }
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const auto* dialog = qobject_cast<const QDialog*>(w);
        // A dialog that is not modal still counts when DialogHost has a backdrop for it.
        if (!dialog || !dialog->isVisible() || (!dialog->isModal() && !DialogHost::backdropOf(dialog)))
            continue;
        // A top-level frame is in global coordinates and has to be mapped into this layer before
        // it can be compared with the toast.
        const QRect frame = dialog->frameGeometry();
        out.append(QRect(mapFromGlobal(frame.topLeft()), frame.size()));
    }
    return out;
}

bool ToastLayer::eventFilter(QObject* watched, QEvent* event)
{
    // Whatever opens, closes, moves or grows over the page while a toast is
    // shown moves the toast clear of it (once per turn of the loop).
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // Opening one dialog can send Move, Resize and Show in a row; m_placing folds them into a
        // single placement, run once those events have been handled. The toast is neither a dialog
        // nor a sheet, so moving it does not start this again.
        if (m_current && !m_placing && watched->isWidgetType()
            && (qobject_cast<QDialog*>(watched) || qobject_cast<BottomSheet*>(watched))) {
            m_placing = true;
            QTimer::singleShot(0, this, [this] {
                m_placing = false;
                placeToast();
            });
        }
        break;
    default:
        break;
    }
    return false;
}

void ToastLayer::showSnackbar(ToastUtil::Kind kind, const QString& message)
{
    addSnackbar(makeBox(kind, message, 14, this));
}

void ToastLayer::showTitledSnackbar(ToastUtil::Kind kind, const QString& title, const QString& message)
{
    addSnackbar(makeBox(kind, message, 14, this, title));
}

void ToastLayer::addSnackbar(QWidget* box)
{
    m_snackbars << box;
    placeSnackbars();
    box->show();
    box->raise();
    QPointer<QWidget> guard = box;
    // Snackbars vanish after 2000 ms without a fade. deleteLater leaves the pointer valid for now,
    // so removeAll still finds the entry and the ones below move up. If the box is already gone,
    // the null guard removes dead entries instead.
    QTimer::singleShot(kShowMs, this, [this, guard] {
        if (guard)
            guard->deleteLater();
        m_snackbars.removeAll(guard);
        placeSnackbars();
    });
}

void ToastLayer::placeSnackbars()
{
    int y = 10;
    for (const auto& s : m_snackbars) {
        if (!s)
            continue;
        const int w = std::max(100, width() - 20);
        s->setFixedWidth(w);
        // The width is fixed first so that the height fits the text wrapped at that width. In a
        // layer 400 wide each box gets 380, and boxes 50 high stand at y = 10, 70 and 130.
        s->adjustSize();
        s->move(10, y);
        y += s->height() + 10;
    }
}

void ToastLayer::cancelToasts()
{
    m_queue.clear();
    // Stopping the timer keeps the cancelled toast's timeout from cutting short one shown right
    // afterwards.
    m_hold->stop();
    if (m_current) {
        // Gone from sight now; the deletion itself waits for the event loop.
        m_current->hide();
        m_current->deleteLater();
        m_current = nullptr;
    }
}

void ToastLayer::closeSnackbars()
{
    for (const auto& s : m_snackbars)
        if (s) {
            s->hide();
            s->deleteLater();
        }
    m_snackbars.clear();
}

QString ToastLayer::currentToastText() const
{
    if (!m_current)
        return {};
    // Found by the object name makeBox gives the message label, so the two must match; a title has
    // another name and is left out.
    auto* l = m_current->findChild<QLabel*>(QStringLiteral("toastText"));
    return l ? l->text() : QString();
}

QStringList ToastLayer::snackbarTexts() const
{
    QStringList out;
    for (const auto& s : m_snackbars)
        if (s)
            if (auto* l = s->findChild<QLabel*>(QStringLiteral("toastText")))
                out << l->text();
    return out;
}

void ToastLayer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeToast();
    placeSnackbars();
}
