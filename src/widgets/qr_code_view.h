#pragma once

#include <QWidget>

#include <memory>

struct QrCodeMatrix;

// Paints a QR code of a text, square, black on white with a four-module quiet
// zone, scaled to the widget's size. An empty or unencodable text paints white.
class QrCodeView : public QWidget
{
    Q_OBJECT
public:
    explicit QrCodeView(QWidget* parent = nullptr);
    explicit QrCodeView(const QString& text, QWidget* parent = nullptr);
    ~QrCodeView() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    bool hasCode() const { return bool(m_matrix); }

    QSize sizeHint() const override { return { 200, 200 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    std::unique_ptr<QrCodeMatrix> m_matrix;
};
