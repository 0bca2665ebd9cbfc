#pragma once

#include "platform/phone_frame.h"
#include "platform/window_manager_wrapper.h"

#include <QWidget>

// The one top-level window. Without the system title bar it keeps resize
// borders of its own along every edge. In the mobile page set it is the phone
// frame: the system title bar, the phone's size, resizable.
class MainWindow : public QWidget, public WindowManagerWrapper::Backend, public PhoneFrame::Backend
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setContent(QWidget* content);

    // WindowManagerWrapper::Backend
    void apply(const WindowOptions& options) override;
    void show() override;
    void focus() override;
    void startDragging() override;
    void minimize() override;
    void maximize() override;
    void restore() override;
    bool isMaximized() const override;
    void close() override;

    // PhoneFrame::Backend
    void presentPhone(QSize size, const QString& title) override;

    static constexpr int kResizeBorder = 6;

signals:
    void resized(QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Qt::Edges edgesAt(const QPoint& globalPos) const;
    bool m_frameless = false;
};
