#pragma once

#include "platform/toast_util.h"

#include <QPointer>
#include <QQueue>
#include <QWidget>

class QLabel;
class QTimer;
class QPropertyAnimation;

// The layer above every page (and below the title bar) that shows toasts at the
// bottom and snackbars at the top. It is the ToastUtil sink of the application.
class ToastLayer : public QWidget, public ToastUtil::Sink
{
    Q_OBJECT
public:
    explicit ToastLayer(QWidget* child, QWidget* parent = nullptr);
    ~ToastLayer() override;

    // Shown for 2 s with a 350 ms fade in and out.
    static constexpr int kShowMs = 2000;
    static constexpr int kFadeMs = 350;

    // ToastUtil::Sink
    bool hasContext() const override { return m_hasContext; }
    bool bind(QString* error) override;
    void showToast(ToastUtil::Kind kind, const QString& message) override;
    void showSnackbar(ToastUtil::Kind kind, const QString& message) override;
    void showTitledSnackbar(ToastUtil::Kind kind, const QString& title, const QString& message) override;
    void cancelToasts() override;
    void closeSnackbars() override;

    // The navigator's view context exists once the first frame is built.
    void setHasContext(bool has) { m_hasContext = has; }

    // What the user sees (tests).
    QString currentToastText() const;
    QWidget* currentToastWidget() const { return m_current; }
    int queuedToastCount() const { return int(m_queue.size()); }
    QStringList snackbarTexts() const;

    static QColor colorOf(ToastUtil::Kind kind);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending {
        ToastUtil::Kind kind;
        QString message;
    };
    QWidget* makeBox(ToastUtil::Kind kind, const QString& message, int fontPx, QWidget* parent,
        const QString& title = QString());
    void addSnackbar(QWidget* box);
    void showNext();
    void placeToast();
    // What stands over the page now (open sheets' panels, shown modal
    // dialogs), in this layer's coordinates.
    QList<QRect> coveredAreas() const;
    void placeSnackbars();

    QWidget* m_child;
    bool m_hasContext = false;
    QQueue<Pending> m_queue;
    QPointer<QWidget> m_current;
    QTimer* m_hold;
    bool m_watching = false;
    bool m_placing = false;
    QList<QPointer<QWidget>> m_snackbars;
};
