#pragma once
/// The outsourcing request file: an XML description of a changed print ad
/// (order data, sizes, colour, dates and its components) left beside the
/// ad's layout document for the outsourcer, named by the ad number + ".xml".
#include "Common/Db/CComponentRow.h"

#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>
#include <string>
#include <vector>

/// The print row the file describes, as the print list holds it.
struct COutsourceRequestAd
{
    wxString adNumber;
    wxString adId;          ///< decimal
    bool preprint = false;
    wxString order;
    wxString pickupNumber;
    wxString prodMethod;
    wxString product;
    wxString customerName;
    wxString salesRep;
    wxString adType;
    wxString startDate;     ///< as the list shows them
    wxString endDate;
    wxString deadline;
    double prodWidthTwips = 0;
    double prodDepthTwips = 0;
    int32_t colourId = -1;
    bool bleed = false;
    bool doubleTruck = false;
    wxDateTime proofDeadline;  ///< invalid: none
};

/// The select of the ad's components in the current dialect, ordered by id.
wxString OutsourceComponentsSql(const wxString& adId, bool preprint, bool oracle);

/// The document text: one line, UTF-8, escaped as the old TinyXML writer did.
std::string BuildOutsourceRequestXml(const COutsourceRequestAd& ad, const wxString& action,
                                     const std::vector<CComponentRow>& components);

/// The components the request lists. False after a failed read (the box
/// shown): no components read is no ad without components.
bool ReadOutsourceComponents(const COutsourceRequestAd& ad, std::vector<CComponentRow>& components);
/// Writes the file `folder` + "\" + ad number + ".xml" listing `components`,
/// replacing an existing one. False when the file could not be written.
bool WriteOutsourceRequest(const wxString& folder, const COutsourceRequestAd& ad, const wxString& action,
                           const std::vector<CComponentRow>& components);
