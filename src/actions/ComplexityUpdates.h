#pragma once
/// The writes of the Assign Complexity dialog for print ads and preprints:
/// where each kind keeps its complexity (a KV_AOADPRODCOMPLEXITY row per
/// ad, the ComplexityId column of the preprint's KV_PREPRINTINFO row) and
/// how the change is recorded.
#include <wx/string.h>
#include <cstdint>
#include <vector>

/// One selected print row as the dialog works on it.
struct ComplexityRow
{
    int row = -1;
    wxString id;          ///< AoAdInfo.Id or PreprintInfoId
    wxString number;      ///< ad or preprint number
    wxString complexity;  ///< its complexity name; empty when it has none
    bool preprint = false;
};

/// Gives the rows the complexity `idText`; an ad without a complexity row
/// gets one first. Shows "Unable to Update Complexity in Database" and
/// returns false when an update fails.
bool UpdatePrintComplexity(const std::vector<ComplexityRow>& rows, const wxString& idText);
/// Removes the complexity of the rows that have one; a preprint keeps its
/// KV_PREPRINTINFO row (its status and assignment live there too).
bool ClearPrintComplexity(const std::vector<ComplexityRow>& rows);
/// Records "Assign Complexity" with `comment`: preprints first, then ads,
/// each kind's record sent whatever became of the other's; a lost answer is
/// settled from their history. True when both are recorded; else one box
/// has told what became of each (refused, not known, or recorded), and no
/// record is sent twice.
bool RecordComplexityAction(const std::vector<ComplexityRow>& rows, const wxString& comment);
/// The recorded "Assign Complexity" with `comment` at the top of the
/// History page, when it is shown, as the procedure recorded it.
void ShowComplexityHistoryRow(const wxString& comment);
/// One selected internet row: a campaign unit of a campaign.
struct InternetComplexityRow
{
    int row = -1;
    wxString campaignId;
    uint32_t unitId = 0;
};
/// Gives the campaign units the complexity `complexityId` (-1: none); an
/// answer lost on its way back is settled by reading the complexity back.
/// Shows "Unable to Update Complexity in Database" and returns false when
/// the database does not hold it.
bool UpdateInternetComplexity(const std::vector<InternetComplexityRow>& rows, int32_t complexityId);
/// Records "Assign Complexity" with `comment` for the units; true when the
/// history row was written (a lost answer settled from their history).
bool RecordInternetComplexityAction(const std::vector<InternetComplexityRow>& rows, const wxString& comment);

/// Bytes of the comment in the local code page; the column holds 255.
size_t CommentBytes(const wxString& comment);
