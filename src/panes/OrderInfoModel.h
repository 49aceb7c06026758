#pragma once
/// What the Order Info page shows for an ad, without windows: the twelve
/// "Ad Information" rows (captions, values, which rows show), the customer
/// and sales values, the six notes with their buttons, and the production
/// status colours. The panel (src/panes/ui/COrderInfoPanel) copies it into
/// its controls.
#include "Common/Db/CSevenColumnRow.h"
#include "src/lists/CKvListData.h"
#include "src/lists/AdReference.h"

#include <array>
#include <functional>

class COpenAdRequest;

/// The six notes in the order of the page's "Notes" column.
enum KvOrderNote
{
    kNoteOrderMessage,
    kNoteProdComments,
    kNoteOrderNotes,
    kNoteInvoiceText,
    kNoteAdContent,
    kNoteAdManus,
    kNoteCount
};

/// The customer and sales values, in the order of the page.
enum KvOrderPerson
{
    kPersonCustomer,
    kPersonContact,
    kPersonPhone,
    kPersonSalesRep,
    kPersonEmail,
    kPersonBusinessPhone,
    kPersonBusinessExt,
    kPersonOrderEntry,
    kPersonOrderEntryPhone,
    kPersonOrderEntryExt,
    kPersonHomePhone,
    kPersonHomeExt,
    kPersonOtherPhone,
    kPersonOtherExt,
    kPersonCount
};

/// The eight long texts of an ad order.
struct COrderTexts
{
    wxString orderMessage, prodComments, kvProdComments, orderNotes, kvOrderNotes, invoiceText, content, manus;
};

class COrderInfoModel
{
public:
    /// False when the order's facts could not be read (the box shown).
    using OrderInfoFetch = std::function<bool(int32_t adId, int32_t customerId, const wxString& orderNumber,
                                              const wxString& campaignId, int32_t orderKey, const wxString& kind,
                                              bool internet, CSevenColumnRow& row)>;
    /// False when the long texts could not be read (the box shown).
    using TextsFetch = std::function<bool(const wxString& adNumber, bool printAd, bool internet, int32_t orderKey,
                                          COrderTexts& texts)>;

    /// Empty functions use the service's procedure and long-text call.
    explicit COrderInfoModel(OrderInfoFetch orderInfo = {}, TextsFetch texts = {});

    void ShowPrintAd(const CPrintRowFacts& facts);
    void ShowInternetAd(const CInternetRowFacts& facts);
    /// 1 print captions, 2 internet captions; every row shows first.
    void SetLabelsForKind(int kind);
    /// The status in row 9 with its colour, for the catalog's kind of ad.
    /// A name the status table doesn't hold changes nothing.
    void SetStatusColour(const wxString& statusName, int kind);
    /// Empties values (the status's colour too), notes and people and
    /// disables the note buttons; captions, the editable texts and the
    /// customer account stay.
    void Clear();

    void SetInvoiceText(const wxString& text) { m_notes[kNoteInvoiceText] = text; }
    void SetAdManusText(const wxString& text) { m_notes[kNoteAdManus] = text; }
    void SetProductionCommentsValue(const wxString& text) { m_kvProdComments = text; }
    void SetOrderNotesValue(const wxString& text) { m_kvOrderNotes = text; }

    /// The people and order values as they are (not as displayed) into the
    /// open-ad request; nothing for null. False when the shown ad's order
    /// facts or long texts could not be read (or no ad is shown): blank
    /// values are not what a failed read says, and the request is not sent
    /// with them.
    bool CopyTextsToRecord(COpenAdRequest* request) const;
    /// Whether the shown ad's order facts and long texts were read.
    bool OrderFactsRead() const { return m_orderFactsRead && m_orderTextsRead; }
    /// After an ad whose order facts or texts could not be read: the page is
    /// empty and this says why; empty otherwise.
    wxString NotReadText() const;

    /// Row i (0 to 11) of "Ad Information".
    const wxString& Caption(int i) const { return m_captions[i]; }
    /// As displayed: ampersands doubled where the row shows free text.
    const wxString& Value(int i) const { return m_values[i]; }
    bool RowShown(int i) const { return m_rowShown[i]; }
    const wxString& Person(int i) const { return m_people[i]; }
    const wxString& Note(int i) const { return m_notes[i]; }
    bool NoteEnabled(int i) const { return m_noteEnabled[i]; }
    const wxString& ProdCommentsCaption() const { return m_prodCommentsCaption; }
    const wxString& OrderNotesCaption() const { return m_orderNotesCaption; }
    const wxString& ProductionCommentsValue() const { return m_kvProdComments; }
    const wxString& OrderNotesValue() const { return m_kvOrderNotes; }
    /// Row 9's colours; unset: the control's own.
    const CKvColour& StatusBackground() const { return m_statusBack; }
    const CKvColour& StatusText() const { return m_statusText; }
    int ShownKind() const { return m_kind; }

    /// Doubles each "&" for a static text; a customer name then keeps 15
    /// characters followed by "...".
    static wxString Doubled(const wxString& text);
    static wxString ShortCustomer(const wxString& name);

private:
    void FillPeople(int32_t salesRepId, int32_t orderTakerId, const CSevenColumnRow& info,
                    const wxString& salesRepName);
    void SetRaw(int person, const wxString& raw);
    void ShowWhetherRead();

    OrderInfoFetch m_orderInfo;
    TextsFetch m_texts;
    std::array<wxString, 12> m_captions;
    std::array<wxString, 12> m_values;
    std::array<bool, 12> m_rowShown{};
    std::array<wxString, kPersonCount> m_people;
    /// The same values undoubled, for the open-ad request.
    std::array<wxString, kPersonCount> m_rawPeople;
    wxString m_rawFirstRun, m_rawProdColours;
    std::array<wxString, kNoteCount> m_notes;
    std::array<bool, kNoteCount> m_noteEnabled{};
    wxString m_prodCommentsCaption, m_orderNotesCaption;
    wxString m_kvProdComments, m_kvOrderNotes;
    CKvColour m_statusBack, m_statusText;
    int m_kind = 1;
    bool m_orderFactsRead = false;
    bool m_orderTextsRead = false;
    bool m_notRead = false;
};
