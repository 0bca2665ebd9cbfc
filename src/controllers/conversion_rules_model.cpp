#include "controllers/conversion_rules_model.h"

#include "services/storage_service.h"
#include "utils/dc_format_util.h"
#include "utils/decimal_text.h"

#include <QPointer>

#include <nlohmann/json.hpp>

ConversionRulesModel::ConversionRulesModel(StorageService* storage, QString deviceId, QObject* parent)
    : QObject(parent)
    , m_storage(storage)
    , m_deviceId(std::move(deviceId))
{
    if (m_storage)
        if (const auto stored = m_storage->getConversionRules(m_deviceId))
            m_rules = ConversionRules::fromJson(*stored);
}

const ConversionLinearEntry* ConversionRulesModel::selectedEntry() const
{
    if (!ConversionRules::isLinear(m_rules.conversionCheck))
        return nullptr;
    return &m_rules.conversionList[size_t(m_rules.conversionCheck - ConversionRules::kFirstLinear)];
}

ConversionLinearEntry* ConversionRulesModel::editedEntry()
{
    return const_cast<ConversionLinearEntry*>(selectedEntry());
}

void ConversionRulesModel::select(int index)
{
    if (index == m_rules.conversionCheck)
        return;
    m_rules.conversionCheck = index;
    emit selectionChanged();
}

void ConversionRulesModel::setData1Text(const QString& text)
{
    if (auto* e = editedEntry())
        e->data1 = typedNumber(text);
}

void ConversionRulesModel::setData2Text(const QString& text)
{
    if (auto* e = editedEntry())
        e->data2 = typedNumber(text);
}

void ConversionRulesModel::setUnit(const QString& text)
{
    if (auto* e = editedEntry())
        e->unit = text;
}

double ConversionRulesModel::typedNumber(const QString& text)
{
    return parseDecimalText(text).value_or(0.0);
}

QString ConversionRulesModel::fieldText(double value)
{
    return formatShortest(value);
}

QCoro::Task<bool> ConversionRulesModel::save()
{
    if (m_saving || !m_storage)
        co_return false;
    m_saving = true;
    QPointer<ConversionRulesModel> self(this);
    // The record is taken now: typing while the store writes changes the next save only.
    const nlohmann::json record = m_rules.toJson();
    const QString deviceId = m_deviceId;
    const bool saved = co_await m_storage->saveConversionRules(deviceId, record);
    if (self)
        self->m_saving = false;
    co_return saved;
}
