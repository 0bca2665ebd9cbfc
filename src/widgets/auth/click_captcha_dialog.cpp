/*
 * Shows a modal captcha on which the user clicks points in a picture, and hands the points back to
 * an awaiting caller. showClickCaptchaDialog opens the dialog, waits for its finished signal and
 * then reads the stored result. The constructor builds the widgets and starts _loadCaptcha, which
 * fetches the JSON object and decodes its pictures into members. Presses travel from
 * CaptchaImageArea to _onMasterImageTap, which stores them in picture pixels. Each change of state
 * is followed by rebuild(), which carries the members over to the widgets.
 */
#include "widgets/auth/click_captcha_dialog.h"
#include "widgets/dialog_host.h"

#include "controllers/auth_controller.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>

namespace
{
// Empty unless setClickCaptchaDialogOverride filled it; asked each time a captcha is to be shown.
CaptchaDialogOverride s_override;

// Empty bytes and bytes that are no readable picture both give a null image, which is what the
// painting and rebuild() test for.
QImage decodePicture(const QByteArray& bytes)
{
    QImage img;
    if (!bytes.isEmpty())
        img.loadFromData(bytes);
    return img;
}

void paintMissing(QPainter& p, const QRectF& r)
{
    p.fillRect(r, QColor::fromRgba(0xFFE0E0E0));
    // At most 48, or 60% of the shorter side: an area of 300x220 gets 48, one of 50x30 gets 18.
    const double s = std::min(48.0, std::min(r.width(), r.height()) * 0.6);
    Icons::paint(p, Icons::Kind::BrokenImage, QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s),
        QColor::fromRgba(0xFF757575));
}

// A spinner in the accent colour.
class Spinner : public QWidget
{
public:
    explicit Spinner(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(200);
        // One step of 8 degrees about every 16 ms: 45 steps, some 0.7 seconds, make a full turn.
        startTimer(16);
    }

protected:
    void timerEvent(QTimerEvent*) override
    {
        m_angle = (m_angle + 8) % 360;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppThemeExtension::current().accentColor, 3, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, and positive angles run counter-clockwise: the
        // negated start makes the three-quarter arc turn clockwise.
        p.drawArc(QRectF(width() / 2.0 - 16, height() / 2.0 - 16, 32, 32), -m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};
}

// The clickable master picture with its numbered markers.
class CaptchaImageArea : public QWidget
{
public:
    // The bare pointer suffices because buildLoadedState places the area in the dialog's own
    // widget tree, so it is deleted along with the dialog.
    CaptchaImageArea(ClickCaptchaDialog* dialog, QWidget* parent)
        : QWidget(parent)
        , m_dialog(dialog)
    {
    }
    // `imageSize` is the size the service declares, not the one of the decoded picture. The
    // picture is stretched to it, so that clicks and markers share one scale whatever was decoded.
    void setContent(const QImage& image, QSize imageSize, const QList<QPoint>& dots)
    {
        m_image = image;
        m_imageSize = imageSize;
        m_dots = dots;
        const QSizeF shown = ClickCaptchaDialog::shownSize(
            imageSize.width(), imageSize.height(), ClickCaptchaDialog::kContentWidth);
        // At least 1 on each side, as a very flat picture would round to nothing: 10000x1 is
        // scaled to 320x0.032.
        setFixedSize(
            std::max(1, int(std::round(shown.width()))), std::max(1, int(std::round(shown.height()))));
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_dialog->_onMasterImageTap(e->position());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The clip stays on for the markers too, so one near the edge is cut off at the rounded
        // border.
        QPainterPath clip;
        clip.addRoundedRect(rect(), 6, 6);
        p.setClipPath(clip);
        if (m_image.isNull())
            paintMissing(p, rect());
        else
            p.drawImage(rect(), m_image);
        const QColor blue = QColor::fromRgba(0xFF2196F3);
        QFont f = font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        for (int i = 0; i < m_dots.size(); ++i) {
            // The way back from mapClick: picture pixels to widget pixels. With a 600 wide picture
            // shown 320 wide, a point at x 300 is drawn at 160.
            const double cx = m_dots[i].x() * double(width()) / m_imageSize.width();
            const double cy = m_dots[i].y() * double(height()) / m_imageSize.height();
            const QRectF circle(cx - 12, cy - 12, 24, 24);
            QColor fill = blue;
            fill.setAlphaF(0.5);
            p.setBrush(fill);
            p.setPen(QPen(blue, 2));
            p.drawEllipse(circle);
            p.setPen(Qt::white);
            // The numbers follow the order of the clicks, which is also the order of the points in
            // the result.
            p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
        }
    }

private:
    ClickCaptchaDialog* m_dialog;
    QImage m_image;
    QSize m_imageSize { 300, 220 };
    QList<QPoint> m_dots;
};

void setClickCaptchaDialogOverride(CaptchaDialogOverride override)
{
    s_override = std::move(override);
}

namespace
{
// A captcha fetch with nowhere to go: it does not get through.
QCoro::Task<ApiResult> noCaptchaService()
{
    co_return ApiResult::failure(tr_("request_error"), -1, FailureKind::Network);
}
}

CaptchaSource captchaSourceOf(AuthController* auth)
{
    // Not a coroutine itself: the closure may be gone while the fetch runs.
    return [auth = QPointer<AuthController>(auth)]() -> QCoro::Task<ApiResult> {
        // Tested at each fetch, so a controller deleted after the source was made leads to a
        // failed request and not to a call on a dangling pointer.
        return auth ? auth->fetchCaptcha() : noCaptchaService();
    };
}

QCoro::Task<std::optional<CaptchaResult>> showClickCaptchaDialog(QWidget* parent, CaptchaSource source)
{
    if (s_override) {
        const CaptchaDialogOverride override = s_override; // its closure outlives a replacement meanwhile
        co_return co_await override(parent);
    }
    // The parent may delete the dialog during the wait, hence the guarded pointer and the test
    // before the result is read.
    QPointer<ClickCaptchaDialog> dialog = new ClickCaptchaDialog(std::move(source), parent);
    // Closing must not delete the dialog, since its result is read only afterwards; deleteLater()
    // below disposes of it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    // This is the class's own result(), which hides the int of QDialog::result(). It is copied out
    // before the dialog goes.
    auto result = dialog->result();
    dialog->deleteLater();
    co_return result;
}

ClickCaptchaDialog::ClickCaptchaDialog(CaptchaSource source, QWidget* parent)
    : QDialog(parent)
    , m_source(std::move(source))
{
    setModal(true);
    DialogHost::setClosesOnOutsideTap(this, false);
    setObjectName(QStringLiteral("clickCaptchaDialog"));
    setWindowTitle(tr_("click_captcha_title"));
    const auto& e = AppThemeExtension::current();
    // The background rule finds the dialog by its object name, so the name set above and the
    // selector must stay the same.
    setStyleSheet(
        QStringLiteral("#clickCaptchaDialog { background: %1; } QLabel { color: %2; }"
                       " QPushButton[text] { background: transparent; color: %2; padding: 6px 12px; }")
            .arg(cssColor(AppTheme::current().scaffoldBackground), cssColor(e.accentColor)));

    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(tr_("click_captcha_title"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    column->addWidget(title);

    m_stack = new QStackedWidget(this);
    m_stack->setFixedWidth(kContentWidth);
    // rebuild() picks a page by its index, so the order of these three calls matters.
    m_stack->addWidget(new Spinner(m_stack)); // 0: loading
    m_stack->addWidget(buildFailedState()); // 1: failed
    m_stack->addWidget(buildLoadedState()); // 2: loaded
    column->addWidget(m_stack, 1);
    // The dialog's minimum size follows the layout's: when the picture area takes a larger fixed
    // size, the dialog grows with it.
    column->setSizeConstraint(QLayout::SetMinimumSize);

    // Needed before rebuild(), which shows and hides the buttons through pointers that are null
    // until now.
    addActions(column);
    rebuild();
    // Last, as it calls rebuild() itself and needs every widget. The task is not awaited: the load
    // goes on by itself and guards against the dialog's end.
    _loadCaptcha();
}

QWidget* ClickCaptchaDialog::buildFailedState()
{
    auto* failed = new QWidget(m_stack);
    auto* fl = new QVBoxLayout(failed);
    // Stays empty here; rebuild() fills it from m_error.
    m_errorLabel = new QLabel(failed);
    m_errorLabel->setWordWrap(true);
    fl->addWidget(m_errorLabel);
    fl->addSpacing(16);
    auto* retry = new QPushButton(tr_("retry"), failed);
    retry->setObjectName(QStringLiteral("retryButton"));
    connect(retry, &QPushButton::clicked, this, [this] { _loadCaptcha(); });
    fl->addWidget(retry, 0, Qt::AlignLeft);
    fl->addStretch(1);
    return failed;
}

QWidget* ClickCaptchaDialog::buildLoadedState()
{
    // The loaded state is as tall as its content: the picture must be
    // clickable everywhere without scrolling, and the dialog (a few hundred
    // pixels) fits the smallest window.
    auto* loaded = new QWidget(m_stack);
    const auto& e = AppThemeExtension::current();
    auto* ll = new QVBoxLayout(loaded);
    ll->setContentsMargins(0, 0, 0, 0);
    // No automatic spacing: the gaps are added one by one, and the one under the thumb picture
    // belongs to its label, so it vanishes when the label is hidden.
    ll->setSpacing(0);
    auto* instruction = new QLabel(tr_("click_captcha_instruction"), loaded);
    QColor soft = e.accentColor;
    soft.setAlphaF(0.8);
    instruction->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)));
    ll->addWidget(instruction);
    ll->addSpacing(8);
    m_thumbLabel = new QLabel(loaded);
    m_thumbLabel->setObjectName("thumbPicture");
    ll->addWidget(m_thumbLabel, 0, Qt::AlignLeft);
    m_area = new CaptchaImageArea(this, loaded);
    ll->addWidget(m_area, 0, Qt::AlignLeft);
    ll->addSpacing(8);
    m_count = new QLabel(loaded);
    QColor softer = e.accentColor;
    softer.setAlphaF(0.7);
    m_count->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(softer)));
    m_count->setFixedHeight(18); // the line's space stays reserved without points
    ll->addWidget(m_count);
    ll->addStretch(1);
    return loaded;
}

void ClickCaptchaDialog::addActions(QVBoxLayout* column)
{
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    m_refresh = new QPushButton(tr_("refresh"), this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_cancel = new QPushButton(tr_("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm = new QPushButton(tr_("confirm"), this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    for (auto* b : { m_refresh, m_cancel, m_confirm }) {
        b->setFlat(true);
        // Push buttons in a QDialog are auto-default, so Enter could press one of these three;
        // this turns that off.
        b->setAutoDefault(false);
        actions->addWidget(b);
    }
    column->addLayout(actions);
    connect(m_refresh, &QPushButton::clicked, this, [this] { _loadCaptcha(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Cleared before reject(), whose finished signal lets the waiting caller read the result.
        m_result.reset();
        reject();
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
}

void ClickCaptchaDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Sized first, because centring works from the frame's current size.
    adjustSize();
    centreOverWindow();
}

void ClickCaptchaDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The loaded picture is taller than the spinner: the grown dialog is
    // centred again (a click, which changes no size, leaves it where it is).
    if (isVisible())
        centreOverWindow();
}

void ClickCaptchaDialog::centreOverWindow()
{
    // Over the middle of the window, whichever widget of it opened the dialog.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    // The frame's geometry, not the content's: move() places the top left corner of the frame, so
    // the title bar has to be counted.
    QRect box = frameGeometry();
    box.moveCenter(owner->frameGeometry().center());
    move(box.topLeft());
}

QWidget* ClickCaptchaDialog::masterArea() const
{
    return m_area;
}

QString ClickCaptchaDialog::countText() const
{
    return m_count->text();
}

// Looks for the key as given, then with its first letter in upper case: "masterImage", then
// "MasterImage". A null value counts as absent in both tries.
std::optional<QString> ClickCaptchaDialog::_imageString(const nlohmann::json& data, const char* key)
{
    if (!data.is_object())
        return std::nullopt;
    std::string k(key);
    auto it = data.find(k);
    if (it == data.end() || it->is_null()) {
        k[0] = char(std::toupper(static_cast<unsigned char>(k[0])));
        it = data.find(k);
        if (it == data.end() || it->is_null())
            return std::nullopt;
    }
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // A value of another type comes back as its JSON text. An object's braces and quotes are then
    // refused by the strict base64 decoding, which leaves no picture.
    return QString::fromStdString(it->dump());
}

// Strips whatever is not base64 before decoding: "data:image/png;base64,iVBO Rw0K" becomes
// "iVBORw0K". Text that is absent, blank or malformed gives empty bytes.
QByteArray ClickCaptchaDialog::_base64ToImageBytes(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    QString s = text->trimmed();
    const int at = s.lastIndexOf(QLatin1String("base64,"));
    // 7 is the length of "base64,"; the text after its last occurrence is kept.
    if (at >= 0)
        s = s.mid(at + 7).trimmed();
    static const QRegularExpression space(QStringLiteral("\\s"));
    // The strict decoding below would fail on line breaks and spaces inside the text.
    s.remove(space);
    if (s.isEmpty())
        return {};
    s.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    // Stops at the first invalid character instead of skipping it, so damaged text gives no
    // picture rather than wrong bytes.
    auto decoded = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {};
    return decoded.decoded;
}

QSizeF ClickCaptchaDialog::shownSize(int imageWidth, int imageHeight, double availableWidth)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return { 0, 0 };
    // Only ever shrinks: 640x400 in a width of 320 becomes 320x200, while 300x220 keeps its size.
    const double scale = std::min(availableWidth / imageWidth, 1.0);
    return { imageWidth * scale, imageHeight * scale };
}

QPoint ClickCaptchaDialog::mapClick(const QPointF& local, const QSizeF& box, int imageWidth, int imageHeight)
{
    // std::lround rounds halves away from zero.
    long x = std::lround(local.x() * imageWidth / box.width());
    // For a 640x400 picture in a 320x200 box, a click at (100.3, 50) gives (201, 100). The box
    // must not be empty, as both lines divide by its sides.
    long y = std::lround(local.y() * imageHeight / box.height());
    // The upper bound is included: a click on the right edge of a 640 wide picture gives x 640.
    x = std::clamp<long>(x, 0, imageWidth);
    y = std::clamp<long>(y, 0, imageHeight);
    return { int(x), int(y) };
}

QCoro::Task<void> ClickCaptchaDialog::_loadCaptcha()
{
    QPointer<ClickCaptchaDialog> self(this);
    // Each load takes a new number. If a refresh starts load 2 while load 1 still waits, load 1
    // finds 2 on its return and leaves the members alone.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    m_error.clear();
    m_hasData = false;
    // The old id and points go together, so points of one captcha are never confirmed under the id
    // of another.
    m_captchaId.reset();
    m_dots.clear();
    // Shows the spinner before the wait begins.
    rebuild();

    // Named, not a temporary of the co_await: GCC 12 destroys such a temporary twice.
    QCoro::Task<ApiResult> request = m_source ? m_source() : noCaptchaService();
    const ApiResult data = co_await std::move(request);
    // Closed meanwhile, or a newer load replaced this one.
    if (!self || generation != m_loadGeneration)
        co_return;
    m_loading = false;
    // The lookups below need a JSON object, so any other answer is treated like a failed request.
    if (!data || !data->is_object()) {
        m_error = tr_("get_captcha_failed_retry");
        m_master = QImage();
        m_thumb = QImage();
        rebuild();
        co_return;
    }
    m_hasData = true;
    // Without a string id m_captchaId stays empty, and confirm() does nothing.
    if (const auto id = data->find("captchaId"); id != data->end() && id->is_string())
        m_captchaId = QString::fromStdString(id->get<std::string>());
    // A missing size, or one that is not a number, takes the fallback; the text "300" counts as no
    // number.
    auto dimension = [&](const char* key, int fallback) {
        const auto it = data->find(key);
        if (it == data->end() || !it->is_number())
            return fallback;
        return int(it->get<double>()); // a fractional size is truncated
    };
    // At least 1, as painting and scaling divide by these sizes.
    m_imageWidth = std::max(1, dimension("imageWidth", 300));
    m_imageHeight = std::max(1, dimension("imageHeight", 220));
    // A picture that cannot be decoded does not fail the load: the master area paints the
    // broken-image icon, and the thumb is hidden.
    m_master = decodePicture(_base64ToImageBytes(_imageString(*data, "masterImage")));
    m_thumb = decodePicture(_base64ToImageBytes(_imageString(*data, "thumbImage")));
    rebuild();
}

void ClickCaptchaDialog::_onMasterImageTap(const QPointF& local)
{
    if (!m_hasData || !isVisible())
        return;
    const QSizeF box = m_area->size();
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // Points are only added, the same spot twice if clicked twice; a new load is what clears them.
    m_dots.append(mapClick(local, box, m_imageWidth, m_imageHeight));
    rebuild();
}

void ClickCaptchaDialog::confirm()
{
    if (m_loading || !m_hasData || !m_captchaId)
        return;
    // Set before accept(), as the caller reads it once finished is emitted. The list may be empty:
    // points are not required here.
    m_result = CaptchaResult { *m_captchaId, m_dots };
    accept();
}

void ClickCaptchaDialog::rebuild()
{
    // Loading comes first, then failure: without data the error page shows, and only a finished
    // load with data reaches the picture.
    m_stack->setCurrentIndex(m_loading ? 0 : (!m_hasData ? 1 : 2));
    m_errorLabel->setText(m_error);
    if (m_thumb.isNull()) {
        m_thumbLabel->hide();
    } else {
        // 40 high in its own proportions, its corners rounded by 6.
        const QImage t = m_thumb.scaledToHeight(40, Qt::SmoothTransformation);
        QPixmap rounded(t.size());
        // A new pixmap has undefined content, and the corners outside the clip are never painted
        // over.
        rounded.fill(Qt::transparent);
        QPainter p(&rounded);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(t.size())), 6, 6);
        p.setClipPath(clip);
        p.drawImage(0, 0, t);
        // The painter must let go of the pixmap before the label takes it.
        p.end();
        m_thumbLabel->setPixmap(rounded);
        m_thumbLabel->setContentsMargins(0, 0, 0, 12);
        m_thumbLabel->show();
    }
    m_area->setContent(m_master, QSize(m_imageWidth, m_imageHeight), m_dots);
    m_count->setText(m_dots.isEmpty() ? QString()
                                      : trParams(QStringLiteral("click_captcha_clicked_count"),
                                          { { QStringLiteral("count"), QString::number(m_dots.size()) } }));
    // Cancel is not touched, so it can be used in every state, also during a load.
    m_refresh->setVisible(!m_loading);
    m_confirm->setVisible(!m_loading && m_hasData);
}
