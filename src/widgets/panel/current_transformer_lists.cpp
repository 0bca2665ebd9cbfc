#include "widgets/panel/current_transformer_lists.h"

#include "controllers/panel/families/ac_shared/current_transformer_model.h"

#include <QComboBox>

namespace CurrentTransformerLists
{

void fill(QComboBox* list, CurrentTransformerModel* model, int selector)
{
    list->setObjectName(QStringLiteral("ratio%1").arg(selector));
    for (const CurrentTransformerModel::Rating& r : CurrentTransformerModel::ratings())
        list->addItem(r.label, r.ratio);
    QObject::connect(list, &QComboBox::activated, model, [list, model, selector](int index) {
        if (index >= 0)
            model->setRatio(selector, list->itemData(index).toInt());
    });
}

void show(const QList<QComboBox*>& lists, const CurrentTransformerModel& model, bool saving)
{
    for (qsizetype i = 0; i < lists.size(); ++i) {
        lists[i]->setCurrentIndex(CurrentTransformerModel::ratingIndex(model.ratio(int(i))));
        lists[i]->setEnabled(!saving);
    }
}

}
