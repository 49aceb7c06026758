/*
 * Checks whether a proof or e-proof file exists by building candidate names and probing folders
 * taken from the preferences. Both finders get their names and page count from NamesFor, run their
 * lookups through one CShareLookups object and return true at the first hit. When nothing usable
 * turns up, Missing or Archived shows a message and supplies the false result, so a caller gets
 * false only after the user has been told.
 */
#include "src/printlist/ProofDocuments.h"
#include "src/printlist/PrintListFiles.h"

#include "Common/Base/Prompt.h"
#include "Common/Files/AnyCaseExtension.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>

namespace
{
struct ProofNames
{
    wxString name;
    wxString second;  ///< empty: no second name
    int32_t pages = 1;
};

// Builds the file stems without folder, page suffix or extension. With base "1234" and name part
// "Smith Co.", the stems are "1234_Smith Co" and then "1234_Smith Co."; under the "AdNumber"
// convention both are just "1234".
ProofNames NamesFor(const wxString& baseName, const wxString& sides, int32_t pageCount, const wxString& namePart)
{
    ProofNames names;
    const bool byAdNumber = CReadPrefs::Instance()->GetPrefsProofNamingConvn() == "AdNumber";
    wxString cleaned = namePart;
    cleaned.Replace(".", "");
    // Trimming follows the dot removal, so a blank that stood before a final dot goes too: "Smith
    // ." becomes "Smith".
    cleaned.Trim(true);
    names.name = byAdNumber ? baseName : baseName + "_" + cleaned;
    if (namePart.Find('.') != wxNOT_FOUND)
        names.second = byAdNumber ? baseName : baseName + "_" + namePart;
    int32_t sideCount = 0;
    // Sides that are unreadable or 0 count as one, as does a page count of 0 below, so neither can
    // zero the product. Sides "2" with 4 pages give 8.
    if (!ParseDbInteger(sides, sideCount) || sideCount == 0)
        sideCount = 1;
    names.pages = sideCount * (pageCount == 0 ? 1 : pageCount);
    return names;
}

wxString Page(int32_t n)
{
    return wxString::Format("_P%d", n);
}

/// "Proof Document missing", unless what stood there was not followed.
bool Missing(const CShareLookups& lookups)
{
    ShowMessage(lookups.Message(_("Proof Document missing")), "Message", wxOK | wxCENTRE);
    return false;
}

bool Archived()
{
    ShowMessage(_("Proof Document has been archived"), "Message", wxOK | wxCENTRE);
    return false;
}
}  // namespace

// The proofs are looked for with their extension in any case: the format
// setting says "PDF", the files are often named ".pdf".
bool FindProofDocument(const wxString& baseName, const wxString& sides, int32_t pageCount, wxString namePart,
                       bool multiPage)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString bw = prefs->GetPrefsProofBWPath() + "\\";
    const wxString colour = prefs->GetPrefsProofColorPath() + "\\";
    const wxString ext = "." + prefs->GetPrefsProofFormat();
    const ProofNames names = NamesFor(baseName, sides, pageCount, namePart);
    // Shared by all lookups of this call, because Missing words its message from what they met.
    CShareLookups lookups;
    if (!multiPage)
    {
        if (lookups.FileExistsAnyCase(bw + names.name + ext) || lookups.FileExistsAnyCase(colour + names.name + ext))
            return true;
        if (!names.second.empty() && (lookups.FileExistsAnyCase(bw + names.second + ext) ||
                                      lookups.FileExistsAnyCase(colour + names.second + ext)))
            return true;
        return Missing(lookups);
    }
    // One page found is enough; true does not mean that the whole set is there.
    for (int32_t n = 1; n <= names.pages; ++n)
    {
        if (lookups.FileExistsAnyCase(colour + names.name + Page(n) + ext))
            return true;
        if (!names.second.empty() && lookups.FileExistsAnyCase(colour + names.second + Page(n) + ext))
            return true;
    }
    return Missing(lookups);
}

bool FindEProofDocument(const wxString& baseName, const wxString& sides, int32_t pageCount, wxString namePart,
                        bool multiPage)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString eproofs = prefs->GetPrefsEProofPath() + "\\";
    const wxString archive = prefs->GetPrefsEproofArchivePath() + "\\";
    const ProofNames names = NamesFor(baseName, sides, pageCount, namePart);
    CShareLookups lookups;
    if (!multiPage)
    {
        if (lookups.FileExistsAnyCase(eproofs + names.name + ".jpg"))
            return true;
        // Archived images are not mailed: say so once and stop.
        if (lookups.FileExistsAnyCase(archive + names.name + ".jpg"))
            return Archived();
        if (names.second.empty())
            return Missing(lookups);
        if (lookups.FileExistsAnyCase(eproofs + names.second + ".jpg"))
            return true;
        return lookups.FileExistsAnyCase(archive + names.second + ".jpg") ? Archived() : Missing(lookups);
    }
    // An archived page is only remembered, since a later page may still be in the e-proof folder:
    // page 1 archived and page 3 present gives true.
    bool archived = false;
    for (int32_t n = 1; n <= names.pages; ++n)
    {
        if (lookups.FileExistsAnyCase(eproofs + names.name + Page(n) + ".jpg"))
            return true;
        if (lookups.FileExistsAnyCase(archive + names.name + Page(n) + ".jpg"))
            archived = true;
    }
    return archived ? Archived() : Missing(lookups);
}
