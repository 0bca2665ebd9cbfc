#pragma once

#include <QLabel>

// One line that ends in "…" when its width is short, with the whole text as
// its tooltip then. It asks for the whole text's width but takes down to its
// first two characters and the ellipsis, so a neighbour that cannot shrink
// (a link, a button) keeps its room.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_full;
};
