#pragma once

#include <QWidget>

class PageAppBar;
class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;

// The phone's full-page QR scanner: the camera (through QrCameraScanner) under
// a square frame that shows where to hold the code, an instruction along the
// bottom and a torch button. The first recognised code closes the page once,
// with the code's text as its result; going back closes it with none. Without
// a camera the permission step fails and the page offers to try again.
class QRScannerView : public QWidget
{
    Q_OBJECT
public:
    explicit QRScannerView(QWidget* parent = nullptr);
    ~QRScannerView() override;

    // The frame's side for a screen that wide: 70 % of it, within 200..300.
    static int frameSide(int screenWidth);

    bool hasCameraPermission() const { return m_permission; }
    bool torchOn() const { return m_torch; }
    PageAppBar* appBar() const { return m_bar; }
    QToolButton* torchButton() const { return m_torchButton; }
    QPushButton* retryButton() const { return m_retry; }
    QWidget* scanFrame() const { return m_frame; }

    // Starts the camera; on failure the flag stays false and the retry form shows.
    void _requestCameraPermission();
    void _toggleTorch();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showForm();
    void recognised(const QString& text);
    void retranslate();

    PageAppBar* m_bar = nullptr;
    QToolButton* m_torchButton = nullptr;
    QStackedLayout* m_forms = nullptr;
    QWidget* m_denied = nullptr;
    QWidget* m_camera = nullptr;
    QWidget* m_frame = nullptr;
    QLabel* m_instruction = nullptr;
    QLabel* m_needPermission = nullptr;
    QPushButton* m_retry = nullptr;
    bool m_permission = false;
    bool m_torch = false;
    bool m_scanning = false;
    bool m_closing = false;
};
