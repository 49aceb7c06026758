#include "src/printlist/ProofPages.h"
#include "Common/Db/PrintAdFields.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Session/ProofHeaderLabels.h"
#include "Common/Text/CodePage.h"
#include "src/dblayer/NamedSelects.h"
#include "src/printlist/CPrintAdController.h"
#include "platform/WallTime.h"

#include <wx/translation.h>
#include <algorithm>

namespace
{
const char* const kTableOpen = "<table width='85%' page-break-after=\"avoid\" border=\"1\">";

wxString Escaped(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

wxString Th(const wxString& text)
{
    return "<th Align=left>" + text + "</th>";
}

/// The part after the last path separator (both kinds: stored paths use "\").
wxString AfterLastSeparator(const wxString& path)
{
    const size_t at = path.find_last_of("\\/");
    return at == wxString::npos ? path : path.substr(at + 1);
}

std::vector<wxString> Lines(const std::vector<std::string>& items)
{
    std::vector<wxString> lines;
    for (const std::string& item : items)
        lines.push_back(FromSystemCodePage(item));
    return lines;
}
}  // namespace

wxString ProofScheduleSql(bool preprint, bool oracle, int adId)
{
    wxString sql;
    if (preprint)
    {
        const wxString start = oracle ? "TO_CHAR(B.StartDate, 'yyyy-mm-dd hh24:mi:ss')" : "Convert(varchar(20), B.StartDate, 120)";
        const wxString end = oracle ? "TO_CHAR(B.EndDate, 'yyyy-mm-dd hh24:mi:ss')" : "Convert(varchar(20), B.EndDate, 120)";
        sql = "SELECT A.PreprintNumber as COL1, " + start + " as COL2, " + end +
              " as COL3, '' as COL4, '' as COL5, C.Notes as COL6, C.ZoneId as COL7, C.EditionId as COL8, F.Name as "
              "COL9 FROM AOPREPRINTINFO A INNER JOIN AOPRPRUNSCHEDULE C ON A.Id = C.PreprintId AND A.ID = ^1 INNER "
              "JOIN AOPRPRUNDATES B ON C.Id = B.Prprunscheduleid INNER JOIN AoProducts F ON C.ProductId = F.Id ";
    }
    else
    {
        const wxString start = oracle ? "TO_CHAR(B.StartDate, 'yyyy-mm-dd hh24:mi:ss')" : "CONVERT(varchar(10), B.StartDate, 120)";
        const wxString end = oracle ? "TO_CHAR(B.EndDate, 'yyyy-mm-dd hh24:mi:ss')" : "CONVERT(varchar(10), B.EndDate, 120)";
        sql = "SELECT A.AdNumber as COL1, " + start + " as COL2, " + end +
              " as COL3, G.Name as COL4, C.PositionId as COL5, C.SortText as COL6, C.ZoneId as COL7, C.EditionId as "
              "COL8, F.Name as COL9 FROM AoAdInfo A INNER JOIN AoAdRunSchedule C ON A.Id = C.AdId AND A.ID = ^1 INNER "
              "JOIN AoAdRunDates B ON C.Id = B.AdRunScheduleId INNER JOIN AoProducts F ON C.ProductId = F.Id INNER JOIN "
              "AoPlacements G ON C.PlacementId = G.Id Order by B.StartDate ";
    }
    sql.Replace("^1", wxString::Format("%d", adId));
    return sql;
}

wxString TotalInsertionsSql(bool preprint, bool oracle, int adId)
{
    const wxString table = preprint ? "AOPRPRUNDATES WHERE PREPRINTID = " : "AOADRUNDATES WHERE ADID = ";
    const wxString sum = oracle ? "SELECT CEIL(SUM((ENDDATE - STARTDATE)+1)) FROM " : "SELECT SUM(DATEDIFF(DAY,STARTDATE,ENDDATE)+1) FROM ";
    return sum + table + wxString::Format("%d", adId);
}

wxString BuildProofPageHtml(const KvProofPageData& data, const wxString& imagePath, const wxString& tooLarge)
{
    wxString html = wxString("<html><body>") + kTableOpen;
    size_t rows = 0;
    for (const auto& line : data.headerLines)
        rows = std::max(rows, line.size());
    for (size_t i = 0; i < rows; ++i)
    {
        html += "<tr>";
        for (const auto& line : data.headerLines)
            html += Th(i < line.size() ? Escaped(line[i]) : wxString(" "));
        html += "</tr>";
    }
    html += "</table>";
    if (data.customerApproval)
        html += wxString(kTableOpen) + "<tr>" +
                Th("Client Approval:     OK ___   Corrections ___   Signature ___________________________") +
                "</tr></table>";
    if (data.scheduleExplosion)
    {
        html += kTableOpen;
        const wxString firstProduct = data.schedule.empty() ? data.product : data.schedule.front().product;
        html += "<tr>" + Th("First Publication: " + Escaped(firstProduct));
        html += Th("Total Insertions: " + Escaped(data.totalInsertions)) + "</tr>";
        html += "<tr>" + Th("Start Date: " + Escaped(data.startDate)) + Th("End Date: " + Escaped(data.endDate)) +
                "</tr></table>";
        html += wxString(kTableOpen) + "<tr>" + Th("Insertion Date") + Th("Publication") + Th("Class Code") + "</tr>";
        for (const CScheduleRow& run : data.schedule)
        {
            const wxString date = WallTime::Format(run.endDate, "%c").Left(10);
            html += "<tr>" + Th(Escaped(date)) + Th(Escaped(run.product)) + Th(" ") + "</tr>";
        }
        html += "</Table>";
    }
    // A proof no picture could be made of says so, where an image would
    // show only the toolkit's broken-image sign; one whose page is too large
    // says that.
    if (imagePath.empty())
        html += "<Table><tr><td>" +
                Escaped(tooLarge.empty() ? _("No picture could be made of this proof file.") : tooLarge) +
                "</td></tr></table>";
    else
        html += "<Table><tr><td><IMG SRC=\"" + Escaped(AfterLastSeparator(imagePath)) + "\"></td></tr></table>";
    html += "</body></html>";
    return html;
}

KvProofPageData ReadProofPageData(int row)
{
    KvProofPageData data;
    const CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || !controller->IsInside(row))
        return data;
    std::vector<std::string> lines[3];
    GetProofHeaderColumns(controller->AdReferenceOf(row).print.fields, lines[0], lines[1], lines[2],
                          data.customerApproval, data.scheduleExplosion);
    for (int i = 0; i < 3; ++i)
        data.headerLines[i] = Lines(lines[i]);
    data.startDate = controller->GetColumnText(row, PrintAdField::StartDate);
    data.endDate = controller->GetColumnText(row, PrintAdField::EndDate);
    data.product = controller->GetColumnText(row, PrintAdField::Product);
    if (!data.scheduleExplosion)
        return data;
    const bool preprint = controller->IsPreprint(row);
    const bool oracle = IsOracleDialect;
    const int adId = controller->GetRow(row).m_nAdId;
    FetchScheduleInfo(ProofScheduleSql(preprint, oracle, adId), data.schedule);
    std::vector<wxString> total;
    if (RunListQuery(TotalInsertionsSql(preprint, oracle, adId), total) && !total.empty())
        data.totalInsertions = total.front();
    return data;
}

KvProofJob BuildProofJob(const std::vector<wxString>& images, const std::function<wxString(const wxString&)>& page)
{
    KvProofJob job;
    for (const wxString& image : images)
        job.html += page(image) + "<P ID=\"oPrgrph\" STYLE=\"page-break-after:always;\"></P>";
    // The images are made in one folder; a proof without one has an empty path.
    for (const wxString& image : images)
        if (!image.empty())
        {
            const size_t at = image.find_last_of("\\/");
            job.basePath = at == wxString::npos ? wxString() : image.substr(0, at);
            break;
        }
    return job;
}

wxString ResultsPageHeader(const wxDateTime& now)
{
    return "Kestrovan Search Results\nDate: " + WallTime::Format(now, "%c") + "(@PAGENUM@/@PAGESCNT@)<hr>";
}
