#include "views/desktop/panels/multimeter/multimeter_gear_dialog.h"

#include "controllers/panel/families/multimeter/gear_model.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The widest a gear dialog without a fixed width grows.
constexpr int kGearDialogMaxWidth = 480;

// A gear's label that fits a tile of at most maxWidth (0: any width) in the
// tile's heavier weight: on one line, or broken at a blank onto two smaller
// lines ("2-Wire" over "Resistance"); empty when neither fits.
struct TileLabel {
    QString text;
    bool twoLines = false;
};

TileLabel fitTileLabel(const QString& label, const QFont& font, int maxWidth)
{
    QFont heavy = font;
    heavy.setWeight(QFont::DemiBold);
    if (maxWidth <= 0 || QFontMetrics(heavy).horizontalAdvance(label) + 24 <= maxWidth)
        return { label, false };
    heavy.setPixelSize(12);
    const QFontMetrics small(heavy);
    // The break that leaves the wider line narrowest.
    int best = -1;
    int bestWidth = 0;
    for (int i = label.indexOf(QLatin1Char(' ')); i >= 0; i = label.indexOf(QLatin1Char(' '), i + 1)) {
        const int w
            = std::max(small.horizontalAdvance(label.left(i)), small.horizontalAdvance(label.mid(i + 1)));
        if (best < 0 || w < bestWidth) {
            best = i;
            bestWidth = w;
        }
    }
    if (best < 0)
        return { label, false };
    return { label.left(best) + QLatin1Char('\n') + label.mid(best + 1), true };
}

QPushButton* gearTile(int gear, bool selected, int maxWidth, QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QString label = tr_(Multimeter::gearLabelKey(gear));
    auto* b = new QPushButton(label, parent);
    b->setObjectName(QStringLiteral("gear_%1").arg(gear));
    // Tiles are 100 wide where the label fits; longer translations widen the tile
    // rather than being cut off (measured in the selected tile's heavier weight).
    b->setFixedHeight(40);
    b->setProperty("selectedGear", selected);
    b->setStyleSheet(selected
            ? QStringLiteral("QPushButton { background: #00D4AA; color: white; font-weight: 600; "
                             "border-radius: 8px; }")
            : QStringLiteral("QPushButton { background: %1; color: %2; font-weight: 500; border-radius: 8px; "
                             "border: 1px solid %3; }")
                  .arg(cssColor(ext.cardBackgroundColor), cssColor(ext.textColor),
                      cssColor(ext.inputBackgroundColor)));
    // Measured once the style sheets have set the font the tile is drawn in.
    b->ensurePolished();
    const TileLabel fitted = fitTileLabel(label, b->font(), maxWidth);
    if (fitted.twoLines) {
        // Two lines of the smaller size inside the 40-pixel tile.
        b->setText(fitted.text);
        b->setStyleSheet(b->styleSheet().replace(QStringLiteral("QPushButton {"),
            QStringLiteral("QPushButton { font-size: 12px; padding: 0px 4px;")));
        b->ensurePolished();
    }
    QFont heavy = b->font();
    heavy.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(heavy);
    int textWidth = 0;
    for (const QString& line : b->text().split(QLatin1Char('\n')))
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const int wanted = std::max({ 100, textWidth + 24, fitted.twoLines ? 0 : b->sizeHint().width() });
    b->setMinimumWidth(maxWidth > 0 ? std::min(wanted, maxWidth) : wanted);
    return b;
}

}

MultimeterGearDialog::MultimeterGearDialog(Multimeter::Model model, QString deviceId,
    std::optional<qint64> currentGear, QWidget* parent, PageServices services)
    : QDialog(parent)
    , m_gear(new GearModel(model, std::move(deviceId), currentGear, this))
{
    Q_UNUSED(services);
    setObjectName(QStringLiteral("multimeterGearDialog"));
    setModal(true);
    const Multimeter::ModelTraits& traits = Multimeter::traits(model);
    if (traits.gearDialogWidth > 0)
        setFixedWidth(traits.gearDialogWidth);
    else
        setMaximumWidth(kGearDialogMaxWidth);
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The close icon drops the flat buttons' side padding, which would leave
    // its 32 px no room to draw the glyph.
    setStyleSheet(QStringLiteral("#multimeterGearDialog { background: %1; } QLabel { color: %2; }"
                                 " QPushButton#closeButton { padding: 0px; }")
                      .arg(cssColor(ext.cardBackgroundColor), cssColor(ext.textColor)));
    setWindowTitle(tr_(traits.gearDialogTitleKey));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    auto* header = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("🎛 ") + tr_(traits.gearDialogTitleKey), this);
    title->setObjectName(QStringLiteral("gearDialogTitle"));
    QFont tf = title->font();
    tf.setPixelSize(16);
    tf.setBold(true);
    title->setFont(tf);
    header->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    close->setFixedSize(32, 32);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    column->addSpacing(8);

    auto* columns = new QHBoxLayout();
    columns->setSpacing(10);
    // Four tiles to a row share what the dialog's width (its fixed one, else
    // its largest) leaves after margins and gaps: a longer label goes on two
    // smaller lines rather than widen the dialog past it and push its close
    // icon out of view.
    const int dialogWidth = traits.gearDialogWidth > 0 ? traits.gearDialogWidth : kGearDialogMaxWidth;
    const int tileWidth = (dialogWidth - 32 - 10 - 2 * 10) / 4;
    for (const QList<int>& gears : { traits.leftGears, traits.rightGears }) {
        // Two tiles to a row in each column, 10 apart both ways.
        auto* grid = new QGridLayout();
        grid->setSpacing(10);
        for (int i = 0; i < gears.size(); ++i) {
            const int gear = gears[i];
            QPushButton* tile = gearTile(gear, currentGear && *currentGear == gear, tileWidth, this);
            connect(tile, &QPushButton::clicked, this, [this, gear] { chooseGear(gear); });
            grid->addWidget(tile, i / 2, i % 2);
        }
        grid->setRowStretch(int(gears.size() + 1) / 2, 1);
        columns->addLayout(grid);
    }
    column->addLayout(columns);

    if (traits.offersZero) {
        column->addSpacing(8);
        auto* divider = new QFrame(this);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(ext.inputBackgroundColor)));
        column->addWidget(divider);
        auto* row = new QHBoxLayout();
        row->addStretch(1);
        m_zero = new QPushButton(QStringLiteral("⟳ ") + tr_("zero"), this);
        m_zero->setObjectName(QStringLiteral("zeroButton"));
        m_zero->setFlat(true);
        connect(m_zero, &QPushButton::clicked, this, &MultimeterGearDialog::askToZero);
        row->addWidget(m_zero);
        column->addLayout(row);
    }
}

QPushButton* MultimeterGearDialog::gearButton(int gear) const
{
    return findChild<QPushButton*>(QStringLiteral("gear_%1").arg(gear));
}

void MultimeterGearDialog::chooseGear(int gear)
{
    // A frame the link did not take keeps the dialog open.
    if (m_gear->chooseGear(gear))
        accept();
}

void MultimeterGearDialog::askToZero()
{
    if (m_confirmation)
        return;
    auto* confirm = new QDialog(this);
    m_confirmation = confirm;
    confirm->setObjectName(QStringLiteral("zeroConfirmation"));
    confirm->setModal(true);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(confirm);
    column->setContentsMargins(24, 16, 24, 16);
    auto* icon = new QLabel(QStringLiteral("⟳"), confirm);
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(tr_("confirm_zero"), confirm);
    title->setObjectName(QStringLiteral("zeroTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPixelSize(16);
    title->setFont(tf);
    column->addWidget(title);
    auto* desc = new QLabel(tr_("zero_confirm_desc"), confirm);
    desc->setAlignment(Qt::AlignCenter);
    desc->setStyleSheet(QStringLiteral("color: grey;"));
    column->addWidget(desc);
    auto* buttons = new QHBoxLayout();
    auto* cancel = new QPushButton(tr_("cancel"), confirm);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    auto* ok = new QPushButton(tr_("confirm"), confirm);
    ok->setObjectName(QStringLiteral("confirmButton"));
    ok->setStyleSheet(QStringLiteral("QPushButton { background: #49A1FF; color: white; border-radius: 6px; "
                                     "padding: 6px 16px; }"));
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(confirm, &QObject::destroyed, this, [this] { m_confirmation = nullptr; });
    connect(cancel, &QPushButton::clicked, confirm, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this, confirm] {
        confirm->accept();
        if (m_gear->zero())
            accept();
    });
    confirm->open();
}
