#pragma once
/// The printable proof pages of the selected print ad: per proof image a
/// header table about the ad, optionally the client-approval line and the
/// insertion schedule, then the image; and the results page header.
#include "Common/Db/CScheduleRow.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>
#include <vector>

/// What a proof page shows about the ad besides its image.
struct KvProofPageData
{
    std::vector<wxString> headerLines[3];
    bool customerApproval = false;
    bool scheduleExplosion = false;
    wxString startDate;   ///< the print row's texts
    wxString endDate;
    wxString product;
    std::vector<CScheduleRow> schedule;
    wxString totalInsertions;
};

/// The run dates of the ad for the proof (database id `adId`) in the dialect.
wxString ProofScheduleSql(bool preprint, bool oracle, int adId);
/// The number of run days of the ad.
wxString TotalInsertionsSql(bool preprint, bool oracle, int adId);

/// One proof page for the image `imagePath`; the image is named by its file
/// name alone (the page is printed with the image's folder as base path).
/// Texts of the ad are escaped, so an "&" or "<" in a customer name prints
/// as it stands.
wxString BuildProofPageHtml(const KvProofPageData& data, const wxString& imagePath,
                            const wxString& tooLarge = wxString());

/// Everything a proof page of print row `row` needs, read from the row, the
/// preferences and (with the schedule switch on) the database.
KvProofPageData ReadProofPageData(int row);

/// The proof pages of all images, each followed by a page break, and the
/// folder the printing resolves the images' names against.
struct KvProofJob
{
    wxString html;
    wxString basePath;
};
/// `page` builds one image's page (the frame's BuildProofHtml).
KvProofJob BuildProofJob(const std::vector<wxString>& images, const std::function<wxString(const wxString&)>& page);

/// The page header of the printed results at `now`, with the printing's
/// page number and count placeholders.
wxString ResultsPageHeader(const wxDateTime& now);
