/*
 * Turns the facts of a print ad, preprint or internet ad into the texts of the order page.
 * ShowPrintAd and ShowInternetAd set the captions, call the two fetch functions for order facts
 * and long texts, fill rows, notes and people, and end with ShowWhetherRead, which blanks the page
 * if either fetch failed. People are kept twice, with ampersands doubled for labels and raw for
 * CopyTextsToRecord. Both Show methods also set CurrentCustomerAccountId, which lies outside the
 * model and so keeps the new ad's account even after a failed read.
 */
#include "src/panes/OrderInfoModel.h"
#include "Common/Text/MachineForms.h"
#include "Common/Db/PrintAdFields.h"

#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CFinCampaignTypeTbl.h"
#include "Common/RefData/CFinUnitTypeTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Text/CodePage.h"
#include "src/dblayer/AdBlobTexts.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/layoutapps/OpenAdRequest.h"
#include "src/panes/PanesState.h"
#include "src/dialogmodels/DialogsState.h"
#include "platform/WallTime.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>

namespace
{
// A null name from the table becomes empty text, so an unknown id leaves its row blank.
template <class Table>
wxString NameOf(int32_t id)
{
    const wxString* name = Table::Instance()->GetName(id);
    return name ? *name : wxString();
}

/// A row's id read whole; 0 (no row) when it is none, never the id its
/// low bits name.
int32_t WholeId(const wxString& text)
{
    int32_t value = 0;
    return ParseDbInteger(text, value) ? value : 0;
}
} // namespace

COrderInfoModel::COrderInfoModel(OrderInfoFetch orderInfo, TextsFetch texts)
    : m_orderInfo(std::move(orderInfo)), m_texts(std::move(texts))
{
    // Calling an empty std::function throws, so both fetches are given a default here and the Show
    // methods can call them unchecked.
    if (!m_orderInfo)
        m_orderInfo = [](int32_t adId, int32_t customerId, const wxString& orderNumber, const wxString& campaignId,
                         int32_t orderKey, const wxString& kind, bool internet, CSevenColumnRow& row) {
            return CallFetchOrderInfoProc(adId, customerId, orderNumber, campaignId, orderKey, kind, row, internet);
        };
    if (!m_texts)
        m_texts = [](const wxString& adNumber, bool printAd, bool internet, int32_t orderKey, COrderTexts& t) {
            return GetAdBlobData(false, adNumber, printAd, internet, orderKey, t.orderMessage, t.prodComments,
                          t.kvProdComments, t.orderNotes, t.kvOrderNotes, t.invoiceText, t.content, t.manus, 0,
                          wxString());
        };
    // Captions 0 and 3 are set only here. The others are rewritten by SetLabelsForKind, so these
    // texts should agree with its print branch.
    m_captions = {_("Order ID:"),     _("Ad Type"),      _("First Run:"),    _("Create Date:"),
                  _("Dead Line:"),    _("Size"),         _("Color:"),        _("Prod. Colors:"),
                  _("Prod. Status:"), _("Prod. Method:"), _("Pickup ID:"),   _("Products:")};
    m_rowShown.fill(true);
    m_prodCommentsCaption = _("Production Comments:");
    m_orderNotesCaption = _("Order Notes:");
}

wxString COrderInfoModel::Doubled(const wxString& text)
{
    wxString doubled = text;
    doubled.Replace("&", "&&");
    return doubled;
}

wxString COrderInfoModel::ShortCustomer(const wxString& name)
{
    const wxString doubled = Doubled(name);
    // The limit counts characters after doubling: "Smith & Sons Ltd" has 16, becomes 17 when
    // doubled, and shows as "Smith && Sons L...". A doubled name of exactly 15 stays whole.
    return doubled.length() > 15 ? doubled.Left(15) + "..." : doubled;
}

// The index isn't checked; it must be below kPersonCount.
void COrderInfoModel::SetRaw(int person, const wxString& raw)
{
    m_rawPeople[person] = raw;
}

// Fills every person except the customer, whom the Show methods set themselves. Contact and phone
// come from the fetched order row, the rest from the user table, apart from the sales rep's name,
// which the caller passes in.
void COrderInfoModel::FillPeople(int32_t salesRepId, int32_t orderTakerId, const CSevenColumnRow& info,
                                 const wxString& salesRepName)
{
    const CUsrUsersTbl& users = *CUsrUsersTbl::Instance();
    // Listed by position: the order must follow KvOrderPerson, or values land under the wrong
    // label.
    const wxString values[kPersonCount] = {
        wxString(), info.text[3], info.text[2], salesRepName, users.GetEmailAddress(salesRepId),
        users.GetBusinessTelephone(salesRepId), users.GetBusinessExtension(salesRepId),
        users.GetFullName(orderTakerId), users.GetBusinessTelephone(orderTakerId),
        users.GetBusinessExtension(orderTakerId), users.GetHomeTelephone(salesRepId),
        users.GetHomeExtension(salesRepId), users.GetOtherTelephone(salesRepId), users.GetOtherExtension(salesRepId)};
    // Starts after the customer, because slot 0 of the list is an empty placeholder that would
    // wipe the name already set.
    for (int i = kPersonContact; i < kPersonCount; ++i)
    {
        SetRaw(i, values[i]);
        // Only the names are doubled for display; phone numbers, extensions and the e-mail address
        // are shown as they come.
        const bool doubled = i == kPersonContact || i == kPersonSalesRep || i == kPersonOrderEntry;
        m_people[i] = doubled ? Doubled(values[i]) : values[i];
    }
}

// Serves print ads and preprints; a preprint uses the print captions with three of them replaced.
// A failed fetch doesn't stop the filling, since ShowWhetherRead clears the page at the end.
void COrderInfoModel::ShowPrintAd(const CPrintRowFacts& facts)
{
    const wxString f17 = facts.Field(PrintAdField::Order), f30 = facts.Field(PrintAdField::AdId), f4 = facts.Field(PrintAdField::AdType), f2 = facts.Field(PrintAdField::StartDate);
    const wxString f6 = facts.Field(PrintAdField::Status), f12 = facts.Field(PrintAdField::Customer), f51 = facts.Field(PrintAdField::AccountId);
    CurrentCustomerAccountId.Set(f51);
    SetStatusColour(f6, facts.preprint ? 1 : 0);
    // Has to run before the preprint branch, because it resets captions 7, 9 and 10 that the
    // branch replaces.
    SetLabelsForKind(1);
    // The kind passed to the order fetch: "1" for a print ad, "2" for a preprint; ShowInternetAd
    // passes "3".
    wxString kindText = "1";
    if (facts.preprint)
    {
        m_captions[7] = _("Paper Used:");
        m_captions[9] = _("Sides:");
        m_captions[10] = _("Page Count :");
        m_values[9] = Doubled(facts.Field(PrintAdField::Sides));
        m_values[10] = wxString::Format("%lu", static_cast<unsigned long>(facts.pageCount));
        kindText = "2";
    }
    else
    {
        m_values[9] = Doubled(facts.Field(PrintAdField::ProdMethod));
        m_values[10] = Doubled(facts.Field(PrintAdField::PickupNumber));
    }
    CSevenColumnRow info;
    // There is no campaign here, hence campaign "0" and order key 0. An ad or account id that
    // doesn't parse is sent as 0.
    m_orderFactsRead = m_orderInfo(WholeId(f30), WholeId(f51), f17, "0", 0,
                                   kindText, false, info);
    m_people[kPersonCustomer] = ShortCustomer(f12);
    SetRaw(kPersonCustomer, f12);
    COrderTexts texts;
    m_orderTextsRead = m_texts(facts.Field(PrintAdField::AdNumber), !facts.preprint, false, 0, texts);
    m_kvOrderNotes = texts.kvOrderNotes;
    m_kvProdComments = texts.kvProdComments;

    m_values[0] = Doubled(f17);
    m_values[1] = Doubled(f4);
    m_values[2] = f2;
    m_values[3] = facts.Field(PrintAdField::Created);
    m_values[4] = facts.Field(PrintAdField::Deadline);
    // The booked size wins; the production size only fills in when no booked size is given.
    m_values[5] = facts.Field(PrintAdField::BookedSize).empty() ? facts.Field(PrintAdField::ProductionSize) : facts.Field(PrintAdField::BookedSize);
    m_values[6] = Doubled(facts.Field(PrintAdField::Colour));
    // The colours come from the fetched order row, not from the list's row, so this must follow
    // the order fetch.
    m_values[7] = Doubled(info.text[0]);
    m_values[8] = Doubled(f6);
    m_values[11] = Doubled(facts.Field(PrintAdField::Product));
    // The plug-in reads the first run: the date in the fixed form.
    m_rawFirstRun = MachineDate(facts.startDate);
    m_rawProdColours = info.text[0];

    // Listed in the order of KvOrderNote; the buttons below are indexed by the same enum.
    m_notes = {texts.orderMessage, texts.prodComments, texts.orderNotes,
               texts.invoiceText,  texts.content,      texts.manus};
    // Production comments and invoice text keep their buttons even when empty. The manus button
    // goes off only for a preprint without a manus; a print ad's stays on.
    m_noteEnabled.fill(true);
    m_noteEnabled[kNoteAdContent] = !texts.content.empty();
    m_noteEnabled[kNoteAdManus] = !(facts.preprint && texts.manus.empty());
    m_noteEnabled[kNoteOrderMessage] = !texts.orderMessage.empty();
    m_noteEnabled[kNoteOrderNotes] = !texts.orderNotes.empty();

    FillPeople(facts.salesRepId, facts.orderTakerId, info, facts.Field(PrintAdField::SalesRep));
    // Must stay last: after a failed fetch it empties what the lines above have filled.
    ShowWhetherRead();
}

// Follows the same course as ShowPrintAd, but takes its names from the reference tables by id and
// identifies the order by campaign and order key instead of ad id.
void COrderInfoModel::ShowInternetAd(const CInternetRowFacts& facts)
{
    const wxString startDate = WallTime::Format(facts.rowDate, "%x");
    // Needs both sides above 0: 300 and 250 give "300 x 250 px", while 300 and 0 give an empty
    // text.
    const wxString size = facts.unitWidth > 0 && facts.unitHeight > 0
                              ? wxString::Format("%ld x %ld", static_cast<long>(facts.unitWidth),
                                                 static_cast<long>(facts.unitHeight)) +
                                    " px"
                              : wxString();
    const wxString status = NameOf<CAoAdProdStatusTbl>(facts.statusId);
    CurrentCustomerAccountId.Set(wxString::Format("%ld", static_cast<long>(facts.customerAccountId)));
    SetStatusColour(status, 2);
    const wxString created = WallTime::Format(facts.createDate, "%x");

    CSevenColumnRow info;
    m_orderFactsRead = m_orderInfo(0, facts.customerAccountId, facts.orderNumber,
                                   wxString::Format("%ld", static_cast<long>(facts.campaignId)), facts.orderKey, "3",
                                   true, info);
    m_people[kPersonCustomer] = ShortCustomer(facts.customerName);
    SetRaw(kPersonCustomer, facts.customerName);
    COrderTexts texts;
    m_orderTextsRead = m_texts(facts.campaignNumber, false, true, facts.orderKey, texts);
    m_kvOrderNotes = texts.kvOrderNotes;
    m_kvProdComments = texts.kvProdComments;

    SetLabelsForKind(2);
    // Names and free text are shown as they are: a label takes "&" as a mnemonic.
    m_values = {Doubled(facts.orderNumber),
                Doubled(NameOf<CFinCampaignTypeTbl>(facts.campaignTypeId)),
                Doubled(facts.firstRun),
                created,
                startDate,
                startDate,
                Doubled(NameOf<CFinUnitTypeTbl>(facts.internetUnitId)),
                size,
                Doubled(status),
                Doubled(NameOf<CAoProductsTbl>(facts.productId)),
                wxString(),
                wxString()};
    m_rawFirstRun = facts.firstRun;
    // Row 7 holds the size for an internet ad, so the open-ad request carries the size in its
    // colour field.
    m_rawProdColours = size;

    m_notes = {texts.orderMessage, texts.prodComments, texts.orderNotes,
               texts.invoiceText,  texts.content,      texts.manus};
    // Stricter than for print ads: here only the invoice text keeps its button when empty.
    m_noteEnabled.fill(true);
    m_noteEnabled[kNoteAdContent] = !texts.content.empty();
    m_noteEnabled[kNoteAdManus] = !texts.manus.empty();
    m_noteEnabled[kNoteProdComments] = !texts.prodComments.empty();
    m_noteEnabled[kNoteOrderMessage] = !texts.orderMessage.empty();
    m_noteEnabled[kNoteOrderNotes] = !texts.orderNotes.empty();

    FillPeople(facts.salesRepId, facts.orderTakerId, info, CUsrUsersTbl::Instance()->GetFullName(facts.salesRepId));
    ShowWhetherRead();
}

// The closing step of both Show methods. Captions, the two editable texts and the customer account
// survive a failed read, while OrderFactsRead turns false, so CopyTextsToRecord reports the
// failure too.
void COrderInfoModel::ShowWhetherRead()
{
    m_notRead = !m_orderFactsRead || !m_orderTextsRead;
    if (!m_notRead)
        return;
    // Half a page of this ad beside blanks would pass for what the database
    // holds: nothing is shown but that it could not be read.
    Clear();
    m_statusBack = CKvColour();
    m_statusText = CKvColour();
    // Clear has just reset this flag, so it is set again for NotReadText to give its message.
    m_notRead = true;
}

wxString COrderInfoModel::NotReadText() const
{
    return m_notRead ? _("The order information of this ad could not be read") : wxString();
}

// Any kind other than 1 or 2 shows all rows but leaves the captions and m_kind alone. Preprints
// count as kind 1 here, so ShownKind doesn't tell them from print ads.
void COrderInfoModel::SetLabelsForKind(int kind)
{
    m_rowShown.fill(true);
    if (kind != 1 && kind != 2)
        return;
    m_kind = kind;
    const bool internet = kind == 2;
    m_captions[1] = internet ? _("Campaign Type") : _("Ad Type");
    m_captions[2] = internet ? _("Campaign Name") : _("First Run:");
    m_captions[4] = internet ? _("First Run:") : _("Dead Line:");
    m_captions[5] = internet ? _("Deadline") : _("Size");
    m_captions[6] = internet ? _("Internet Unit") : _("Color:");
    m_captions[7] = internet ? _("Size") : _("Prod. Colors:");
    m_captions[8] = internet ? _("Production Status") : _("Prod. Status:");
    m_captions[9] = internet ? _("Sites") : _("Prod. Method:");
    m_captions[10] = _("Pickup ID:");
    m_captions[11] = _("Products:");
    m_rowShown[10] = m_rowShown[11] = !internet;
    m_prodCommentsCaption = internet ? _("Internal Notes") : _("Production Comments:");
    m_orderNotesCaption = internet ? _("Campaign Notes") : _("Order Notes:");
}

void COrderInfoModel::SetStatusColour(const wxString& statusName, int kind)
{
    const CAoAdProdStatusTbl& statuses = *CAoAdProdStatusTbl::Instance();
    const int32_t id = statuses.GetIndexedId(statusName);
    if (id == -1)
        return;
    m_statusBack = CKvColour();
    m_statusText = CKvColour(0, 0, 0);
    // For a kind outside 0 to 2 the text is black on the control's own background, and row 8 isn't
    // touched.
    if (kind < 0 || kind > 2)
        return;
    int32_t red = 0, green = 0, blue = 0;
    statuses.GetColour(id, red, green, blue);
    m_statusBack = CKvColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                             static_cast<unsigned char>(blue));
    // Picks a readable text colour by the sum of the components, with 384 about half of the
    // largest sum, 765. A background of 200, 100, 50 sums to 350 and gets white text; 128, 128,
    // 128 sums to exactly 384 and gets black.
    m_statusText = red + green + blue < 384 ? CKvColour(255, 255, 255) : CKvColour(0, 0, 0);
    m_values[8] = Doubled(statusName);
}

// Also serves ShowWhetherRead, which is why the flags are reset here and not by the callers.
void COrderInfoModel::Clear()
{
    for (wxString& value : m_values)
        value.clear();
    for (wxString& note : m_notes)
        note.clear();
    for (int i = 0; i < kPersonCount; ++i)
    {
        m_people[i].clear();
        m_rawPeople[i].clear();
    }
    m_rawFirstRun.clear();
    m_rawProdColours.clear();
    m_noteEnabled.fill(false);
    // Row 9's colour belongs to the status it showed: no bar without its text.
    m_statusBack = CKvColour();
    m_statusText = CKvColour();
    // With no ad shown nothing counts as read, so CopyTextsToRecord returns false until a Show
    // method succeeds.
    m_orderFactsRead = false;
    m_orderTextsRead = false;
    // A page emptied on purpose gives no message.
    m_notRead = false;
}

// Copies even when it returns false; the values are then blank, so the caller must check the
// result before using the request. A null request still gets the answer.
bool COrderInfoModel::CopyTextsToRecord(COpenAdRequest* request) const
{
    if (!request)
        return OrderFactsRead();
    // The values themselves: the display's doubled "&&" is the toolkit's, not the ad's.
    request->m_salesRep = ToSystemCodePage(m_rawPeople[kPersonSalesRep]);
    request->m_salesRepPhone = ToSystemCodePage(m_rawPeople[kPersonBusinessPhone]);
    request->m_salesRepExt = ToSystemCodePage(m_rawPeople[kPersonBusinessExt]);
    request->m_orderEntry = ToSystemCodePage(m_rawPeople[kPersonOrderEntry]);
    request->m_orderEntryPhone = ToSystemCodePage(m_rawPeople[kPersonOrderEntryPhone]);
    request->m_orderEntryExt = ToSystemCodePage(m_rawPeople[kPersonOrderEntryExt]);
    request->m_firstRun = ToSystemCodePage(m_rawFirstRun);
    request->m_prodColor = ToSystemCodePage(m_rawProdColours);
    request->m_salesRepEmail = ToSystemCodePage(m_rawPeople[kPersonEmail]);
    return OrderFactsRead();
}
