#include "src/components/ImportAdContext.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/SqlText.h"

namespace
{
const char* const kPrintAdContext =
    "select A.id as COL1,A.assignedproductiongroup AS COL2,J.CustomerId As COL3,H.ColorTypeId AS COL4 from aoadinfo A "
    "INNER JOIN AoAdRunSchedule G ON \t\tA.Id = G.AdId\tAND A.ADNUMBER = '^1'INNER JOIN AoAdContent H ON \t\t\tA.Id "
    "\t\t\t= H.AdInfoId\tAND H.VersionNum = 1 INNER JOIN AoOrderCustomers J ON \t\tG.AdOrderId \t= J.AdOrderId\tAND "
    "J.orderedby = 1 and J.primaryordererflag = 1 ";
const char* const kPreprintContext =
    "select A.id as COL1,MA.assignedproductiongroup AS COL2,J.CustomerId As COL3,NULL AS COL4  from AoPreprintInfo A "
    "INNER JOIN  KV_PREPRINTINFO MA ON MA.Preprintinfoid = A.id and A.PreprintNumber ='^1' INNER JOIN "
    "AOPRPRUNSCHEDULE G ON         A.Id = G.PreprintId INNER JOIN AoOrderCustomers J ON         G.AdOrderId     = "
    "J.AdOrderId    AND J.orderedby = 1 and J.primaryordererflag = 1 ";
}  // namespace

ImportAdContext LoadImportAdContext(const wxString& adNumber, bool preprint)
{
    ImportAdContext context;
    const wxString sql = FillSqlTemplate(preprint ? kPreprintContext : kPrintAdContext, {SqlEscape(adNumber)});
    // The runner hands COL2 (the group) out first and COL1 (the ad id) second.
    RunFourValueQuery(sql, context.prodGroupId, context.adId, context.customerId, context.colourTypeId,
                      &context.read);
    // Ids that are no whole number ("4294967297" is not group 1) are no
    // ad's: the answer is broken, told with the failure box.
    int32_t id = 0;
    for (const wxString* text : {&context.prodGroupId, &context.adId, &context.customerId, &context.colourTypeId})
        if (context.read && !text->empty() && !ReadAnswerInt(*text, id, "the imported ad's context"))
            context = ImportAdContext();
    return context;
}
