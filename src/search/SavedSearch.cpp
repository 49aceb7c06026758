#include "src/search/SavedSearch.h"

#include "Common/Base/CGuardedValue.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/SqlText.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "src/search/SearchState.h"
#include "src/search/XMLWriter.h"

#include <tinyxml2.h>

#include <atomic>

const char* const kSaveNormalSearch = "SaveNormalSearch";
const char* const kSaveAdvanceSearch = "SaveAdvanceSearch";

namespace
{
const size_t kPieceLength = 64;
const wxString kProgram = "161";
// A replace writes its new pieces here first, where no list or load looks.
const wxString kParkedProgram = "-161";
// The switch moves the rows it replaces here, apart from other replaces'
// parked pieces, until they are removed.
const wxString kRetiredProgram = "-1161";
// Both, as a list: rows of a name under them are left over from replaces.
const wxString kSetAsidePrograms = kParkedProgram + ", " + kRetiredProgram;
// How often a replace whose switch went unanswered sends the statement that
// stops it, waiting for one answer before it reads what the name holds.
const int kStopAttempts = 3;

std::atomic<int32_t> s_defaultSearchDays{0};

GroupLinkWriter& LinkWriter()
{
    static GroupLinkWriter writer;
    return writer;
}

CGuardedValue<wxString>& LastType()
{
    static CGuardedValue<wxString> type;
    return type;
}

const bool s_registered = [] {
    RegisterSessionReset([] {
        LastType().Set(wxString());
        s_defaultSearchDays = 0;
        LinkWriter() = nullptr;
    });
    return true;
}();

/// Element text: "&" first, so the "&" of "&lt;" stays.
wxString EscapeText(wxString text)
{
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    return text;
}

wxString UserIdText()
{
    return SqlInt(LoggedInUserId);
}

/// The settings procedure stores a name with its "&" written as "&amp;";
/// other clients' services may keep a bare "&". A name is looked up in both
/// spellings, so either finds the rows.
std::vector<wxString> NameSpellings(const wxString& storedName)
{
    wxString bare = storedName;
    bare.Replace("&amp;", "&");
    wxString escaped = bare;
    escaped.Replace("&", "&amp;");
    std::vector<wxString> spellings{storedName};
    for (const wxString& other : {bare, escaped})
        if (std::find(spellings.begin(), spellings.end(), other) == spellings.end())
            spellings.push_back(other);
    return spellings;
}

/// column ='name', or column IN ('a','b') when "&" gives the name two spellings.
wxString NameCondition(const wxString& column, const wxString& storedName, bool lower = false)
{
    std::vector<wxString> names = NameSpellings(storedName);
    if (lower)
        for (wxString& name : names)
            name = name.Lower();
    if (names.size() == 1)
        return column + " ='" + SqlEscape(names.front()) + "'";
    wxString list;
    for (const wxString& name : names)
        list += (list.empty() ? "" : ",") + SqlQuote(name);
    return column + " IN (" + list + ")";
}

wxString IdList(const std::vector<int32_t>& ids)
{
    return SqlIntList(ids);
}

/// The ids a one-column query gives; false when it fails or gives no number.
bool ReadIds(const wxString& sql, std::vector<int32_t>& ids)
{
    std::vector<wxString> texts;
    if (!RunListQuery(sql, texts))
        return false;
    ids.clear();
    for (const wxString& text : texts)
    {
        long id = 0;
        if (!text.ToLong(&id))
            return false;
        ids.push_back(static_cast<int32_t>(id));
    }
    return true;
}

/// Removes settings rows and their group links by id.
void RemoveRows(const std::vector<int32_t>& ids)
{
    if (ids.empty())
        return;
    DeleteRows("DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (" + IdList(ids) + ")");
    DeleteRows("Delete from ShappSettings WHERE ID IN (" + IdList(ids) + ")");
}

/// Removes the rows of `storedName` that replaces left parked or retired
/// (`programs`: a list of those program numbers) and their group links. The
/// rows go first, each only while it is still set aside: a switch still held
/// at the service may move parked pieces in, and those must keep their links.
/// A switch that finds its pieces gone changes nothing.
void RemoveSetAsideRows(const wxString& storedName, const wxString& programs)
{
    std::vector<int32_t> ids;
    if (!ReadIds("SELECT ID as COL FROM SHAPPSETTINGS WHERE PROGRAMID IN (" + programs + ") AND " +
                     NameCondition("VARNAME", storedName),
                 ids) ||
        ids.empty())
        return;
    const wxString list = IdList(ids);
    if (!DeleteRows("Delete from ShappSettings WHERE ID IN (" + list + ") AND PROGRAMID IN (" + programs + ")"))
        return;
    DeleteRows("DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (" + list +
               ") AND SHAPPSETTINGID NOT IN (SELECT ID FROM SHAPPSETTINGS WHERE ID IN (" + list + "))");
}

/// Writes the pieces; `written` gets the ids of the rows written, also
/// when a later step fails.
bool WritePieces(const wxString& storedName, const wxString& text, int32_t groupId, bool isGeneral,
                 std::vector<int32_t>& written, const wxString& program = kProgram)
{
    const bool userSearch = !isGeneral && groupId == -1;
    const wxString user = userSearch ? UserIdText() : wxString("null");
    for (const wxString& piece : CutSavedSearchText(text))
    {
        int32_t id = 0;
        if (!SaveShAppSetting(storedName, piece, program, id, user))
            return false;
        written.push_back(id);
        if (userSearch)
            continue;
        int32_t linkId = 0;
        const GroupLinkWriter& link = LinkWriter();
        if (!link || !link(linkId, isGeneral ? -1 : groupId, id))
            return false;
    }
    return true;
}

/// The rows of `storedName` that `rows` names, as a condition after WHERE.
wxString OldRowsCondition(const wxString& storedName, SavedSearchRows rows)
{
    wxString condition = "ProgramID = " + kProgram + " AND " + NameCondition("VarName", storedName);
    if (rows == SavedSearchRows::OfUser)
        condition += " AND USERID =" + UserIdText();
    else if (rows == SavedSearchRows::Shared)
        condition += " AND USERID is null";
    return condition;
}

/// column ='name' in the spacing of the statement it goes into; a name that
/// "&" gives two spellings becomes column IN ('a','b').
wxString NameIs(const wxString& column, const wxString& equals, const wxString& storedName)
{
    if (NameSpellings(storedName).size() == 1)
        return column + equals + SqlEscape(storedName) + "'";
    return NameCondition(column, storedName);
}

bool RemoveOldRows(const wxString& storedName, SavedSearchRows rows)
{
    // Parked pieces first: a replace's switch still held at the service then
    // finds them gone and cannot bring the search back.
    RemoveSetAsideRows(storedName, kSetAsidePrograms);
    if (rows != SavedSearchRows::OfUser)
    {
        // Its result is not what counts: a search may have no links.
        DeleteRows("DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (SELECT ID FROM SHAPPSETTINGS "
                   "WHERE PROGRAMID = 161 AND " +
                   NameIs("VARNAME", " = '", storedName) + ")");
    }
    wxString statement = "Delete from ShappSettings WHERE ProgramID = " + kProgram + " AND " +
                         NameIs("VarName", " ='", storedName) + " ";
    if (rows == SavedSearchRows::OfUser)
        statement += " AND USERID =" + UserIdText();
    else if (rows == SavedSearchRows::Shared)
        statement += " AND USERID is null ";
    return DeleteRows(statement);
}
} // namespace

void SetGroupLinkWriter(GroupLinkWriter writer)
{
    LinkWriter() = std::move(writer);
}

// ---- The document ----------------------------------------------------------

wxString BuildSavedSearchXml(const wxString& type, const wxString& storedName)
{
    // The name and the user id are escaped like the values: a bare "&" or "<"
    // there would make the document unreadable.
    std::vector<CSearchXmlElement> items;
    items.push_back({"", "", "VarName", EscapeText(storedName).utf8_string()});
    items.push_back({"", "", "UserId", EscapeText(SqlInt(LoggedInUserId)).utf8_string()});
    for (const CSearchCriterion& criterion : CSearchState::Instance().GetSearchCriteria())
        items.push_back({"", "", criterion.key.utf8_string(), EscapeText(criterion.value).utf8_string()});
    return wxString::FromUTF8(BuildSearchRequestXml(type.utf8_string(), items));
}

bool ReadSavedSearchXml(const wxString& text)
{
    std::vector<CSearchCriterion> criteria;
    CSearchState::Instance().SetSearchCriteria(criteria);
    const std::string bytes = text.utf8_string();
    tinyxml2::XMLDocument document;
    if (document.Parse(bytes.c_str(), bytes.size()) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement("Kestrovan");
    if (!root)
        return false;
    const char* type = root->Attribute("Type");
    SetLastSavedSearchType(type ? wxString::FromUTF8(type) : wxString());

    // By name: a comment or blank text an editor leaves before it must not
    // turn the search into one without criteria.
    const tinyxml2::XMLElement* request = root->FirstChildElement("Request");
    if (!request)
        return false;
    bool ok = true;
    for (const tinyxml2::XMLElement* element = request->FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        CSearchCriterion entry;
        entry.key = wxString::FromUTF8(element->Name());
        // An empty element (an empty value) has no child to read.
        const tinyxml2::XMLNode* child = element->FirstChild();
        if (child && child->Value())
            entry.value = wxString::FromUTF8(child->Value());
        if (entry.key == "ProductionGroup" && entry.value != "-1")
        {
            long id = 0;
            if (!entry.value.ToLong(&id))
                id = 0;
            const wxString* name = CKvProdGroupUsersTbl::Instance()->GetName(static_cast<int32_t>(id));
            if (!name || name->empty())
            {
                ok = false;
                break;
            }
        }
        if (entry.key == "AllAds")
            CSearchState::Instance().SetAllAdsSearch(entry.value == "1");
        criteria.push_back(entry);
    }
    CSearchState::Instance().SetSearchCriteria(criteria);
    return ok;
}

wxString GetLastSavedSearchType()
{
    return LastType().Get();
}

void SetLastSavedSearchType(const wxString& type)
{
    LastType().Set(type);
}

std::vector<wxString> CutSavedSearchText(const wxString& text)
{
    std::vector<wxString> pieces;
    size_t offset = 0;
    while (text.length() - offset > kPieceLength)
    {
        size_t length = kPieceLength;
        // Places 62 to 64 of the window: a piece ends before such an "&".
        for (size_t place = kPieceLength - 3; place < kPieceLength; ++place)
        {
            if (text[offset + place] == '&')
            {
                length = place;
                break;
            }
        }
        pieces.push_back(text.Mid(offset, length));
        offset += length;
    }
    pieces.push_back(text.Mid(offset));
    return pieces;
}

// ---- Storage ---------------------------------------------------------------

bool StoreSavedSearch(const wxString& storedName, const wxString& text, int32_t groupId, bool isGeneral)
{
    RemoveSetAsideRows(storedName, kSetAsidePrograms);
    std::vector<int32_t> written;
    if (WritePieces(storedName, text, groupId, isGeneral, written))
        return true;
    // Half a search would make the name "exist" and be unreadable.
    RemoveRows(written);
    return false;
}

bool ReadSavedSearchText(const wxString& storedName, wxString& text)
{
    std::vector<wxString> pieces;
    const wxString sql = "SELECT VARVALUE as COL FROM SHAPPSETTINGS WHERE ProgramID=" + kProgram + " AND " +
                         NameCondition("VARNAME", storedName) + " ORDER BY id";
    if (!RunListQuery(sql, pieces) || pieces.empty())
        return false;
    text.clear();
    for (const wxString& piece : pieces)
        text += piece;
    return true;
}

bool LoadSavedSearch(const wxString& storedName)
{
    wxString text;
    if (!ReadSavedSearchText(storedName, text))
        return false;
    if (ReadSavedSearchXml(text))
        return true;
    if (g_bPrintListConstructing)
        CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, "0");
    else if (CSearchState::Instance().GetSearchOrigin() != -1)
        ShowMessage("This search is Invalid", "Search Error", wxOK | wxICON_ERROR);
    return false;
}

bool SavedSearchExists(const wxString& storedName)
{
    std::vector<wxString> rows;
    const wxString sql = "SELECT VARVALUE as COL FROM SHAPPSETTINGS WHERE ProgramID=" + kProgram + " AND " +
                         NameCondition("lower(VARNAME)", storedName, true);
    return RunListQuery(sql, rows) && !rows.empty();
}

SaveSearchResult ReplaceSavedSearch(const wxString& storedName, const wxString& text, int32_t groupId,
                                    bool isGeneral, SavedSearchRows oldRows)
{
    // The name may only be held by the search being replaced.
    std::vector<wxString> clash;
    const wxString check = "SELECT VARVALUE as COL FROM SHAPPSETTINGS WHERE ProgramID=" + kProgram + " AND " +
                           NameCondition("lower(VARNAME)", storedName, true) + " AND ID NOT IN (SELECT ID FROM " +
                           "SHAPPSETTINGS WHERE " + OldRowsCondition(storedName, oldRows) + ")";
    if (RunListQuery(check, clash) && !clash.empty())
        return SaveSearchResult::NameExists;

    // What earlier replaces of the name left set aside goes now. A replace of
    // another workstation still under way loses its pieces with it and fails,
    // as it would have lost the race to this one.
    RemoveSetAsideRows(storedName, kSetAsidePrograms);

    // The new pieces are parked under a program number nothing reads, then one
    // statement moves them in and every other row of the name and scope out,
    // also rows another workstation switched in since the check: whichever
    // step fails, the name holds one whole search, the old or the new.
    std::vector<int32_t> written;
    if (!WritePieces(storedName, text, groupId, isGeneral, written, kParkedProgram))
    {
        RemoveRows(written);
        return SaveSearchResult::Failed;
    }
    // The switch runs only while every new piece is still parked: one the
    // service still holds after the client gave up, or one whose pieces a
    // delete took, changes nothing. The count and the rows moved must see one
    // state. Oracle reads a whole statement at one moment; SQL Server at read
    // committed does not, so there the count locks what it reads until the
    // statement ends, and a retirement or delete waits for the switch or runs
    // wholly before it.
    const wxString mine = "ID IN (" + IdList(written) + ")";
    const wxString counted = IsOracleDialect ? "SHAPPSETTINGS" : "SHAPPSETTINGS WITH (UPDLOCK, HOLDLOCK)";
    const wxString swap = "UPDATE SHAPPSETTINGS SET PROGRAMID = CASE WHEN " + mine + " THEN " + kProgram + " ELSE " +
                          kRetiredProgram + " END WHERE ((" + mine + " AND PROGRAMID = " + kParkedProgram + ") OR (" +
                          OldRowsCondition(storedName, oldRows) + ")) AND (SELECT COUNT(*) FROM " + counted +
                          " WHERE PROGRAMID = " + kParkedProgram + " AND " + mine + ") = " +
                          SqlInt(static_cast<int32_t>(written.size()));
    // A lost answer does not say whether the switch ran, and one still under
    // way may yet run. Retiring the pieces still parked stops it; once that
    // is answered, nothing moves them any more and the pieces live say
    // whether it ran. The retirement may run twice without harm.
    bool settled = RunWriteQuery(swap);
    for (int attempt = 0; !settled && attempt < kStopAttempts; ++attempt)
        settled = RunWriteQuery("UPDATE SHAPPSETTINGS SET PROGRAMID = " + kRetiredProgram + " WHERE PROGRAMID = " +
                                kParkedProgram + " AND " + mine);
    std::vector<int32_t> live;
    if (!ReadIds("SELECT ID as COL FROM SHAPPSETTINGS WHERE PROGRAMID = " + kProgram + " AND " + mine, live))
    {
        KVLOG("Whether a saved search was replaced is not known; nothing is removed", storedName);
        return SaveSearchResult::Failed;
    }
    const bool saved = live.size() == written.size();
    if (!settled && !saved)
    {
        // A switch the service still holds may yet run; its pieces stay
        // parked until the name's next save, replace or delete takes them.
        KVLOG("No stop of a saved search's replace was answered; it is reported as not replaced, which is wrong "
              "if the service still runs the switch",
              storedName);
    }
    else if (!saved)
    {
        KVLOG("A saved search could not be replaced; the old one is kept", storedName);
        // Also links written to pieces another workstation's clean-up took.
        RemoveRows(written);
    }
    RemoveSetAsideRows(storedName, kRetiredProgram);
    return saved ? SaveSearchResult::Saved : SaveSearchResult::Failed;
}

bool DeleteSavedSearch(const wxString& storedName, SavedSearchRows rows)
{
    return RemoveOldRows(storedName, rows);
}

bool ReadGroupSearchNames(int32_t groupId, std::vector<wxString>& names)
{
    const wxString sql = "SELECT DISTINCT VARNAME as COL FROM SHAPPSETTINGS WHERE "
                         "\t\t\t\t\t\t\t\t\t\t"
                         "VarName like '%.kvx' and ProgramID=" +
                         kProgram +
                         " AND ID IN(SELECT SHAPPSETTINGID FROM KV_PRODGROUPSHAPPSETTINGS WHERE PRODUCTIONGROUPID=" +
                         SqlInt(groupId) + ")";
    return RunListQuery(sql, names);
}

// ---- The default search ----------------------------------------------------

wxString ReadDefaultSearchName()
{
    std::vector<wxString> values;
    const wxString sql = "SELECT VARVALUE as COL FROM SHAPPSETTINGS WHERE ProgramID=" + kProgram +
                         " AND UserID = " + UserIdText() + " AND VarName = 'SavedDefaultSearchName'";
    if (!RunListQuery(sql, values) || values.empty())
        return wxString();
    return values.front();
}

bool WriteDefaultSearchName(const wxString& name)
{
    const wxString sql = "UPDATE SHAPPSETTINGS SET VarValue = '" + SqlEscape(name) + "' WHERE UserID =" +
                         UserIdText() + " AND ProgramID=" + kProgram + " AND VarName ='SavedDefaultSearchName'";
    if (RunWriteQuery(sql))
        return true;
    ShowMessage("Default search could not be saved to db", "Database Error", wxOK | wxICON_ERROR);
    return false;
}

int32_t GetDefaultSearchDays()
{
    return s_defaultSearchDays;
}

void SetDefaultSearchDays(int32_t days)
{
    s_defaultSearchDays = days;
}
