#pragma once

#include "controllers/panel/template/redraw_throttle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

#include <memory>

class SpeechBubble;
class QWidget;

// A short message over the widget it names, on that widget's window: a
// speech bubble whose tip stands 4 px above the widget's top centre, and a
// clear layer over the whole window that takes the next press anywhere (the
// press goes no further) and closes the bubble. The bubble also closes after
// durationMs on its clock (which a test may drive), when another one opens,
// when the widget it names goes, by hide() and with its owner. One at a time.
class HintBubble : public QObject
{
    Q_OBJECT
public:
    HintBubble(int maxWidth, int durationMs, QObject* parent);
    ~HintBubble() override;

    // The layer's object name ("exceedBubbleLayer").
    void setLayerName(const QString& name) { m_layerName = name; }
    void setClock(std::unique_ptr<RedrawThrottle::Clock> clock) { m_clock = std::move(clock); }
    // What a bubble must not cover (in the window's coordinates): where its
    // place over the widget covers any, it takes the nearest place just above
    // or just under the widget, slid along it, that covers none and still
    // points at the widget; where there is none it keeps its place.
    void setAvoid(std::function<QList<QRect>(const QWidget* window)> avoid) { m_avoid = std::move(avoid); }
    int durationMs() const { return m_durationMs; }

    void show(QWidget* anchor, const QString& text);
    void hide();
    // The bubble on screen; null when none is.
    SpeechBubble* bubble() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_maxWidth;
    int m_durationMs;
    QString m_layerName = QStringLiteral("hintLayer");
    std::unique_ptr<RedrawThrottle::Clock> m_clock;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_layer;
    QPointer<SpeechBubble> m_bubble;
    QMetaObject::Connection m_anchorGone;
    std::function<QList<QRect>(const QWidget* window)> m_avoid;

    void keepClear(SpeechBubble* bubble, QWidget* anchor, QWidget* window) const;
    // How near a bubble's side its tip may stand (its rounded corner and the
    // pointer's half width).
    static constexpr int kTipInset = 12;
};
