/*
 * Keeps the component rows behind two list views, the small and the medium page, and holds the
 * rules around them: the SQL that reads an ad's components, the columns and their saved layout,
 * sorting, row colours and which menu entries are enabled. Rows enter through SetRows, which fills
 * the small page only; CopySmallToMedium hands them on, and FillList draws a page from its own
 * vector. A list position is used directly as an index into that vector, so the two must change
 * together. Sorting therefore reorders the vector and redraws the list from it. Selection tests
 * and marks work on the vectors, not on the database.
 */
#include "src/components/ComponentsModel.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Db/SqlText.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKVAttributeTbl.h"
#include "Common/RefData/CKVComponentStatusTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Text/NumberText.h"
#include "platform/WallTime.h"

#include <wx/intl.h>

#include <algorithm>
#include <cwctype>

// Eighteen entries, nine for each list, which is the older length that ApplyColumnSettings still
// accepts.
const char* const kComponentsDefaultLayout =
    "0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#8,80#";

namespace
{
// These ids are what Cell and RowBefore switch on, and they double as positions in kColumnNames,
// so a new column needs its title at the same place there. kColumnCount must stay last: it sizes
// the title array and decides which layout length counts as complete.
enum ColumnId
{
    kColId,
    kColName,
    kColType,
    kColPlaced,
    kColNotes,
    kColCreatedBy,
    kColDescription,
    kColStatus,
    kColAttributes,
    kColDateCreated,
    kColDateLastEdit,
    kColumnCount
};

// English titles that also serve as translation keys; ColumnTitles translates them. A title
// missing at the end would leave a null pointer for wxGetTranslation.
const char* const kColumnNames[kColumnCount] = {"ID",          "Name",   "Type",
                                                "Placed",      "Notes",  "Created By",
                                                "Description", "Status", "Component Attributes",
                                                "Date Created", "Date Last Edit"};

/// Columns per list in the older layout text.
const size_t kShortEntries = 9;

// Works one character at a time, so the length stays the same and a letter whose capital form
// takes two characters is not expanded.
wxString Upper(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
        out += wxUniChar(static_cast<wxUint32>(std::towupper(static_cast<wint_t>(c.GetValue()))));
    return out;
}

// The %c form follows the locale, so this text is for display only; RowBefore compares the dates
// themselves.
wxString DateCell(const wxDateTime& date)
{
    return WallTime::Format(date, "%c");
}

// Ids are compared through number keys, so that 9 and 10 do not sort as text. An unknown column id
// answers false both ways round, which makes all rows equal and leaves their order alone under a
// stable sort.
bool RowBefore(const CComponentRow& a, const CComponentRow& b, int id, bool ascending)
{
    switch (id)
    {
    case kColId: return NumberBefore(NumberSortKey(a.id), NumberSortKey(b.id), ascending);
    case kColName: return TextBefore(a.name, b.name, ascending, true);
    case kColType: return TextBefore(a.typeName, b.typeName, ascending, true);
    case kColPlaced: return TextBefore(a.placed, b.placed, ascending, true);
    case kColNotes: return TextBefore(a.notes, b.notes, ascending, true);
    case kColCreatedBy: return TextBefore(a.createdBy, b.createdBy, ascending, true);
    case kColDescription: return TextBefore(a.description, b.description, ascending, true);
    case kColStatus: return TextBefore(a.statusName, b.statusName, ascending, true);
    case kColAttributes: return TextBefore(a.attributeName, b.attributeName, ascending, true);
    // Ascending puts rows without a date first, then the newest.
    case kColDateCreated: return TimeBefore(a.dateCreated, b.dateCreated, ascending);
    case kColDateLastEdit: return TimeBefore(a.dateLastEdit, b.dateLastEdit, ascending);
    default: return false;
    }
}

// A type id that the table does not hold gives an empty name.
wxString TypeName(int32_t graphicTypeId)
{
    const wxString* name = CGraphicTypeTbl::Instance()->GetName(graphicTypeId);
    return name ? *name : wxString();
}
} // namespace

// ---- Free rules -----------------------------------------------------------------

std::array<bool, kCompMenuLast + 1> ComponentMenuEnabling(const CComponentMenuFacts& f)
{
    // Every entry starts disabled, and stays so when the facts could not be read.
    std::array<bool, kCompMenuLast + 1> on{};
    if (!f.read)
        return on;
    on[kCompMenuLocate] = f.clear;
    on[kCompMenuUnassociate] = f.clear && f.allNotPlaced;
    // Locate was set from f.clear above and is switched off again here for several rows, so this
    // block has to come after that line. Unassociate is not in the list and stays available for a
    // multiple selection.
    if (f.selectedCount > 1)
    {
        for (int id : {kCompMenuProperties, kCompMenuFullView, kCompMenuLocate, kCompMenuOpen, kCompMenuPreflightLog,
                       kCompMenuAutoProcess, kCompMenuRegenerate})
            on[id] = false;
    }
    else
    {
        // These entries depend on the count alone; f.clear plays no part in them.
        for (int id : {kCompMenuProperties, kCompMenuFullView, kCompMenuOpen, kCompMenuPreflightLog,
                       kCompMenuRegenerate})
            on[id] = true;
        on[kCompMenuAutoProcess] = f.clear && f.allCameraReadyUnprocessed;
    }
    // f.clear is tested first, so the callbacks do not run when it is false. A callback that was
    // not supplied counts as "none running" here, which allows the entry, but switches off Use
    // Original and Reactivate below.
    on[kCompMenuSendForPreflight] = f.clear && !(f.anyRunningPreflight && f.anyRunningPreflight());
    on[kCompMenuUseOriginal] = f.clear && f.anyFinishedPreflight && f.anyFinishedPreflight();
    on[kCompMenuReactivate] = f.clear && f.archivedRestorable && f.archivedRestorable() && f.inGroup;
    on[kCompMenuMarkArtUsable] = f.clear && f.allEProof && f.inGroup;
    return on;
}

const std::vector<CComponentMenuItem>& ComponentMenuItems()
{
    // Built once, at the first call, and shared by later callers. The texts are stored
    // untranslated.
    static const std::vector<CComponentMenuItem> items = {
        {kCompMenuProperties, "Properties", "Open Properties Dialog"},
        {kCompMenuFullView, "Full View", "Open image for full view"},
        {kCompMenuLocate, "Locate Component", "Locate Component"},
        {kCompMenuUnassociate, "Unassociate Component", "Unassociate Component"},
        {kCompMenuOpen, "Open Component", "Open Component"},
        {kCompMenuSendForPreflight, "Send for Preflight", "Send for Preflight"},
        {kCompMenuUseOriginal, "Use Original", "Use Original"},
        {kCompMenuPreflightLog, "Opens Preflight Log", "Opens Preflight Log"},
        {kCompMenuReactivate, "Reactivate", "Reactivate"},
        {kCompMenuMarkArtUsable, "Mark Art Usable", "Mark Art Usable"},
        {kCompMenuAutoProcess, "Auto Process as CameraReady", "Auto Process as CameraReady"},
        {kCompMenuRegenerate, "Regenerate Preview/Update CRC", "Regenerate Preview/Update CRC"},
    };
    return items;
}

// The match is exact, including case. Any other name, such as the "Default" that
// MarkSelectedUsable writes, gets the default-built colour.
CKvColour ComponentRowColour(const wxString& attributeName)
{
    if (attributeName == "Template")
        return CKvColour(237, 200, 247);
    if (attributeName == "E-Proof")
        return CKvColour(192, 192, 192);
    if (attributeName == "Sorwick")
        return CKvColour(187, 255, 255);
    return CKvColour();
}

// The markers ^1 and ^2 differ by kind of ad: for internet ads they are campaign unit and campaign
// id, otherwise ad id and preprint flag. ComponentsSqlForAd must fill them in that same order, and
// a change to one needs the other.
wxString ComponentsSqlTemplate(bool internet, bool oracle)
{
    // In Oracle, || treats NULL as empty text, while + in SQL Server makes the whole name NULL
    // when one part is; hence the COALESCE around each part.
    const wxString userName = oracle ? "UserFName || ' ' || UserLName" : "COALESCE(UserFName, '') + ' ' + COALESCE(UserLName, '')";
    // Each form turns a NULL attribute id into -1. The last one yields text rather than a number,
    // because REPLACE works on strings.
    const wxString attribute = oracle     ? "NVL(MGL.ATTRIBUTEID, -1)"
                               : internet ? "COALESCE(MGL.ATTRIBUTEID, -1)"
                                          : "REPLACE(COALESCE(MGL.ATTRIBUTEID,'-1'),'','-1')";
    const wxString orZero = oracle ? "NVL" : "COALESCE";
    // Both dialects give the same text layout, for example 2024-03-05 14:07:09: style 120 is the
    // SQL Server counterpart of the Oracle mask.
    const wxString created = oracle ? "TO_CHAR(MGL.DateCreated, 'yyyy-mm-dd hh24:mi:ss')"
                                    : "Convert(varchar(20),MGL.DateCreated, 120)";
    const wxString edited = oracle ? "TO_CHAR(MGL.LastEditDate, 'yyyy-mm-dd hh24:mi:ss')"
                                   : "Convert(varchar(20),MGL.LastEditDate, 120)";
    const wxString join = internet ? "INNER JOIN KV_GRAPHICASINTERNETADINFO MGI ON MGI.GRAPHICADLOGOID = "
                                     "MGL.GRAPHICADLOGOID AND MGI.CAMPAIGNUNIT = ^1 AND MGI.CAMPAIGNID = ^2"
                                   : "INNER JOIN KV_GRAPHICASADINFO MGI ON MGI.GRAPHICADLOGOID = MGL.GRAPHICADLOGOID "
                                     "AND MGI.IsPreprint = ^2 AND MGI.ADINFOID = ^1";
    wxString sql;
    // The inner join on USRUSERS drops a component whose creating user has no row there, while the
    // outer join on KV_GRAPHICTYPE keeps one with an unknown type and gives it a NULL extension.
    sql << "SELECT MGL.GraphicAdLogoId AS COL1,MGL.AssignedProductionGroup AS COL2, MGL.ExternalName AS COL3, "
           "MGL.GraphicType AS COL4, MGL.Notes AS COL5, "
        << userName
        << " AS COL6, MGL.Description AS COL7, G.PCExtension AS COL8, StatusId AS COL9, MGI.ISUSED AS "
           "COL10,MGL.FILESTATUS AS COL11, "
        << attribute << " AS COL12, " << orZero << "(MGI.ISCAMERAREADY, 0) AS COL13, " << orZero
        << "(MGI.ISPROCESSED, 0) AS COL14, " << created << " AS COL15, " << edited
        << " AS COL16, MGL.colorContentType as COL17 , MGL.xPixelCount as COL18,MGL.yPixelCount as COL19 FROM "
           "KV_GRAPHICADLOGO MGL "
        << join
        << " INNER JOIN USRUSERS U ON MGL.CreatingUserID = U.UserID LEFT OUTER JOIN KV_GRAPHICTYPE G ON "
           "MGL.GraphicType = G.ID";
    if (!internet)
        sql << " ";
    return sql;
}

wxString ComponentsSqlForAd(const AdReference& ad, uint32_t campaignUnitId, bool oracle)
{
    // An empty statement means that the reference names no ad; callers have to check for it before
    // running the text.
    if (!ad.IsAd())
        return wxString();
    wxString sql = ComponentsSqlTemplate(ad.IsInternet(), oracle);
    // For a preprint ad with id 512 the join ends up with IsPreprint = 1 and ADINFOID = 512.
    // campaignUnitId is used for internet ads only.
    if (ad.IsInternet())
        sql = FillSqlTemplate(sql, {SqlInt(campaignUnitId), SqlInt(ad.id)});
    else
        sql = FillSqlTemplate(sql, {SqlInt(ad.id), ad.kind == kAdRefPreprint ? "1" : "0"});
    return sql + " ORDER BY MGL.GraphicAdLogoID ";
}

wxString ImportedComponentSql(const wxString& componentId)
{
    // The aliases skip C16 and C19, so a reader should go by alias and not by counting positions.
    // If SqlIdOrNull yields NULL, the comparison matches no row.
    return "SELECT KVG.graphicAdLogoID as C1 , KVG.description as C2 , KVG.ExternalName as C3, KVG.notes as C4, "
           "KVG.dateCreated as C5, KVG.dateLastModified as C6 , KVG.dateLastAccessed as C7, KVG.colorContentType as "
           "C8, KVG.graphicType as C9, KVG.xPixelCount as C10, KVG.yPixelCount as C11, KVG.creatinguserid C12, "
           "KVG.lastmodifyuserid as C13, KVG.lastaccessuserid as C14, KVG.AssignedProductionGroup as C15, "
           "KVG.StatusId as C17, KVG.CompSize as C18,KVG.WatchfolderId as C20, KVG.AttributeId as C21 , "
           "KVG.USEDCOUNT as C22, KVG.ASSOCIATIONCOUNT as C23, KVG.NEVERDELETEFLAG as C24, KVG.FILESTATUS as C25, "
           "KVG.LASTEDITDATE as C26 From KV_GraphicAdlogo KVG WHERE KVG.GRAPHICADLOGOID = " +
           SqlIdOrNull(componentId);
}

// Splits at the first # only, so "4711#logo#2.tif" gives "4711" and "logo#2.tif". Without a # the
// whole text becomes the id and the source is empty. Neither output may be the same string as the
// input, since the first assignment would change it before the second reads it.
void SplitImportedText(const wxString& text, wxString& componentId, wxString& source)
{
    componentId = text.BeforeFirst('#');
    source = text.AfterFirst('#');
}

// Builds the list row from the file info and the reference tables. The camera-ready and processed
// flags are not set here and keep the defaults of the row type.
CComponentRow RowFromImportedComponent(const CComponentFileInfo& info)
{
    CComponentRow row;
    row.id = row.importedId = info.id;
    row.productionGroupId = info.productionGroupId;
    row.name = info.name;
    // Stored in capitals because OnColumnClick redraws types as stored; the row then looks the
    // same before and after a sort.
    row.typeName = Upper(TypeName(info.graphicTypeId));
    // The exact text that AllSelectedNotPlaced looks for.
    row.placed = "NO";
    row.notes = info.notes;
    row.createdBy = CUsrUsersTbl::Instance()->GetFirstLastName(info.creatingUserId);
    row.description = info.description;
    row.previewFile = info.previewFile;
    row.extension = info.extension;
    row.statusId = info.statusId;
    // A status the table lacks leaves the name blank, but the id stays in the row.
    if (const wxString* status = CKVComponentStatusTbl::Instance()->GetName(info.statusId))
        row.statusName = *status;
    row.fileStatus = info.fileStatusText;
    row.productionGroupName = info.productionGroupName;
    row.attributeId = info.attributeId;
    // An id of 0 or below is not looked up, so the attribute name stays blank.
    if (info.attributeId > 0)
        if (const wxString* attribute = CKVAttributeTbl::Instance()->GetName(info.attributeId))
            row.attributeName = *attribute;
    row.dateCreated = info.dateCreated;
    row.dateLastEdit = info.dateLastModified;
    return row;
}

// ---- The model ------------------------------------------------------------------

CComponentsModel::CComponentsModel(CKvListData& small, CKvListData& medium, const wxString& layoutText)
    : m_small(small), m_medium(medium)
{
    // The order matters: the tables need their columns before a layout is applied, and the lists
    // take their columns from the finished tables.
    InitColumnTables();
    ApplyColumnSettings(layoutText);
    InsertListColumns();
}

void CComponentsModel::InitColumnTables()
{
    m_smallColumns.BuildDefaultColumns(ColumnTitles());
    m_mediumColumns.BuildDefaultColumns(ColumnTitles());
}

const std::vector<wxString>& CComponentsModel::ColumnTitles()
{
    // One shared vector, refilled on each call so that the titles follow the current language. The
    // next call overwrites what an earlier reference points to, so copy it to keep it.
    static std::vector<wxString> titles;
    titles.clear();
    for (const char* name : kColumnNames)
        titles.push_back(wxGetTranslation(name));
    return titles;
}

// Changes the column tables only; the lists receive columns through InsertListColumns.
void CComponentsModel::ApplyColumnSettings(const wxString& text)
{
    // Going back to the defaults first means that a text of any other length, say 20 entries,
    // leaves both lists on default columns instead of a mix with earlier settings.
    InitColumnTables();
    const size_t count = CountLayoutEntries(text);
    // The layout is written with every column (22 entries); older files hold
    // nine columns of each list (18).
    size_t perList = 0;
    if (count == 2 * kShortEntries)
        perList = kShortEntries;
    else if (count == 2 * kColumnCount)
        perList = kColumnCount;
    if (!perList)
        return;
    // The first half belongs to the small list and the second to the medium one: with 18 entries,
    // 0 to 8 and 9 to 17. The cut relies on at least perList entries being returned.
    const std::vector<CLayoutEntry> entries = ReadLayoutEntries(text, count);
    m_smallColumns.ApplyEntries(std::vector<CLayoutEntry>(entries.begin(), entries.begin() + perList));
    m_mediumColumns.ApplyEntries(std::vector<CLayoutEntry>(entries.begin() + perList, entries.end()));
}

void CComponentsModel::GetColumnSettings(wxString& text) const
{
    // Small before medium, the order in which ApplyColumnSettings cuts the text apart.
    m_smallColumns.BuildColumnSettings(text);
    m_mediumColumns.BuildColumnSettings(text);
}

void CComponentsModel::InsertListColumns()
{
    m_smallColumns.InsertColumns(m_small);
    m_mediumColumns.InsertColumns(m_medium);
}

const CDetailColumns& CComponentsModel::Columns(int page) const
{
    // Any page value other than kComponentsSmall means the medium page; Rows and List decide the
    // same way.
    return page == kComponentsSmall ? m_smallColumns : m_mediumColumns;
}

void CComponentsModel::OnColumnEndDrag(int page, int col, int width)
{
    (page == kComponentsSmall ? m_smallColumns : m_mediumColumns).SetWidth(col, width);
}

bool CComponentsModel::MoveColumn(int page, int from, int to)
{
    return (page == kComponentsSmall ? m_smallColumns : m_mediumColumns).MoveColumn(from, to);
}

// Fills the small page's vector only. The medium rows stay as they were until CopySmallToMedium,
// and neither list is redrawn before FillList. After a failed read the page is empty, and
// NotReadText tells that apart from an ad without components.
void CComponentsModel::SetRows(const std::vector<CComponentRow>& rows, bool read)
{
    m_smallRows.clear();
    m_read = read;
    if (!read)
        return;
    // The row's position in the read is stored beside it and moves along with it when the rows are
    // sorted.
    for (size_t i = 0; i < rows.size(); ++i)
        m_smallRows.push_back({rows[i], static_cast<int>(i)});
}

void CComponentsModel::Clear()
{
    m_small.DeleteAllItems();
    m_medium.DeleteAllItems();
    m_smallRows.clear();
    m_mediumRows.clear();
    // An emptied model is not a failed read, so NotReadText goes back to blank.
    m_read = true;
}

wxString CComponentsModel::NotReadText() const
{
    return m_read ? wxString() : _("The components of this ad could not be read");
}

void CComponentsModel::CopySmallToMedium()
{
    // This is a copy: afterwards each page sorts and marks its own rows, and a change to one does
    // not show in the other.
    m_mediumRows = m_smallRows;
}

std::vector<CComponentItem>& CComponentsModel::Rows(int page)
{
    return page == kComponentsSmall ? m_smallRows : m_mediumRows;
}

const std::vector<CComponentItem>& CComponentsModel::Rows(int page) const
{
    return page == kComponentsSmall ? m_smallRows : m_mediumRows;
}

CKvListData& CComponentsModel::List(int page)
{
    return page == kComponentsSmall ? m_small : m_medium;
}

wxString CComponentsModel::Cell(const CComponentItem& item, int id, bool typeAsStored) const
{
    const CComponentRow& r = item.row;
    switch (id)
    {
    case kColId: return r.id;
    case kColName: return r.name;
    // Capitals are applied for display only; the row keeps its own spelling.
    case kColType: return typeAsStored ? r.typeName : Upper(r.typeName);
    case kColPlaced: return r.placed;
    case kColNotes: return r.notes;
    case kColCreatedBy: return r.createdBy;
    case kColDescription: return r.description;
    case kColStatus: return r.statusName;
    case kColAttributes: return r.attributeName;
    case kColDateCreated: return DateCell(r.dateCreated);
    case kColDateLastEdit: return DateCell(r.dateLastEdit);
    default: return wxString();
    }
}

void CComponentsModel::AppendRow(CComponentItem& item, CKvListData& list, bool typeAsStored)
{
    // The column table is chosen by the list's address; any list other than m_small gets the
    // medium columns.
    const CDetailColumns& columns = &list == &m_small ? m_smallColumns : m_mediumColumns;
    // Appending at the end keeps list position and vector index equal, provided the list held just
    // the rows before this one. RowAt depends on that.
    const int n = list.InsertItem(list.GetItemCount());
    // This trims trailing white space in the stored row as well, not just in the cell.
    item.row.notes.Trim(true);
    // Columns can be moved, so the id is looked up for each position instead of using col itself.
    // The first column gets picture index n + 3, so row 0 uses 3 and row 4 uses 7; the others pass
    // -1.
    for (int col = 0; col < list.GetColumnCount(); ++col)
        list.SetItem(n, col, Cell(item, columns.ColumnId(list, col), typeAsStored), col == 0 ? n + 3 : -1);
    list.SetItemBackgroundColour(n, ComponentRowColour(item.row.attributeName));
}

void CComponentsModel::FillList(int page)
{
    CKvListData& list = List(page);
    list.DeleteAllItems();
    for (CComponentItem& item : Rows(page))
        AppendRow(item, list);
}

bool CComponentsModel::OnColumnClick(int page, int col)
{
    CKvListData& list = List(page);
    std::vector<CComponentItem>& rows = Rows(page);
    list.DeleteAllItems();
    // The direction is one flag for both pages, so a click on one page carries over to the next
    // click on the other. It goes to ClickHeader as a byte and is taken back only when a column
    // was really hit.
    unsigned char ascending = m_sortAscending ? 1 : 0;
    const int id = Columns(page).ClickHeader(list, col, ascending);
    if (id >= 0)
    {
        m_sortAscending = ascending != 0;
        const bool up = m_sortAscending;
        // Stability keeps ties in their previous order: sorting by name and then by type leaves
        // the names ordered within each type.
        std::stable_sort(rows.begin(), rows.end(), [id, up](const CComponentItem& a, const CComponentItem& b) {
            return RowBefore(a.row, b.row, id, up);
        });
    }
    // Runs even when no column was hit, because the list was emptied above.
    for (CComponentItem& item : rows)
        AppendRow(item, list, true);
    return id >= 0;
}

void CComponentsModel::AddRow(const CComponentRow& row, int picture)
{
    // Both vectors and both lists grow together, which keeps positions matching on each page. The
    // new row goes last, whatever the current sort.
    m_smallRows.push_back({row, picture});
    m_mediumRows.push_back({row, picture});
    AppendRow(m_smallRows.back(), m_small);
    AppendRow(m_mediumRows.back(), m_medium);
}

bool CComponentsModel::RemoveRowById(const wxString& id)
{
    // Removes the first match from the small vector only. The medium rows and both lists still
    // hold the component, so the caller must copy and refill before using list positions again.
    const auto found = std::find_if(m_smallRows.begin(), m_smallRows.end(),
                                    [&](const CComponentItem& item) { return item.row.id == id; });
    if (found == m_smallRows.end())
        return false;
    m_smallRows.erase(found);
    return true;
}

// Gives null for a position outside the rows, negative ones included. The pointer leads into the
// vector and is valid only until rows are added, removed, replaced or sorted.
const CComponentRow* CComponentsModel::RowAt(int page, int item) const
{
    const std::vector<CComponentItem>& rows = Rows(page);
    return item >= 0 && item < static_cast<int>(rows.size()) ? &rows[item].row : nullptr;
}

std::vector<CComponentRow> CComponentsModel::GetSelectedComponents(int page, const std::vector<int>& items) const
{
    // Returns copies, which stay usable after the model changes. Positions without a row are
    // skipped, so the result can be shorter than items.
    std::vector<CComponentRow> out;
    for (int item : items)
        if (const CComponentRow* row = RowAt(page, item))
            out.push_back(*row);
    return out;
}

std::vector<wxString> CComponentsModel::GetSelectedComponentIds(int page, const std::vector<int>& items) const
{
    std::vector<wxString> out;
    for (int item : items)
        if (const CComponentRow* row = RowAt(page, item))
            out.push_back(row->id);
    return out;
}

bool CComponentsModel::AllSelected(int page, const std::vector<int>& items,
                                   const std::function<bool(const CComponentRow&)>& test) const
{
    // Stays false when nothing valid is selected, so an empty selection fails the test instead of
    // passing for lack of a counterexample.
    bool any = false;
    for (int item : items)
    {
        const CComponentRow* row = RowAt(page, item);
        if (!row)
            continue;
        if (!test(*row))
            return false;
        any = true;
    }
    return any;
}

bool CComponentsModel::SelectionInUserGroups(int page, const std::vector<int>& items) const
{
    // Unlike AllSelected, this answers true for an empty selection. A row fails when its group has
    // no name in the table or an empty one.
    const CKvProdGroupUsersTbl* groups = CKvProdGroupUsersTbl::Instance();
    for (int item : items)
        if (const CComponentRow* row = RowAt(page, item))
        {
            const wxString* name = NameOfAnswerId(groups, row->productionGroupId, "the production group", DbFailure::Quiet);
            if (!name || name->empty())
                return false;
        }
    return true;
}

bool CComponentsModel::AllSelectedNotPlaced(int page, const std::vector<int>& items) const
{
    return AllSelected(page, items, [](const CComponentRow& r) { return r.placed == "NO"; });
}

bool CComponentsModel::AllSelectedCameraReadyUnprocessed(int page, const std::vector<int>& items) const
{
    return AllSelected(page, items, [](const CComponentRow& r) { return r.isCameraReady == 1 && r.isProcessed != 2; });
}

bool CComponentsModel::AllSelectedEProof(int page, const std::vector<int>& items) const
{
    return AllSelected(page, items, [](const CComponentRow& r) { return r.attributeName == "E-Proof"; });
}

bool CComponentsModel::AllSelectedArchivedRestorable(
    int page, const std::vector<int>& items,
    const std::function<bool(const std::vector<CComponentRow>&)>& filesFound) const
{
    // The file status is checked first, so filesFound is asked only when every selected row is
    // archived. Without that callback the answer is false.
    if (!AllSelected(page, items, [](const CComponentRow& r) { return r.fileStatus == "1"; }))
        return false;
    return filesFound && filesFound(GetSelectedComponents(page, items));
}

void CComponentsModel::MarkSelectedUsable(int page, const std::vector<int>& items, const wxString& statusName,
                                          int32_t statusId)
{
    const CKVAttributeTbl* attributes = CKVAttributeTbl::Instance();
    // Falls back to -1 when the attribute table is not available; the name is set to "Default"
    // regardless.
    const int32_t defaultId = attributes ? attributes->FindIdByName("Default") : -1;
    std::vector<CComponentItem>& rows = Rows(page);
    for (int item : items)
        if (item >= 0 && item < static_cast<int>(rows.size()))
        {
            rows[item].row.attributeId = defaultId;
            rows[item].row.attributeName = "Default";
            rows[item].row.statusName = statusName;
            // The id is what a later change compares with what is stored.
            if (statusId >= 0)
                rows[item].row.statusId = statusId;
        }
}

// Changes this page's rows in memory; the list shows it after the next refill. A negative statusId
// replaces the status name but leaves the old id in place.
void CComponentsModel::MarkSelectedReactivated(int page, const std::vector<int>& items, const wxString& statusName,
                                               int32_t statusId,
                                               const std::function<bool(const CComponentRow&)>& restored)
{
    std::vector<CComponentItem>& rows = Rows(page);
    for (int item : items)
        if (item >= 0 && item < static_cast<int>(rows.size()))
        {
            rows[item].row.statusName = statusName;
            if (statusId >= 0)
                rows[item].row.statusId = statusId;
            // The callback sees the row with its new status already set. A row it turns down, or
            // any row when no callback is given, keeps its file status, so an archived one still
            // counts as archived in AllSelectedArchivedRestorable.
            if (restored && restored(rows[item].row))
                rows[item].row.fileStatus = "0";
        }
}
