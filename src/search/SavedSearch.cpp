#include "src/search/SavedSearch.h"

#include "Common/Base/CGuardedValue.h"
#include "Common/Base/Prompt.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WriteResult.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "src/search/SearchState.h"
#include "src/search/XMLWriter.h"
#include "webservice/CWsCallContext.h"
#include "Common/Text/NumberText.h"

#include <wx/translation.h>
#include <tinyxml2.h>

#include <algorithm>
#include <atomic>

const char* const kSaveNormalSearch = "SaveNormalSearch";
const char* const kSaveAdvanceSearch = "SaveAdvanceSearch";

namespace
{
const size_t kPieceLength = 64;
const wxString kProgram = "161";
// New pieces are written here first, where no list or load looks, and moved
// in by one statement.
const wxString kParkedProgram = "-161";
// Rows that were in and were taken out of the name wait here until they are
// removed; nothing moves a row out of here again.
const wxString kRetiredProgram = "-1161";
// So do parked pieces taken out before they went in. Kept apart from the
// retired ones, so that a save can tell its pieces went in also when another
// workstation's operation has taken them out since.
const wxString kWithdrawnProgram = "-2161";
const wxString kSetAside = kRetiredProgram + ", " + kWithdrawnProgram;
// How often a save whose switch went unanswered sends the statement that
// stops it, and how often it reads what the name holds, waiting for one
// answer each.
const int kStopAttempts = 3;
const int kReadAttempts = 3;
// Logged when a clean-up of the name went unanswered.
const char* const kSetAsideStays =
    "Rows a saved search's operations set aside stay until the name's next save, replace or delete";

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

/// Element text: "&" first, so the "&" of "&lt;" stays. A ">" after "]]"
/// would end no section and make the document unreadable; a carriage return
/// written as it is reads back as a line feed, so it goes as a reference
/// (tab and line feed read back as they are). What XML has no place for the
/// writer leaves out.
wxString EscapeText(wxString text)
{
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace("]]>", "]]&gt;");
    text.Replace("\r", "&#xD;");
    return text;
}

wxString UserIdText()
{
    return SqlInt(LoggedInUserId);
}

wxString AmpersandsWritten(wxString name)
{
    name.Replace("&", "&amp;");
    return name;
}

wxString AmpersandsRead(wxString name)
{
    name.Replace("&amp;", "&");
    return name;
}

/// Whether `name` is what the settings procedure makes of some name: every
/// "&" in it starts "&amp;".
bool IsWrittenSpelling(const wxString& name)
{
    return AmpersandsWritten(AmpersandsRead(name)) == name;
}

/// The name as the settings procedure is to be given it.
wxString NameToWrite(const wxString& storedName)
{
    return IsWrittenSpelling(storedName) ? AmpersandsRead(storedName) : storedName;
}

/// The stored name and, where "&" gives it one, the spelling of a client
/// whose service keeps a bare "&", so either finds the rows. A spelling that
/// is itself how another name is stored is left out: "a&amp;b" and "a&b"
/// are two names.
std::vector<wxString> NameSpellings(const wxString& storedName)
{
    std::vector<wxString> spellings{storedName};
    const bool written = IsWrittenSpelling(storedName);
    const wxString other = written ? AmpersandsRead(storedName) : AmpersandsWritten(storedName);
    if (other != storedName && (!written || !IsWrittenSpelling(other)))
        spellings.push_back(other);
    return spellings;
}

/// column ='name', or column IN ('a','b') when "&" gives the name two spellings.
/// With `lower`, letter case is ignored; the service folds both sides, as the
/// client's own folding depends on its locale (under "C" it folds no "Ü").
wxString NameCondition(const wxString& column, const wxString& storedName, bool lower = false)
{
    const std::vector<wxString> names = NameSpellings(storedName);
    const auto literal = [lower](const wxString& name) {
        return lower ? "lower(" + SqlQuote(name) + ")" : SqlQuote(name);
    };
    if (names.size() == 1)
        return column + " =" + literal(names.front());
    wxString list;
    for (const wxString& name : names)
        list += (list.empty() ? "" : ",") + literal(name);
    return column + " IN (" + list + ")";
}

/// ID IN (1,2,...): the rows `ids` names.
wxString IdsIn(const std::vector<int32_t>& ids)
{
    return "ID IN (" + SqlIntList(ids) + ")";
}

/// A subquery's table in a switch. Oracle reads a whole statement at one
/// moment; SQL Server at read committed does not, so there what a switch
/// counts stays locked until the statement ends, and a statement that would
/// change it waits for the switch or runs wholly before it.
wxString LockedForSwitch()
{
    return IsOracleDialect ? wxString("SHAPPSETTINGS") : wxString("SHAPPSETTINGS WITH (UPDLOCK, HOLDLOCK)");
}

/// Sends a statement of the name's own protocol that may run twice without
/// harm (a withdrawal, a clean-up of set-aside rows): a service that refuses
/// it keeps no such rows, which is no failure to tell; one that never left
/// is the outage box. True when it ran (changing rows or not); `refused`
/// gets whether the service refused it.
bool ProtocolWrite(const wxString& sql, bool* refused = nullptr)
{
    const WriteResult r = RunWrite(WriteCall::Statement(sql), Settle::SendAgain());
    const bool wasRefused = r.IsRefused() && !AnsweredUnchanged(r);
    if (wasRefused)
        KVLOG("The service refused a statement of a saved search's protocol", sql);
    else if (r.IsNotSent())
        TellWrite(r, WriteWords());
    if (refused)
        *refused = wasRefused;
    return r.IsLanded() || AnsweredUnchanged(r);
}

/// Withdraws the pieces parked under the name (`ids` empty) or these pieces
/// while they are still parked: a switch that has not run then moves
/// nothing. It may run twice without harm.
wxString WithdrawParked(const wxString& storedName, const std::vector<int32_t>& ids = {})
{
    return "UPDATE SHAPPSETTINGS SET PROGRAMID = " + kWithdrawnProgram + " WHERE PROGRAMID = " + kParkedProgram +
           " AND " + (ids.empty() ? NameCondition("VARNAME", storedName) : IdsIn(ids));
}

/// Removes the name's retired and withdrawn rows, links first; a row goes
/// only once it has no link left, so no link outlives its row whichever
/// statement is lost. False when a statement went unanswered (what stays
/// goes with the name's next save, replace or delete).
bool RemoveRetired(const wxString& storedName)
{
    const wxString retired = "PROGRAMID IN (" + kSetAside + ") AND " + NameCondition("VARNAME", storedName);
    const bool unlinked = ProtocolWrite("DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (SELECT ID FROM "
                                        "SHAPPSETTINGS WHERE " + retired + ")");
    const bool removed = ProtocolWrite("Delete from ShappSettings WHERE " + retired +
                                       " AND NOT EXISTS (SELECT 1 FROM KV_PRODGROUPSHAPPSETTINGS WHERE "
                                       "KV_PRODGROUPSHAPPSETTINGS.SHAPPSETTINGID = ShappSettings.ID)");
    return unlinked && removed;
}

/// What an operation of the name leaves behind it: nothing parked, retired
/// or withdrawn under the name, whoever left it there. A save of another
/// workstation still under way loses its parked pieces and fails, as it
/// would have lost to this one.
void ClearSetAside(const wxString& storedName)
{
    const bool withdrawn = ProtocolWrite(WithdrawParked(storedName));
    if (!RemoveRetired(storedName) || !withdrawn)
        KVLOG(kSetAsideStays, storedName);
}

/// What writing a search's pieces came to.
enum class PiecesWritten
{
    Written,
    Failed,
    Refused  ///< the service refused the first piece: nothing was written
};

/// Writes the pieces under `program` (parked, or straight in as a plain
/// save does); `written` gets the ids of the rows written, also when a
/// later step fails.
PiecesWritten WritePieces(const wxString& storedName, const wxString& text, int32_t groupId, bool isGeneral,
                          std::vector<int32_t>& written, const wxString& program = kParkedProgram)
{
    const bool userSearch = !isGeneral && groupId == -1;
    const wxString user = userSearch ? UserIdText() : wxString("null");
    const wxString name = NameToWrite(storedName);
    for (const wxString& piece : CutSavedSearchText(text))
    {
        // A piece is not sent again: one whose answer was lost is parked
        // where no list looks, and what is set aside under the name goes
        // with the name's next operation (a plain piece stays, as the
        // settings table's other clients leave one).
        const WriteResult r = SaveShAppSetting(name, piece, program, user, Settle::None());
        // Only the procedure's own answer that it wrote nothing (its error
        // flag, or no id) says the service keeps no parked rows; a fault of
        // the call leaves the old search as it is.
        const bool procedureSaidNo =
            r.IsRefused() && (!r.outputs.empty() || r.serviceWords != LastWsCallFailure());
        if (written.empty() && program == kParkedProgram && procedureSaidNo)
        {
            // A service that keeps no rows under the parked program refuses
            // the first piece; the save then goes the plain way.
            KVLOG("The service refused a saved search's parked piece; it is saved without parking", storedName);
            return PiecesWritten::Refused;
        }
        if (!r.IsLanded())
        {
            if (!procedureSaidNo)
                ShowWebserviceError();
            return PiecesWritten::Failed;
        }
        const int32_t id = r.FirstNumber();
        written.push_back(id);
        if (userSearch)
            continue;
        int32_t linkId = 0;
        const GroupLinkWriter& link = LinkWriter();
        if (!link || !link(linkId, isGeneral ? -1 : groupId, id))
            return PiecesWritten::Failed;
    }
    return PiecesWritten::Written;
}

/// Removes these parked pieces and their links, as far as the service lets
/// it: what stays is parked, where no list or load looks.
void DropParked(const std::vector<int32_t>& written)
{
    if (written.empty())
        return;
    const wxString parked = "PROGRAMID = " + kParkedProgram + " AND " + IdsIn(written);
    ProtocolWrite("DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (SELECT ID FROM SHAPPSETTINGS WHERE " +
                  parked + ")");
    ProtocolWrite("Delete from ShappSettings WHERE " + parked);
}

/// A save as the settings table's other clients make it: the pieces go in
/// one after another under the program, and a failure leaves those written.
SaveSearchResult StorePlainly(const wxString& storedName, const wxString& text, int32_t groupId, bool isGeneral)
{
    std::vector<int32_t> written;
    return WritePieces(storedName, text, groupId, isGeneral, written, kProgram) == PiecesWritten::Written
               ? SaveSearchResult::Saved
               : SaveSearchResult::Failed;
}

wxString OwnerCondition(SavedSearchRows rows);

/// Takes the search's rows out as the settings table's other clients do,
/// links first (their answers are not read: a search whose rows stay is
/// what a later read shows). True when the rows' delete was answered done.
bool DeletePlainly(const wxString& storedName, SavedSearchRows rows)
{
    if (rows != SavedSearchRows::OfUser)
        DeleteRows("DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (SELECT ID FROM SHAPPSETTINGS "
                   "WHERE PROGRAMID = " + kProgram + " AND " + NameCondition("VARNAME", storedName) + ")");
    return DeleteRows("Delete from ShappSettings WHERE ProgramID = " + kProgram + " AND " +
                      NameCondition("VarName", storedName) + OwnerCondition(rows));
}

/// The owners `rows` names, as " AND ..." (nothing for any owner).
wxString OwnerCondition(SavedSearchRows rows)
{
    if (rows == SavedSearchRows::OfUser)
        return " AND USERID =" + UserIdText();
    if (rows == SavedSearchRows::Shared)
        return " AND USERID is null";
    return wxString();
}

/// The rows of `storedName` that `rows` names, as a condition after WHERE.
wxString OldRowsCondition(const wxString& storedName, SavedSearchRows rows)
{
    return "ProgramID = " + kProgram + " AND " + NameCondition("VarName", storedName) + OwnerCondition(rows);
}

/// The name's live rows in any letter case, as a query.
wxString NameHoldersQuery(const wxString& storedName)
{
    return "SELECT VARVALUE as COL FROM SHAPPSETTINGS WHERE ProgramID=" + kProgram + " AND " +
           NameCondition("lower(VARNAME)", storedName, true);
}

/// The guard every switch carries: all the new pieces are still parked.
wxString AllStillParked(const std::vector<int32_t>& written)
{
    return "(SELECT COUNT(*) FROM " + LockedForSwitch() + " WHERE PROGRAMID = " + kParkedProgram + " AND " +
           IdsIn(written) + ") = " + SqlInt(static_cast<int32_t>(written.size()));
}

enum class SwitchOutcome
{
    In,       ///< the name holds the new pieces
    Out,      ///< they are not in, and nothing can move them in any more
    Gone,     ///< another operation of the name has removed them, in or not
    NotKnown,  ///< the service could not tell, or a switch it holds may yet run
    Refused    ///< the service refused the switch: nothing moved
};

/// Once no stop is needed (`stopped`) or one has been answered, where the
/// new pieces are says whether the switch ran.
SwitchOutcome LookWhereThePiecesAre(const wxString& storedName, const std::vector<int32_t>& written, bool stopped)
{
    // A switch still under way may yet run: withdrawing the pieces still
    // parked stops it; once that is answered, nothing moves them any more.
    for (int attempt = 0; !stopped && attempt < kStopAttempts; ++attempt)
        // This loop is the withdrawal's sending again.
        stopped = RunWrite(WriteCall::Statement(WithdrawParked(storedName, written)), Settle::None()).IsLanded();
    std::vector<wxString> programs;
    bool read = false;
    for (int attempt = 0; !read && attempt < kReadAttempts; ++attempt)
        read = RunListQuery("SELECT PROGRAMID as COL FROM SHAPPSETTINGS WHERE " + IdsIn(written), programs);
    const auto any = [&](const wxString& program) {
        return std::find(programs.begin(), programs.end(), program) != programs.end();
    };
    // Retired: they went in, and another operation of the name has taken
    // them out since.
    if (read && !programs.empty() && !any(kParkedProgram) && !any(kWithdrawnProgram))
        return SwitchOutcome::In;
    if (read && (any(kWithdrawnProgram) || (stopped && any(kParkedProgram))))
        return SwitchOutcome::Out;
    if (read && programs.empty())
    {
        KVLOG("Whether a saved search was saved is not known; another operation of its name removed the new pieces",
              storedName);
        return SwitchOutcome::Gone;
    }
    KVLOG(read ? "No stop of a saved search's switch was answered; whether the switch still runs is not known"
               : "Whether a saved search was saved is not known; the service did not answer",
          storedName);
    return SwitchOutcome::NotKnown;
}

/// Sends the switch and learns whether it put the new pieces in.
SwitchOutcome RunSwitch(const wxString& storedName, const std::vector<int32_t>& written, const wxString& swap)
{
    // A lost answer is settled by stopping the switch and then looking where
    // the pieces are: what that finds is final.
    SwitchOutcome seen = SwitchOutcome::NotKnown;
    const WriteResult r =
        RunWrite(WriteCall::Statement(swap), Settle::ReadPastDeadline([&] {
                     seen = LookWhereThePiecesAre(storedName, written, false);
                     return seen == SwitchOutcome::In    ? EndState::There
                            : seen == SwitchOutcome::Out ? EndState::NotThere
                                                         : EndState::Unread;
                 }));
    if (r.settled)
        return seen;
    if (r.IsRefused() && !AnsweredUnchanged(r))
        return SwitchOutcome::Refused;
    if (r.IsNotSent())
    {
        // It never left: nothing moved, and the user hears of the outage.
        TellWrite(r, WriteWords());
        return SwitchOutcome::Out;
    }
    // Answered: where the pieces are says whether it ran (a service may
    // answer "done" for a switch whose guard held it back). One that said
    // it did nothing is stopped first, as one without an answer.
    return LookWhereThePiecesAre(storedName, written, r.IsLanded());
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
            // Read whole: "4294967297" names no group, not group 1.
            int32_t id = 0;
            if (!ParseDbInteger(entry.value, id))
                id = 0;
            const wxString* name = CKvProdGroupUsersTbl::Instance()->GetName(id);
            if (!name || name->empty())
            {
                ok = false;
                break;
            }
        }
        // "AllAds" stays a criterion only: the search that runs it sets the
        // process-wide flag as it starts. Set here, an edit, a copy or a read
        // that ends in no search left it on for the next search, or switched
        // the running one.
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

wxString StoredSearchName(const wxString& typedName)
{
    return AmpersandsWritten(typedName);
}

wxString SavedSearchWhether()
{
    return wxGetTranslation("the search was saved");
}

wxString SavedSearchLookIn()
{
    return wxGetTranslation("the searches tree");
}

SaveSearchResult StoreSavedSearch(const wxString& storedName, const wxString& text, int32_t groupId,
                                  bool isGeneral)
{
    std::vector<int32_t> written;
    SwitchOutcome outcome = SwitchOutcome::Out;
    const PiecesWritten pieces = WritePieces(storedName, text, groupId, isGeneral, written);
    if (pieces == PiecesWritten::Refused)
        return StorePlainly(storedName, text, groupId, isGeneral);
    if (pieces == PiecesWritten::Written)
    {
        // In only while the name is free (any owner, any letter case): of two
        // workstations saving one new name, the first switch wins and the
        // other changes nothing. The switch also takes every other piece
        // parked under the name in any letter case, unchanged: on Oracle two
        // switches then meet on the same rows, and the one that waits reads
        // again what the first put in.
        const wxString mine = IdsIn(written);
        const wxString swap = "UPDATE SHAPPSETTINGS SET PROGRAMID = CASE WHEN " + mine + " THEN " + kProgram +
                              " ELSE " + kParkedProgram + " END WHERE PROGRAMID = " + kParkedProgram + " AND " +
                              NameCondition("lower(VARNAME)", storedName, true) + " AND " + AllStillParked(written) +
                              " AND NOT EXISTS (SELECT 1 FROM " + LockedForSwitch() + " WHERE PROGRAMID = " +
                              kProgram + " AND " + NameCondition("lower(VARNAME)", storedName, true) + ")";
        outcome = RunSwitch(storedName, written, swap);
    }
    if (outcome == SwitchOutcome::Refused)
    {
        // The search goes in the plain way; the parked pieces go as far as
        // the service lets them (else they stay where no list looks).
        DropParked(written);
        return StorePlainly(storedName, text, groupId, isGeneral);
    }
    if (outcome == SwitchOutcome::NotKnown)
        return SaveSearchResult::NotKnown;
    SaveSearchResult result = SaveSearchResult::Saved;
    // Not in: another search took the name meanwhile (its save took the
    // pieces of this one), as the name check would have said, or the save
    // failed.
    if (outcome != SwitchOutcome::In)
        result = SavedSearchExists(storedName) ? SaveSearchResult::NameExists : SaveSearchResult::Failed;
    ClearSetAside(storedName);
    return result;
}

bool ReadSavedSearchText(const wxString& storedName, wxString& text, bool* gone)
{
    std::vector<wxString> pieces;
    const wxString sql = "SELECT VARVALUE as COL FROM SHAPPSETTINGS WHERE ProgramID=" + kProgram + " AND " +
                         NameCondition("VARNAME", storedName) + " ORDER BY id";
    const bool read = RunListQuery(sql, pieces);
    if (gone)
        *gone = read && pieces.empty();
    if (!read || pieces.empty())
        return false;
    text.clear();
    for (const wxString& piece : pieces)
        text += piece;
    return true;
}

bool LoadSavedSearch(const wxString& storedName, bool* gone)
{
    wxString text;
    if (!ReadSavedSearchText(storedName, text, gone))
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
    return RunListQuery(NameHoldersQuery(storedName), rows) && !rows.empty();
}

SaveSearchResult ReplaceSavedSearch(const wxString& storedName, const wxString& text, int32_t groupId,
                                    bool isGeneral, SavedSearchRows oldRows)
{
    // The name may only be held by the search being replaced.
    std::vector<wxString> clash;
    const wxString check = NameHoldersQuery(storedName) + " AND ID NOT IN (SELECT ID FROM SHAPPSETTINGS WHERE " +
                           OldRowsCondition(storedName, oldRows) + ")";
    if (RunListQuery(check, clash) && !clash.empty())
        return SaveSearchResult::NameExists;

    // The new pieces are parked, then one statement moves them in and every
    // row of the name and scope out, also rows another workstation switched
    // in since: whichever step fails, the name holds one whole search, the
    // old or the new. It runs only while every new piece is still parked
    // (one the service still holds after the client gave up, or whose pieces
    // another operation took, changes nothing) and while the search it
    // replaces is there (a search deleted meanwhile stays deleted).
    std::vector<int32_t> written;
    const PiecesWritten pieces = WritePieces(storedName, text, groupId, isGeneral, written);
    if (pieces == PiecesWritten::Refused)
        return DeletePlainly(storedName, oldRows) ? StorePlainly(storedName, text, groupId, isGeneral)
                                                  : SaveSearchResult::Failed;
    if (pieces != PiecesWritten::Written)
    {
        ClearSetAside(storedName);
        return SaveSearchResult::Failed;
    }
    const wxString mine = IdsIn(written);
    const wxString old = OldRowsCondition(storedName, oldRows);
    const wxString swap = "UPDATE SHAPPSETTINGS SET PROGRAMID = CASE WHEN " + mine + " THEN " + kProgram + " ELSE " +
                          kRetiredProgram + " END WHERE ((" + mine + " AND PROGRAMID = " + kParkedProgram + ") OR (" +
                          old + ")) AND " + AllStillParked(written) + " AND EXISTS (SELECT 1 FROM " +
                          LockedForSwitch() + " WHERE " + old + ")";
    const SwitchOutcome outcome = RunSwitch(storedName, written, swap);
    if (outcome == SwitchOutcome::Refused)
    {
        DropParked(written);
        return DeletePlainly(storedName, oldRows) ? StorePlainly(storedName, text, groupId, isGeneral)
                                                  : SaveSearchResult::Failed;
    }
    if (outcome == SwitchOutcome::NotKnown)
        return SaveSearchResult::NotKnown;
    if (outcome == SwitchOutcome::Out)
        KVLOG("A saved search could not be replaced; the name holds what it held", storedName);
    ClearSetAside(storedName);
    return outcome == SwitchOutcome::In ? SaveSearchResult::Saved : SaveSearchResult::Failed;
}

DeleteOutcome DeleteSavedSearch(const wxString& storedName, SavedSearchRows rows)
{
    // The search and every piece parked under its name go out at one moment:
    // a switch that comes later finds neither its pieces nor a search to
    // replace, and changes nothing. A lost answer is settled by whether the
    // search's rows are still there.
    const auto stillThere = [&] {
        std::vector<wxString> live;
        for (int attempt = 0; attempt < kReadAttempts; ++attempt)
            if (RunListQuery("SELECT ID as COL FROM SHAPPSETTINGS WHERE " + OldRowsCondition(storedName, rows), live))
                return live.empty() ? EndState::There : EndState::NotThere;
        return EndState::Unread;
    };
    const WriteResult r = RunWrite(
        WriteCall::Statement("UPDATE SHAPPSETTINGS SET PROGRAMID = CASE WHEN PROGRAMID = " + kParkedProgram +
                             " THEN " + kWithdrawnProgram + " ELSE " + kRetiredProgram + " END WHERE " +
                             NameCondition("VARNAME", storedName) + " AND (PROGRAMID = " + kParkedProgram +
                             " OR (PROGRAMID = " + kProgram + OwnerCondition(rows) + "))"),
        Settle::ReadEndState(stillThere));
    if (r.IsRefused() && !AnsweredUnchanged(r))
    {
        // A service that keeps no set-aside rows: the search goes as its
        // other clients take one out.
        KVLOG("The service refused setting a saved search aside; it is deleted plainly", storedName);
        return DeletePlainly(storedName, rows) ? DeleteOutcome::Deleted : DeleteOutcome::Failed;
    }
    if (r.IsNotSent())
    {
        TellWrite(r, WriteWords());
        return DeleteOutcome::Failed;
    }
    if (r.IsLanded() && !r.settled)
    {
        if (!RemoveRetired(storedName))
            KVLOG(kSetAsideStays, storedName);
        return DeleteOutcome::Deleted;
    }
    // Nothing changed (gone already, or a lost answer read back): the rows
    // still there say it.
    const EndState state = r.IsLanded() ? EndState::There : AnsweredUnchanged(r) ? stillThere() : EndState::Unread;
    ClearSetAside(storedName);
    if (state == EndState::There)
        return DeleteOutcome::Deleted;
    return state == EndState::NotThere ? DeleteOutcome::Failed : DeleteOutcome::NotKnown;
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

std::optional<wxString> ReadDefaultSearchName()
{
    std::vector<wxString> values;
    const wxString sql = "SELECT VARVALUE as COL FROM SHAPPSETTINGS WHERE ProgramID=" + kProgram +
                         " AND UserID = " + UserIdText() + " AND VarName = 'SavedDefaultSearchName'";
    if (!RunListQuery(sql, values))
        return std::nullopt;
    return values.empty() ? wxString() : values.front();
}

bool WriteDefaultSearchName(const wxString& name)
{
    const wxString sql = "UPDATE SHAPPSETTINGS SET VarValue = '" + SqlEscape(name) + "' WHERE UserID =" +
                         UserIdText() + " AND ProgramID=" + kProgram + " AND VarName ='SavedDefaultSearchName'";
    // Setting the user's own value twice does no harm.
    WriteWords words;
    words.refused = wxGetTranslation("Default search could not be saved to db");
    words.caption = "Database Error";
    words.style = wxOK | wxICON_ERROR;
    words.whether = wxGetTranslation("the default search was saved");
    words.lookIn = wxGetTranslation("the searches tree");
    return TellWrite(RunWrite(WriteCall::Statement(sql), Settle::SendAgain()), words);
}

int32_t GetDefaultSearchDays()
{
    return s_defaultSearchDays;
}

void SetDefaultSearchDays(int32_t days)
{
    s_defaultSearchDays = days;
}
