#pragma once
/// One search in SQL form: private copies of the search templates, the
/// conditions collected from the criteria, and the texts built from them.
/// Built and filled on the UI thread, then copied by value into the search
/// worker; copies share nothing.
///
/// Conditions are hooked into joins by replacing an anchor (a phrase the query
/// is known to contain) with the anchor, " AND " and the condition. Values
/// typed by the user are placed as escaped literals; id lists and numbers read
/// from criteria are checked before they reach a query text.
#include <wx/string.h>
#include <cstdint>
#include <vector>

/// Criterion codes shared by every builder.
enum CriterionCode : int32_t
{
    kCritProdGroup = 0,
    kCritInternalType = 1,
    kCritAdNumber = 3,
    kCritCustomerNumber = 4,
    kCritCustomerName = 5,
    kCritProdDeadline = 6,
    kCritStartDate = 7,
    kCritEarliestDeadline = 8,
    kCritPubDate = 9,
    kCritJointAdNumber = 10,
    kCritNone = 11,
    kCritResized = 12,
    kCritStatus = 13,
    kCritProduct = 14,
    kCritAdType = 15,
    kCritProdMethod = 16,
    kCritBookingStatus = 17,
    kCritZone = 18,
    kCritAssignedTo = 19,
    kCritColour = 20,
    kCritProofDeadline = 21,
    kCritSalesRep = 22,
    kCritCollection = 23,
    kCritAdNumberList = 24,
    kCritPlacement = 25,
    kCritSalesTeam = 26,
    kCritRecent = 27,
    kCritOrderTaker = 29,
    kCritExternalAdNumber = 30,
    kCritAdOrExternalNumber = 31,
    kCritCampaignType = 32,
    kCritInternetUnit = 33,
    kCritPosition = 34,
    kCritComplexity = 35,
    kCritStandby = 36,
    kCritOrderNumber = 37
};

/// The date a "Dates" criterion applies to.
enum SearchDateKind : int32_t
{
    kDateStart = 0,
    kDateDeadline = 1,
    kDateProofDeadline = 2,
    kDatePublication = 3
};

class CSearchAdsHelper
{
public:
    CSearchAdsHelper();
    CSearchAdsHelper(const CSearchAdsHelper&) = default;
    CSearchAdsHelper& operator=(const CSearchAdsHelper&) = default;
    virtual ~CSearchAdsHelper() = default;

    // ---- Final texts ----------------------------------------------------
    /// The whole print query of kind 0 (normal ads) or 1 (preprints) with its conditions.
    wxString BuildSearchWhere(int32_t printKind);
    /// The internet query.
    wxString BuildInternetWhere() const;
    /// "IN", "LIKE", "=", "IS", "<", "<=", "=", ">=", "<>" for codes 0 to 8; "-1" otherwise.
    static wxString GetOperatorText(int32_t code);
    /// Lets a customer-name search match any customer of the order.
    void DropOrdererRestriction();

    // ---- Criteria -------------------------------------------------------
    /// One criterion: mode -1 fuzzy, 1 LIKE, 2 equality; `extra` only for code 10.
    void AddCriterion(int32_t code, const wxString& value, int32_t mode = -1, const wxString& extra = wxString());
    /// Customer number (4) or name (5); the last argument is not read.
    void AddCustomerCondition(int32_t code, const wxString& value, int32_t mode, int32_t unused);

    // ---- Dates ----------------------------------------------------------
    void AddComparison(int32_t field, int32_t op, const wxString& value);
    /// "from,to" day offsets on a date kind.
    void AddDateRange(const wxString& value, int32_t kind);
    void AddPubDateRange(const wxString& from, const wxString& to);
    /// The one day [today + day, today + day + 1) on the field's date.
    void AddToDoDayWindow(int32_t field, int32_t day);

    // ---- The criteria walk ---------------------------------------------
    /// Turns the global criteria list into conditions. False, after telling
    /// the user, when a value that goes into SQL has not the form its key
    /// takes (a damaged saved search): the object must not be run then.
    bool BuildFromCriteria();

    // ---- All-Ads counterparts -------------------------------------------
    void AddAllAdsCriterion(int32_t code, const wxString& value);
    void AddJointAdsCustomerName(const wxString& list, const wxString& value, int32_t mode);
    void AddJointAdsCustomerNumber(const wxString& list, const wxString& value, int32_t mode);

    // ---- Quick search ---------------------------------------------------
    void AddQuickCriterion(const wxString& value, const wxString& adNumberList, const wxString& jointList,
                           int32_t mode, int32_t code);
    void AddQuickOrderNumber(const wxString& jointList, const wxString& adNumberList, const wxString& value,
                             int32_t mode);
    /// The values as one list of quoted literals ('a','b'), sorted as quoted
    /// texts, each value once, without parentheses; empty for no values. It is
    /// built from the values, never from SQL text: a stored number may hold a
    /// comma or a quote.
    static wxString NormaliseIdList(std::vector<wxString> values);
    /// Runs the joint query; appends the found numbers as a quoted list in
    /// parentheses. False, the list untouched, when they could not be read
    /// (the runner told why): no joint ads found is another answer.
    bool GetJointAdNumberList(wxString& list) const;
    /// The joint-ad numbers that belong to a quick-search value: normalised
    /// and as stored. False, both untouched, when they could not be read.
    bool GetQuickSearchJointAdLists(wxString& normalisedList, wxString& storedList, const wxString& value,
                                    const wxString& searchKind) const;

    // ---- Fields read and written by the builders -------------------------
    wxString m_printQuery;
    wxString m_preprintQuery;
    wxString m_internetQuery;
    wxString m_jointQuery;
    wxString m_exclusionTail;
    std::vector<wxString> m_printConditions;
    std::vector<wxString> m_preprintConditions;
    wxString m_printWhere;
    wxString m_preprintWhere;
    bool m_preprintsOnly = false;
    bool m_internetOnly = false;
    /// Built as a search outside All Ads, whatever search the list shows (the
    /// children of a joint ad).
    bool m_outsideAllAds = false;
    int32_t m_prodGroupCount = 0;
    wxString m_jointAdsQuery;

private:
    /// The text is built for an All-Ads search.
    bool IsAllAds() const;
    void AddAdNumberCriterion(int32_t code, const wxString& value, int32_t mode);
    void AddJointAdCriterion(const wxString& value, const wxString& extra);
    void AddProofDeadlineComparison(const wxString& o, const wxString& v);
    void AddProdDeadlineComparison(const wxString& o, const wxString& v);
    void AddStartDateComparison(const wxString& o, const wxString& v);
    void AddEarliestDeadlineComparison(const wxString& c);
};

/// The quoted spellings of an ad number with and without its leading zeros
/// and "-01" suffix, comma-separated, for an IN list (quotes inside doubled).
wxString AdNumberSpellings(const wxString& adNumber);

/// Checks of values that reach SQL text from criteria.
/// "(" digits ("," digits)* ")".
bool IsIdListText(const wxString& text);
/// A signed whole number of days, re-formatted as "+3" / "-2"; false for anything else.
bool CheckedDayOffset(const wxString& text, wxString& out);
/// The signed offset text of n: "+n" for n >= 0.
wxString OffsetText(int64_t n);

