#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/// A free text of the component row as the procedure stores it.
wxString Escaped(wxString text)
{
    if (!IsOracleDialect)
        text.Replace("'", "''");
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    return text;
}

/// Every entry followed by a comma.
wxString CommaList(const std::vector<wxString>& items)
{
    wxString text;
    for (const wxString& item : items)
        text += item + ",";
    return text;
}

wxString CommaList(const std::vector<int32_t>& numbers)
{
    wxString text;
    for (int32_t number : numbers)
        text += wxString::Format("%d,", number);
    return text;
}
}

uint32_t StoredComponentSize(double kilobytes)
{
    const double bytes = std::trunc(kilobytes * 1024.0);
    if (!(bytes > 0.0))
        return 0;
    if (bytes >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(bytes);
}

bool SaveComponentRecord(const CComponentFileInfo& component, int32_t& componentId)
{
    const WriteResult result = InsertComponentRecord(component, Settle::None());
    if (!result.outputs.empty())
        componentId = OutputNumber(result.outputs.front().parameterValue, "the new component's id");
    return result.IsLanded();
}

WriteResult InsertComponentRecord(const CComponentFileInfo& component, const Settle& settle)
{
    const int32_t user = LoggedInUserId;
    CProcedureValues values;
    values.FreeText(Escaped(component.description), DbNull::WhenEmpty)  // 1
        .Constant("0")
        .Constant("0")
        .FreeText(Escaped(component.notes) + " ")
        .Date(component.dateCreated)  // 5
        .Date(component.dateLastModified)
        .Number(component.colorContentType)
        .Number(component.graphicTypeId, DbNull::WhenEmptyOrMinusOne)
        .Constant("72")
        .FreeText(component.width, DbNull::WhenEmpty)  // 10
        .Constant("72")
        .FreeText(component.depth, DbNull::WhenEmpty)
        .Constant("0")
        .Constant("0")
        .FreeText(Escaped(component.name), DbNull::WhenEmpty)  // 15
        .Constant("0")
        .Constant("DBNull")
        .Constant("DBNull")
        .Constant("0")
        .Constant("0")  // 20
        .Constant("0")
        .Date(component.dateLastAccessed)
        .Number(user)
        .Number(user)
        .Number(user)  // 25
        .Constant("0")
        .Constant("DBNull")
        .Unsigned(component.checksum)
        .Constant("0")
        .Constant("DBNull")  // 30
        .Constant("DBNull")
        .Constant("DBNull")
        .Constant("0")
        .Constant("DBNull")
        .Constant("DBNull")  // 35
        .Constant("0")
        .Constant("0")
        .Constant("0")
        .IdText(component.productionGroupId, DbNull::WhenEmpty)
        // Any status id of -1 or less means none.
        .Number(std::max(component.statusId, -1), DbNull::WhenEmptyOrMinusOne)  // 40
        .Number(component.attributeId, DbNull::WhenNotPositive)
        .Constant("DBNull")
        .Unsigned(StoredComponentSize(component.size))
        .Constant("0")
        .Constant("0")  // 45
        .Number(component.neverDeleteFlag);
    return RunWrite(WriteCall::Procedure("PI_KV_GRAPHICADLOGO", 1, values).DoneWhen([](const WriteResult& answer) {
        return answer.FirstNumber() > 0;
    }),
                    settle);
}

WriteResult ChangeComponentStatus(int32_t& historyId, const wxString& componentIds, int32_t newStatusId,
                                  const wxString& comment, const wxString& workStation, int32_t actionId,
                                  int32_t userId, int32_t furtherId1, int32_t furtherId2, int32_t adKind,
                                  const Settle& settle)
{
    CProcedureValues values;
    values.IdText(componentIds)
        .Number(newStatusId, DbNull::WhenEmptyOrMinusOne)
        .FreeText(comment, DbNull::WhenEmpty)
        .IdText(workStation, DbNull::WhenEmpty)
        .Number(actionId, DbNull::WhenEmptyOrMinusOne)
        .Number(userId, DbNull::WhenEmptyOrMinusOne)
        .Number(furtherId1, DbNull::WhenEmptyOrMinusOne)
        .Number(furtherId2, DbNull::WhenEmptyOrMinusOne)
        .Number(adKind);
    const WriteResult result =
        RunWrite(WriteCall::Procedure("PDU_KV_CLCHANGESTATUS", 1, values).DoneWhen([](const WriteResult& answer) {
            return answer.FirstNumber() > 0;
        }),
                 settle);
    if (result.HasValue())
        historyId = result.FirstNumber();
    return result;
}

WriteResult ManageAssociationUsage(const std::vector<wxString>& componentIds, const std::vector<wxString>& adIds,
                                   const std::vector<int32_t>& firstNumbers, const std::vector<int32_t>& secondNumbers,
                                   int32_t mode, const wxString& firstText, int32_t firstNumber, int32_t secondNumber,
                                   bool firstFlag, bool secondFlag, int32_t thirdNumber, const wxString& secondText,
                                   const Settle& settle)
{
    CProcedureValues values;
    values.IdText(CommaList(componentIds), DbNull::WhenEmpty)
        .IdText(CommaList(adIds), DbNull::WhenEmpty)
        .IdText(CommaList(firstNumbers), DbNull::WhenEmpty)
        .IdText(secondText.empty() ? CommaList(secondNumbers) : wxString(), DbNull::WhenEmpty)
        .IdText(WorkStationName(), DbNull::WhenEmpty)
        .Number(LoggedInUserId)
        .Number(mode)
        .Number(firstNumber)
        .Number(secondNumber)
        .Constant("0")
        .IdText(firstText, DbNull::WhenEmpty)
        .Flag(firstFlag)
        .Flag(secondFlag)
        .Number(thirdNumber)
        .IdText(secondText, DbNull::WhenEmpty);
    // An answer without its count did not do the work.
    return RunWrite(WriteCall::Procedure("PDU_KV_MANAGEASSOCIATIONUSAGE", 1, values).DoneWhen([](const WriteResult& answer) {
        return !answer.FirstValue().empty();
    }),
                    settle);
}

WriteResult ManageInternetAssociation(const wxString& firstId, const wxString& secondId, const wxString& thirdId,
                                      const wxString& text, int32_t number, const Settle& settle)
{
    CProcedureValues values;
    values.IdText(firstId, DbNull::WhenEmpty)
        .IdText(secondId, DbNull::WhenEmpty)
        .IdText(thirdId, DbNull::WhenEmpty)
        .IdText(WorkStationName(), DbNull::WhenEmpty)
        .IdText(text, DbNull::WhenEmpty)
        .Number(number)
        .Number(LoggedInUserId);
    return RunWrite(WriteCall::Procedure("PDU_KV_MANAGEINTERNETASSOC", 0, values), settle);
}

WriteResult MarkCameraReadyProcessed(const wxString& adId, const wxString& campaignUnitId, const wxString& componentId,
                                     bool internetAd, bool preprint, int32_t number, const Settle& settle)
{
    CProcedureValues values;
    values.IdText(adId, DbNull::WhenEmpty)
        .IdText(campaignUnitId, DbNull::WhenEmpty)
        .IdText(componentId, DbNull::WhenEmpty)
        .Flag(internetAd)
        .Flag(preprint)
        .Number(LoggedInUserId)
        .IdText(WorkStationName(), DbNull::WhenEmpty)
        .Number(number);
    return RunWrite(WriteCall::Procedure("PDU_KV_CRISPROCESSEDANDHISTORY", 1, values), settle);
}
