// The working copy of a multimeter's conversion rule, headless, over a private
// preference store.
#include "controllers/conversion_rules_model.h"

#include "support/coro.h"
#include "support/temp_storage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace conversion_rules_model_test
{

using testsupport::runTask;

namespace
{

const QString kDevice = QStringLiteral("H4A0000001");

class ConversionRulesModelTest : public ::testing::Test
{
protected:
    void SetUp() override { runTask(store.storage().init()); }
    void storeRecord(const nlohmann::json& record)
    {
        ASSERT_TRUE(runTask(store.storage().saveConversionRules(kDevice, record)));
    }
    ConversionRules stored() const
    {
        return ConversionRules::fromJson(
            StorageService::instance().getConversionRules(kDevice).value_or(nlohmann::json()));
    }
    testsupport::TempStorage store;
};

TEST(ConversionRulesModelRule, ATypedNumberIsADecimalOrZero)
{
    const struct {
        const char* typed;
        double stored;
    } cases[] = { { "1e3", 1000 }, { " 2.5 ", 2.5 }, { "-4", -4 }, { "", 0 }, { "abc", 0 }, { "nan", 0 },
        { "inf", 0 }, { "1e999", 0 }, { "0x10", 0 }, { "3,5", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(ConversionRulesModel::typedNumber(QString::fromUtf8(c.typed)), c.stored) << c.typed;
    EXPECT_EQ(ConversionRulesModel::fieldText(0), "0.0");
    EXPECT_EQ(ConversionRulesModel::fieldText(2.5), "2.5");
    EXPECT_EQ(ConversionRulesModel::fieldText(100), "100.0");
}

TEST_F(ConversionRulesModelTest, EditsStayInTheWorkingCopyUntilSavedAndEachRangeKeepsItsEntry)
{
    ConversionRules before;
    before.conversionCheck = 6;
    before.conversionList[0] = { 0, 5, QStringLiteral("V") };
    storeRecord(before.toJson());

    ConversionRulesModel model(&store.storage(), kDevice);
    QSignalSpy selections(&model, &ConversionRulesModel::selectionChanged);
    EXPECT_EQ(model.workingCopy(), before);
    ASSERT_NE(model.selectedEntry(), nullptr);
    EXPECT_EQ(model.selectedEntry()->unit, "V");

    model.select(11); // 4-20mA
    model.setData1Text(QStringLiteral("0"));
    model.setData2Text(QStringLiteral("1e2"));
    model.setUnit(QStringLiteral("°C"));
    model.select(3); // PT100: the edited range keeps its entry
    model.setData1Text(QStringLiteral("99")); // no range selected: nothing changes
    model.select(3); // the selected row again: no change
    EXPECT_EQ(selections.size(), 2);
    EXPECT_EQ(model.selectedEntry(), nullptr);
    EXPECT_EQ(stored(), before); // nothing written yet

    ASSERT_TRUE(runTask(model.save()));
    ConversionRules expected = before;
    expected.conversionCheck = 3;
    expected.conversionList[5] = { 0, 100, QStringLiteral("°C") };
    EXPECT_EQ(stored(), expected);
}

TEST_F(ConversionRulesModelTest, AnIndexOutsideTheOptionsIsKeptAndAShortListIsIgnored)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 5; ++i)
        list.push_back({ { "Data1", 1.0 }, { "Data2", 2.0 }, { "Unit", "x" } });
    storeRecord({ { "conversionCheck", 14 }, { "conversionList", list } });

    ConversionRulesModel model(&store.storage(), kDevice);
    EXPECT_EQ(model.selected(), 14);
    EXPECT_EQ(model.selectedEntry(), nullptr);
    EXPECT_EQ(model.workingCopy().conversionList, ConversionRules().conversionList);
    ASSERT_TRUE(runTask(model.save()));
    EXPECT_EQ(stored().conversionCheck, 14);
}

TEST(ConversionRulesModelStore, WithoutAStoreNothingIsReadAndASaveFails)
{
    ConversionRulesModel model(nullptr, kDevice);
    EXPECT_EQ(model.workingCopy(), ConversionRules());
    EXPECT_FALSE(runTask(model.save()));
    EXPECT_FALSE(model.isSaving());
}

} // namespace

} // namespace conversion_rules_model_test
