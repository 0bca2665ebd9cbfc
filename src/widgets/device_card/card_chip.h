#pragma once

#include <QFont>
#include <QMargins>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

// The footer's "exceeded" chip of a home card: the warning icon and the word
// on an orange tint. A tap runs onTap. Each page set gives its own geometry.
class CardChip : public QWidget
{
public:
    struct Look {
        const char* objectName;
        bool pointingHand = false;
        std::optional<QFont::Weight> weight; // none: the card's own
        int padding = 0; // width beyond the text's advance
        int height = 0;
        qreal radius = 0;
        QRectF icon;
        QMargins text; // the text's rect inside the chip's
    };

    CardChip(const Look& look, std::function<void()> onTap, QWidget* parent);
    // Takes the current language's word and its size.
    void relabel();
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Look m_look;
    std::function<void()> m_onTap;
    QString m_text;
};
