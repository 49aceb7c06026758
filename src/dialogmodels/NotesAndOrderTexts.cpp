#include "src/dialogmodels/NotesAndOrderTexts.h"

#include "Common/Db/DbText.h"
#include "Common/Db/WriteResult.h"
#include "src/dblayer/AdBlobTexts.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/dialogmodels/DialogsState.h"

#include <wx/intl.h>

#include <array>
#include <vector>

const char* const kLocalChangesQuestion = "Local changes may be Lost.Do you want to Continue?";
const char* const kProductionCommentsLabel = "KV Production Comments:";
const char* const kOrderNotesLabel = "KV Order Notes:";
const char* const kInvoiceTextLabel = "Order Inv Text:";
const char* const kManuscriptLabel = "Ad Manus Text";

namespace
{
const char* const kNotesCategories[5] = {"Customer Notes", "Contact regarding Ad Material",
                                         "Graphical Profiles/template", "Contact regarding Proofing", "Image Bank"};

bool LabelIs(const wxString& label, const char* name)
{
    return label == wxGetTranslation(name);
}

/// The rule of a text with a hard length: shorter than `limit` offers Save,
/// longer is cut to `limit` - 1 with a message, exactly `limit` changes nothing.
COrderTextCheck LimitCheck(const wxString& text, size_t limit, const wxString& message, const wxString& caption)
{
    COrderTextCheck check;
    if (text.length() < limit)
        check.save = 1;
    else if (text.length() > limit)
    {
        check.save = 0;
        check.cut = true;
        check.text = text.Left(limit - 1);
        check.message = message;
        check.caption = caption;
    }
    return check;
}
}  // namespace

int NotesCategoryNumber(const wxString& categoryName)
{
    for (size_t i = 0; i < 5; ++i)
        if (LabelIs(categoryName, kNotesCategories[i]))
            return static_cast<int>(i) + 1;
    return 0;
}

bool NotesTextSavable(const wxString& text)
{
    return text.length() <= static_cast<size_t>(kNotesInputLimit - 1);
}

bool SaveNotesCategory(const wxString& accountId, const wxString& categoryName, const wxString& text,
                       const AccountNotesWriter& save)
{
    const int number = NotesCategoryNumber(categoryName);
    std::array<wxString, 5> notes;
    if (number > 0)
        notes[static_cast<size_t>(number) - 1] = text;
    if (!save(accountId, notes[0], notes[1], notes[2], notes[3], notes[4], wxString::Format("%d", number)))
        return false;
    LastSavedNotesCategory.Set(categoryName);
    LastSavedNotesText.Set(text);
    return true;
}

AccountNotesWriter DatabaseAccountNotesWriter()
{
    return [](const wxString& accountId, const wxString& customerNotes, const wxString& adMaterial,
              const wxString& graphicalProfiles, const wxString& proofing, const wxString& imageBank,
              const wxString& selector) {
        const WriteResult saved =
            SaveAccountNotes(accountId, customerNotes, adMaterial, graphicalProfiles, proofing, imageBank, selector);
        WriteWords words;
        // The service's cause is named only when it gave one.
        const wxString why = WidenBytes(saved.serviceWords.c_str());
        words.refused = why.empty() ? _("The notes were not saved.") : _("The notes were not saved: ") + why;
        words.caption = _("Error");
        words.style = wxOK | wxCENTRE | wxICON_ERROR;
        words.whether = _("the notes were saved");
        words.lookIn = _("the customer's notes");
        return TellWrite(saved, words);
    };
}

bool CloseNeedsQuestion(bool saved, const wxString& text, const wxString& openingText)
{
    return !saved && text != openingText;
}

COrderTextWriters DatabaseOrderTextWriters()
{
    COrderTextWriters writers;
    writers.blob = [](const wxString& adNumber, int kind, int updateType, const wxString& text,
                      const Settle& settle) {
        WriteWords words;
        // A refusal is told as a failing call is: in the service's words
        // when it gave any.
        words.caption = _("Webservice Error");
        words.style = wxOK | wxICON_ERROR;
        words.whether = _("the text was saved");
        words.lookIn = _("the ad's order information");
        return TellWrite(UpdateAdBlobText(adNumber, kind == 0, kind == 2, updateType, text, settle), words);
    };
    writers.read = [](const wxString& adNumber, int kind, int32_t orderKey, std::array<wxString, 8>& texts) {
        return ReadAdBlobTexts(adNumber, kind == 0, kind == 2, kind == 2 ? orderKey : 0, texts);
    };
    writers.orderNotes = [](const wxString& orderId, const wxString& notes, const Settle& settle) {
        WriteWords words;
        // A refusal is told as a failing save is: in the service's words
        // when it gave any.
        words.caption = _("Webservice Error");
        words.style = wxOK | wxICON_ERROR;
        words.whether = _("the order notes were saved");
        words.lookIn = _("the order's notes");
        return TellWrite(SaveOrderNotes(orderId, notes, settle), words);
    };
    return writers;
}

COrderTextsModel::COrderTextsModel(const wxString& adNumber, const wxString& orderId, const wxString& firstLabel,
                                   const wxString& secondLabel, bool isInternet, bool isPreprint, bool canModifyAd)
    : m_adNumber(adNumber),
      m_orderId(orderId),
      m_firstLabel(firstLabel),
      m_secondLabel(secondLabel),
      m_kind(isInternet ? 2 : isPreprint ? 1 : 0),
      m_canModifyAd(canModifyAd)
{
}

bool COrderTextsModel::FirstEditable() const
{
    return (LabelIs(m_firstLabel, kInvoiceTextLabel) && m_canModifyAd) || LabelIs(m_firstLabel, kManuscriptLabel);
}

int COrderTextsModel::FirstInputLimit() const
{
    return LabelIs(m_firstLabel, kManuscriptLabel) ? 9999 : 160;
}

bool COrderTextsModel::SecondEditable() const
{
    return LabelIs(m_secondLabel, kProductionCommentsLabel) || LabelIs(m_secondLabel, kOrderNotesLabel);
}

int COrderTextsModel::SecondInputLimit() const
{
    if (LabelIs(m_secondLabel, kProductionCommentsLabel))
        return 254;
    if (LabelIs(m_secondLabel, kOrderNotesLabel))
        return 512;
    return 0;
}

wxString COrderTextsModel::Title() const
{
    return wxGetTranslation("AdNumber") + " : " + m_adNumber;
}

COrderTextCheck COrderTextsModel::FirstTextChanged(const wxString& text) const
{
    COrderTextCheck check;
    if (LabelIs(m_firstLabel, kInvoiceTextLabel))
    {
        if (text.length() <= 511)
            check.save = 1;
        else if (text.length() > 512)
        {
            check.save = 0;
            check.cut = true;
            check.text = text.Left(511);
            check.message = _("Invoice text can not exceed more than 512 characters.");
            check.caption = wxGetTranslation(kInvoiceTextLabel);
        }
    }
    else if (LabelIs(m_firstLabel, kManuscriptLabel))
        check.save = 1;
    return check;
}

COrderTextCheck COrderTextsModel::SecondTextChanged(const wxString& text) const
{
    if (LabelIs(m_secondLabel, kProductionCommentsLabel))
        return LimitCheck(text, 254, _("Kestrovan Production Comments can't have more than 254 characters."),
                          wxGetTranslation(kProductionCommentsLabel));
    if (LabelIs(m_secondLabel, kOrderNotesLabel))
        return LimitCheck(text, 512, _("Kestrovan Order Notes can't have more than 512 characters."),
                          wxGetTranslation(kOrderNotesLabel));
    return COrderTextCheck();
}

void COrderTextsModel::Opened(const wxString& firstText, const wxString& secondText, int32_t orderKey)
{
    m_shownFirst = firstText;
    m_shownSecond = secondText;
    m_orderKey = orderKey;
}

bool COrderTextsModel::Save(const wxString& firstText, const wxString& secondText, const COrderTextWriters& writers,
                            IOrderInfoPanel* panel)
{
    // What the form's box stands for: its write, where the panel shows it,
    // its place among the texts stored and what the dialog opened with.
    std::function<bool(const wxString&, const Settle&)> write;
    std::function<void(IOrderInfoPanel&, const wxString&)> show;
    size_t storedAt = 0;
    wxString* shown = &m_shownSecond;
    const wxString* text = &secondText;
    wxString label = m_secondLabel;
    if (!IsTwoSection())
    {
        shown = &m_shownFirst;
        text = &firstText;
        label = m_firstLabel;
        if (LabelIs(m_firstLabel, kInvoiceTextLabel))
        {
            write = [&](const wxString& t, const Settle& s) { return writers.blob(m_adNumber, m_kind, 2, t, s); };
            show = [](IOrderInfoPanel& p, const wxString& t) { p.SetInvoiceText(t); };
            storedAt = 5;
        }
        else if (LabelIs(m_firstLabel, kManuscriptLabel))
        {
            // The service stores no manuscript of an internet ad: it is only shown.
            if (m_kind != 2)
                write = [&](const wxString& t, const Settle& s) { return writers.blob(m_adNumber, m_kind, 3, t, s); };
            show = [](IOrderInfoPanel& p, const wxString& t) { p.SetAdManusText(t); };
            storedAt = 7;
        }
    }
    else if (LabelIs(m_secondLabel, kProductionCommentsLabel))
    {
        write = [&](const wxString& t, const Settle& s) { return writers.blob(m_adNumber, m_kind, 1, t, s); };
        show = [](IOrderInfoPanel& p, const wxString& t) { p.SetProductionCommentsValue(t); };
        storedAt = 2;
    }
    else if (LabelIs(m_secondLabel, kOrderNotesLabel))
    {
        write = [&](const wxString& t, const Settle& s) { return writers.orderNotes(m_orderId, t, s); };
        show = [](IOrderInfoPanel& p, const wxString& t) { p.SetOrderNotesValue(t); };
        storedAt = 4;
    }
    if (!show)
        return false;
    if (write)
    {
        // The text is written whole: one another workstation saved since the
        // page read it would be gone without a word.
        CShownCopy copy;
        wxString name = label;
        if (name.EndsWith(":"))
            name.RemoveLast();
        copy.what = wxString::Format(_("the text \"%s\""), name);
        copy.where = _("the Order Info page");
        copy.shown = {*shown};
        copy.read = [&](std::vector<wxString>& stored) {
            std::array<wxString, 8> texts;
            const StoredRead read = writers.read ? writers.read(m_adNumber, m_kind, m_orderKey, texts) : StoredRead::Refused;
            stored = {texts[storedAt]};
            return read;
        };
        std::vector<wxString> stored;
        const ShownCheck check = CheckShownCopy(copy, &stored);
        if (check == ShownCheck::Changed && !stored.empty())
        {
            // What the page shows now, and what a second Save writes over.
            *shown = stored.front();
            if (panel)
                show(*panel, *shown);
        }
        // A lost answer is settled by the text read back, never by a second
        // send, which could write over one saved in between.
        copy.wanted = {*text};
        if (!WriteGoesOn(check))
            return false;
        if (!write(*text, SettleByStoredCopy(copy)))
        {
            // Whether it landed may not be known: the page shows the text
            // stored, and a second Save compares with that, not with a text
            // this one may have replaced.
            if (ReadStoredAfterUnknownWrite(copy, stored) && !stored.empty() && stored.front() != *shown)
            {
                *shown = stored.front();
                if (panel)
                    show(*panel, *shown);
            }
            return false;
        }
        *shown = *text;
    }
    m_saved = true;
    if (panel)
        show(*panel, *text);
    return true;
}
