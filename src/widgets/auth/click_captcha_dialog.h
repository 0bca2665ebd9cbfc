#pragma once

#include "controllers/sign_in_page_model.h"
#include "services/api_service.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class AuthController;

// Where the dialog's pictures come from: the captcha object of the service
// (ApiService::getCaptchaV2), or the failure of its request.
using CaptchaSource = std::function<QCoro::Task<ApiResult>()>;
// The captcha of the signing-in controller's service; without a controller
// every fetch fails.
CaptchaSource captchaSourceOf(AuthController* auth);

// The modal click captcha: the user clicks the characters the thumb picture
// names, in order, on the master picture. Completes with the captcha id and the
// points, or none when the user cancels. A tap outside does not close it.
QCoro::Task<std::optional<CaptchaResult>> showClickCaptchaDialog(QWidget* parent, CaptchaSource source);

// Tests of pages replace the dialog (nullptr restores it).
using CaptchaDialogOverride = std::function<QCoro::Task<std::optional<CaptchaResult>>(QWidget*)>;
void setClickCaptchaDialogOverride(CaptchaDialogOverride override);

class CaptchaImageArea;

class ClickCaptchaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ClickCaptchaDialog(CaptchaSource source, QWidget* parent = nullptr);

    static constexpr int kContentWidth = 320;

    std::optional<CaptchaResult> result() const { return m_result; }

    // The picture text of a key: its value, else the value of its capitalised form.
    static std::optional<QString> _imageString(const nlohmann::json& data, const char* key);
    // Base64 (plain, data-address prefixed, URL-safe, with line breaks) to bytes; empty: no picture.
    static QByteArray _base64ToImageBytes(const std::optional<QString>& text);
    // A click at a position inside the shown box, in pixels of the master picture.
    static QPoint mapClick(const QPointF& local, const QSizeF& box, int imageWidth, int imageHeight);
    // The master picture's shown size for an available width (no height limit).
    static QSizeF shownSize(int imageWidth, int imageHeight, double availableWidth);

    // State the user sees (tests).
    bool isLoading() const { return m_loading; }
    QString errorText() const { return m_error; }
    QList<QPoint> dots() const { return m_dots; }
    QSize imageSize() const { return { m_imageWidth, m_imageHeight }; }
    bool hasMasterPicture() const { return !m_master.isNull(); }
    bool hasThumbPicture() const { return !m_thumb.isNull(); }
    QWidget* masterArea() const;
    QString countText() const;

    QCoro::Task<void> _loadCaptcha();
    void _onMasterImageTap(const QPointF& local);
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The constructor's steps: the stack's failed and loaded states, the buttons.
    QWidget* buildFailedState();
    QWidget* buildLoadedState();
    void addActions(QVBoxLayout* column);
    void rebuild();
    void centreOverWindow();

    CaptchaSource m_source;
    std::optional<QString> m_captchaId;
    bool m_hasData = false;
    QString m_error;
    bool m_loading = true;
    QList<QPoint> m_dots;
    int m_imageWidth = 300;
    int m_imageHeight = 220;
    QImage m_master;
    QImage m_thumb;
    quint64 m_loadGeneration = 0;
    std::optional<CaptchaResult> m_result;

    QStackedWidget* m_stack = nullptr;
    QLabel* m_errorLabel = nullptr;
    QLabel* m_thumbLabel = nullptr;
    CaptchaImageArea* m_area = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};
