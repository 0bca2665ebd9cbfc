#pragma once

#include <QLabel>

// One line that ends in "…" when its width is short, with the whole text as
// its tooltip then. It asks for the whole text's width but takes down to its
// first two characters and the ellipsis, so a neighbour that cannot shrink
// (a link, a button) keeps its room. With more lines allowed, the text wraps
// at word boundaries (anywhere inside a word too long for a line) and the
// last allowed line ends in "…" when the text goes on.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    // At most this many lines (at least 1; 1 at start).
    void setMaximumLines(int lines);
    int maximumLines() const { return m_lines; }

    // The least width, content margins included, at which the whole text
    // shows within the allowed lines.
    int wholeTextWidth() const;
    // How many lines, at most `lines`, the text takes in this font at this
    // width, broken as a label of that many lines breaks it (at least 1).
    static int lineCount(const QString& text, const QFont& font, int width, int lines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    // The text broken into at most m_lines lines of this width; `cut` tells
    // whether the last one had to be elided.
    QString wrapped(int width, bool* cut) const;

    QString m_full;
    int m_lines = 1;
};
