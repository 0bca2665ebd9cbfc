// The page kinds of each model code, through the catalogue's families, and
// the fallback of the codes outside it.
#include "utils/families/family_catalogue.h"
#include "utils/families/family_pages.h"

#include <gtest/gtest.h>

namespace family_pages_test
{

namespace
{

// Both the expected set of a family with every page and the list of kinds the first test loops
// over. A new page kind must be added here to be checked.
const QList<PageKind> kAll { PageKind::LivePanel, PageKind::History, PageKind::Limits };

}

TEST(FamilyPages, EveryModelCodeResolvesToItsFamilysPageKinds)
{
    const QList<PageKind> panel { PageKind::LivePanel };
    // Each row gives the family id and the page kinds expected for one code. Codes that share a
    // family, such as D4, D5 and D6, repeat its id.
    const struct {
        const char* code;
        const char* family;
        QList<PageKind> kinds;
    } cases[] = {
        { "H4", "multimeter_no_lcd", kAll },
        { "H5", "multimeter_colour_screen", kAll },
        { "D7", "multi_channel_dc", kAll },
        { "D3", "single_voltage_d3", kAll },
        { "A3", "single_voltage_a3", kAll },
        { "D4", "dc", kAll },
        { "D5", "dc", kAll },
        { "D6", "dc", kAll },
        { "D9", "transmitter", kAll },
        { "D8", "battery_pack", kAll },
        { "A6", "single_phase_ac", kAll },
        { "A7", "single_phase_ac", kAll },
        { "A8", "three_phase_ac", kAll },
        { "A9", "three_phase_ac_a9", kAll },
        { "E5", "temperature_two_channel", kAll },
        { "E6", "temperature_humidity", kAll },
        { "G4", "signal_source", panel },
        { "R5", "relay", panel },
        { "U4", "serial", panel },
    };
    QStringList covered;
    for (const auto& k : cases) {
        const QString code = QString::fromLatin1(k.code);
        SCOPED_TRACE(k.code);
        covered += code;
        const FamilyPages& row = FamilyPageTable::forModel(code);
        EXPECT_EQ(row.familyId, QString::fromLatin1(k.family));
        // The page table and the catalogue each hold the family id; the two must agree or a device
        // would open the pages of another family.
        EXPECT_EQ(row.familyId, FamilyCatalogue::forModel(code).id);
        for (PageKind kind : kAll) {
            SCOPED_TRACE(FamilyPageTable::kindName(kind).toStdString());
            // Checked for every kind, so a page the family should not have fails as well as one
            // that is missing.
            EXPECT_EQ(row.has(kind), k.kinds.contains(kind));
            // A kind the family has is its own page; a missing limit page is
            // the fallback's, a missing history none at all.
            const QString expected = k.kinds.contains(kind) ? row.familyId
                : kind == PageKind::Limits                  ? QStringLiteral("unknown")
                                                            : QString();
            // G4, for example, has only a live panel: that kind gives "signal_source", Limits
            // gives "unknown" and History gives an empty id.
            EXPECT_EQ(FamilyPageTable::familyFor(code, kind), expected);
        }
    }
    // No code of the catalogue left out of the cases.
    QStringList all = FamilyCatalogue::modelCodes();
    // The cases are not in catalogue order, D7 standing before D3, so both lists are sorted before
    // they are compared.
    all.sort();
    covered.sort();
    EXPECT_EQ(all, covered);
}

TEST(FamilyPages, EveryFamilyOfTheCatalogueHasOneRow)
{
    // The fallback's id is added by hand, so the page table must hold a row for it too.
    QStringList ids { FamilyCatalogue::fallback().id };
    for (const DeviceFamily& f : FamilyCatalogue::families())
        ids += f.id;
    QStringList rows;
    for (const FamilyPages& r : FamilyPageTable::rows()) {
        rows += r.familyId;
        // A live panel is required of every row, the fallback's included.
        EXPECT_TRUE(r.has(PageKind::LivePanel)) << r.familyId.toStdString();
    }
    ids.sort();
    rows.sort();
    // Sorting keeps duplicates, so a family with two rows fails just like one with none.
    EXPECT_EQ(rows, ids);
    // find reports an unknown id with a null pointer, whereas forModel answers an unknown code
    // with the fallback row.
    EXPECT_EQ(FamilyPageTable::find(QStringLiteral("no_such_family")), nullptr);
}

TEST(FamilyPages, CodesOutsideTheCatalogueFallBack)
{
    // Exact comparison: a lower-case or padded code is not its family's.
    for (const char* code : { "UNKNOWN", "d4", "D4 ", "", "Z1", "D" }) {
        SCOPED_TRACE(code);
        const QString c = QString::fromLatin1(code);
        // The fallback row supplies a live panel and a limit page but no history, so a caller must
        // be ready for an empty id when it asks for that kind.
        EXPECT_EQ(FamilyPageTable::forModel(c).familyId, QStringLiteral("unknown"));
        EXPECT_EQ(FamilyPageTable::familyFor(c, PageKind::LivePanel), QStringLiteral("unknown"));
        EXPECT_EQ(FamilyPageTable::familyFor(c, PageKind::Limits), QStringLiteral("unknown"));
        EXPECT_EQ(FamilyPageTable::familyFor(c, PageKind::History), QString());
    }
}

} // namespace family_pages_test
