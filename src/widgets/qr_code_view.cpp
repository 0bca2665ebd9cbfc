/*
 * Encodes a text into a module matrix once, in setText, and draws that matrix centred in the
 * widget on each paint.
 */
#include "widgets/qr_code_view.h"

#include "utils/qr_code_matrix.h"

#include <QPainter>

namespace
{
constexpr int kQuietModules = 4;
}

QrCodeView::QrCodeView(QWidget* parent)
    : QWidget(parent)
{
}

QrCodeView::QrCodeView(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    setText(text);
}

// Defined here because unique_ptr needs the complete QrCodeMatrix to delete it, and the header
// only declares it.
QrCodeView::~QrCodeView() = default;

void QrCodeView::setText(const QString& text)
{
    m_text = text;
    // Dropped first, so a text that cannot be encoded leaves no earlier code showing.
    m_matrix.reset();
    if (!text.isEmpty())
        if (auto m = QrCodeMatrix::encode(text))
            m_matrix = std::make_unique<QrCodeMatrix>(std::move(*m));
    update();
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int side = qMin(width(), height());
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    p.fillRect(square, Qt::white);
    if (!m_matrix)
        return;
    const int modules = m_matrix->size + 2 * kQuietModules;
    // Whole pixels per module keep every edge sharp for a scanner.
    const int cell = qMax(1, side / modules);
    // The pixels left over by the division are split between both sides: with side 200 and 21
    // modules, cell is 200 / 29 = 6, and the first module starts at 26 / 2 + 24 = 37.
    const int origin = (side - cell * modules) / 2 + cell * kQuietModules;
    for (int y = 0; y < m_matrix->size; ++y)
        for (int x = 0; x < m_matrix->size; ++x)
            if (m_matrix->isDark(x, y))
                p.fillRect(
                    square.x() + origin + x * cell, square.y() + origin + y * cell, cell, cell, Qt::black);
}
