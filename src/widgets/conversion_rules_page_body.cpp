/*
 * Builds a page that edits one working copy held by a ConversionRulesModel. Control runs in a
 * loop: a click on an option row calls select() on the model, selectionChanged brings back
 * showSelection(), and that repaints the ticks and fills the parameter card. Typing travels the
 * other way, from each input field straight into a model setter. Saving is a coroutine that waits
 * for the model and leaves the page through the Router only on success. The widgets have to be
 * built before showSelection() first runs, because it uses them without null checks.
 */
#include "widgets/conversion_rules_page_body.h"

#include "controllers/conversion_rules_model.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace Parts = ConversionPageParts;

ConversionRulesPageBody::ConversionRulesPageBody(
    ConversionRulesModel* model, const DeviceModel& device, const Parts::Look& look, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    // buildDevicePage() hands back the column for the page content and, through this pointer, the
    // outer layout. The bottom bar goes into the outer one, so it is not part of the content
    // column.
    QVBoxLayout* outer = nullptr;
    // The locally kept rule's pages carry the accent bar.
    Parts::Look accentLook = look;
    accentLook.accentBar = true;
    QVBoxLayout* column = Parts::buildDevicePage(this, device, accentLook, &outer);
    QWidget* body = column->parentWidget();
    column->addWidget(
        Parts::buildSectionTitle(QStringLiteral("🌡"), QStringLiteral("standard_sensors"), body));
    column->addWidget(_buildSensorCard(0, 5, body));
    column->addWidget(
        Parts::buildSectionTitle(QStringLiteral("⚙"), QStringLiteral("custom_linear_conversion"), body));
    // Must come after the card for 0 to 5: both calls append to m_rows, and the position in that
    // list serves as the option index everywhere else.
    column->addWidget(_buildSensorCard(6, 11, body));
    column->addWidget(_buildParamConfigCard(body));
    column->addStretch(1);
    outer->addWidget(_buildBottomBar(look));

    connect(m_model, &ConversionRulesModel::selectionChanged, this, &ConversionRulesPageBody::showSelection);
    showSelection();
    // Recorded before the style sheet is set. The StyleChange this raises then finds a matching
    // theme in changeEvent() and does not style the page a second time.
    m_appliedTheme = int(AppTheme::currentIsDark());
    setStyleSheet(Parts::styleSheet());
}

void ConversionRulesPageBody::changeEvent(QEvent* e)
{
    // Setting our own style sheet raises these events too: restyle only when the theme changed.
    if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark())) {
        m_appliedTheme = int(AppTheme::currentIsDark());
        setStyleSheet(Parts::styleSheet());
    }
    QWidget::changeEvent(e);
}

QWidget* ConversionRulesPageBody::_buildSensorCard(int first, int last, QWidget* parent)
{
    auto* card = new ConversionOptionCard(parent);
    // Both bounds are inclusive, so 0 and 5 give six rows. The index is captured by value in the
    // click handler, since the loop variable is gone when the click comes.
    for (int i = first; i <= last; ++i) {
        auto* row = card->addRow(tr_(ConversionRules::optionKey(i)));
        row->setTickInMark(true);
        connect(row, &QPushButton::clicked, this, [this, i] { m_model->select(i); });
        m_rows.append(row);
    }
    return card;
}

QWidget* ConversionRulesPageBody::_buildParamConfigCard(QWidget* parent)
{
    m_paramCard = Parts::buildCard(parent);
    auto* col = new QVBoxLayout(m_paramCard);
    col->setContentsMargins(16, 8, 16, 8);
    col->setSpacing(4);
    auto* head = new QHBoxLayout;
    m_paramChip = new QLabel(m_paramCard);
    m_paramChip->setObjectName(QStringLiteral("rangeChip"));
    head->addWidget(m_paramChip);
    auto* title = new QLabel(tr_("parameter_configuration"), m_paramCard);
    title->setObjectName(QStringLiteral("sectionHeading"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    col->addLayout(head);
    auto* explain = new QLabel(tr_("set_data1_data2_description"), m_paramCard);
    explain->setObjectName(QStringLiteral("dimText"));
    explain->setWordWrap(true);
    col->addWidget(explain);
    col->addWidget(_buildParamInputRow(m_paramCard));
    return m_paramCard;
}

QWidget* ConversionRulesPageBody::_buildParamInputRow(QWidget* parent)
{
    auto* rowWidget = new QWidget(parent);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    // Adds one vertical cell to the row and returns it for a field to fill. With stretches 2, 2
    // and 1 the two data fields each get about two fifths of the free width and the unit one
    // fifth.
    auto column = [&](int stretch) {
        auto* c = new QVBoxLayout;
        c->setSpacing(2);
        row->addLayout(c, stretch);
        return c;
    };
    // The captions "Data1" and "Data2" stand as they are in every language;
    // "unit" has no entry in the translation table and shows its key.
    m_data1 = Parts::buildInputField(
        QStringLiteral("Data1"), QStringLiteral("start_value"), true, column(2), rowWidget);
    m_data2 = Parts::buildInputField(
        QStringLiteral("Data2"), QStringLiteral("end_value"), true, column(2), rowWidget);
    m_unit = Parts::buildInputField(tr_("unit"), QStringLiteral("example_v"), false, column(1), rowWidget);
    // textEdited fires for user input only, not for setText(). The texts that showSelection()
    // writes therefore do not come back to the model as edits.
    connect(m_data1, &QLineEdit::textEdited, m_model, &ConversionRulesModel::setData1Text);
    connect(m_data2, &QLineEdit::textEdited, m_model, &ConversionRulesModel::setData2Text);
    connect(m_unit, &QLineEdit::textEdited, m_model, &ConversionRulesModel::setUnit);
    return rowWidget;
}

QWidget* ConversionRulesPageBody::_buildBottomBar(const Parts::Look& look)
{
    QHBoxLayout* row = Parts::buildBottomBar(this, look);
    QWidget* bar = row->parentWidget();
    m_cancel = new QPushButton(tr_("cancel"), bar);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new QPushButton(tr_("save_settings"), bar);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    for (auto* b : { m_cancel, m_save }) {
        b->setFixedHeight(look.buttonHeight);
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b, 1);
    }
    connect(m_cancel, &QPushButton::clicked, this, [] { Router::back(); });
    // The returned task is dropped on purpose of the click: a QCoro task starts at once and runs
    // on without its handle, so _save() has to look after its own lifetime checks.
    connect(m_save, &QPushButton::clicked, this, [this] { _save(); });
    return bar;
}

// Brings the whole page in line with the model's selection. A selection that matches no row index
// leaves every row unticked.
void ConversionRulesPageBody::showSelection()
{
    const int selected = m_model->selected();
    for (int i = 0; i < m_rows.size(); ++i)
        static_cast<ConversionOptionRow*>(m_rows[i])->showChecked(i == selected);
    // A null entry means the selection has no parameters to edit. The card is then hidden and the
    // function returns early, so the fields keep their former texts out of sight until an entry is
    // selected again.
    const ConversionLinearEntry* e = m_model->selectedEntry();
    Parts::setCardShown(m_paramCard, e != nullptr);
    if (!e)
        return;
    m_paramChip->setText(tr_(ConversionRules::optionKey(selected)));
    m_data1->setText(ConversionRulesModel::fieldText(e->data1));
    m_data2->setText(ConversionRulesModel::fieldText(e->data2));
    m_unit->setText(e->unit);
}

QCoro::Task<void> ConversionRulesPageBody::_save()
{
    // A second click while a store is still running ends here, so this page starts no overlapping
    // save.
    if (m_model->isSaving())
        co_return;
    // The page can be destroyed while the coroutine is suspended. After the await, self is tested
    // before anything else, and a page that has gone shows no toast and triggers no navigation.
    QPointer<ConversionRulesPageBody> self(this);
    const bool saved = co_await m_model->save();
    if (!self)
        co_return;
    if (!saved) {
        // The page stays open with the working copy, so nothing typed is lost.
        ToastUtil::showError(tr_("save_failed"));
        co_return;
    }
    ToastUtil::showSuccess(tr_("saved"));
    Router::back();
}
