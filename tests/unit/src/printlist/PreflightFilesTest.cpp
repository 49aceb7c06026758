// Which preflight files an ad opens, by work flow and pages.
#include "src/printlist/PreflightFiles.h"

#include <gtest/gtest.h>

// Only preprints get page names: three pages under "Both" give six names, all PDF pages before the
// EPS ones, while an ad has one file per format and no page suffix. The flow name is matched by
// case, so "pdf" gives no names.
TEST(PreflightFiles, NamesByWorkFlowPdfPagesFirst)
{
    const struct
    {
        bool preprint;
        int pages;
        const char* workFlow;
        std::vector<wxString> names;
    } cases[] = {
        {true, 3, "Both", {"B_P1.pdf", "B_P2.pdf", "B_P3.pdf", "B_P1.eps", "B_P2.eps", "B_P3.eps"}},
        {true, 2, "EPS", {"B_P1.eps", "B_P2.eps"}},
        {false, 0, "Both", {"B.pdf", "B.eps"}},
        {false, 0, "PDF", {"B.pdf"}},
        {false, 0, "pdf", {}},
        {false, 0, "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreflightFileNames("B", c.preprint, c.pages, c.workFlow), c.names) << c.workFlow << c.pages;
}

TEST(PreflightFiles, ComponentStatementNamesTheAd)
{
    // The ad id 31 ends the join condition; the trailing space belongs to the compared text.
    EXPECT_EQ(ComponentPreflightSql(31),
              "SELECT KVA.GRAPHICADLOGOID AS COL1, KV.ASSIGNEDPRODUCTIONGROUP AS COL2 FROM KV_GRAPHICASADINFO KVA "
              "INNER JOIN KV_GRAPHICADLOGO KV ON KV.GRAPHICADLOGOID = KVA.GRAPHICADLOGOID AND KVA.ISCAMERAREADY = 1 "
              "AND KVA.ADINFOID = 31 ");
}
