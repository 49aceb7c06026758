#pragma once
/// What the component association dialog attaches to each ad of its tree:
/// whether the ad is a preprint or an internet unit (the tree colours the row
/// as the ad-number lookup does), a number it looks up for the row, its
/// record id and its colour name.
#include <wx/treebase.h>

class CPrePrintItemData : public wxTreeItemData
{
public:
    CPrePrintItemData(bool isPreprint, long number, bool isInternet)
        : m_isPreprint(isPreprint), m_number(number), m_isInternet(isInternet)
    {
    }

    bool IsPreprint() const { return m_isPreprint; }
    bool IsInternet() const { return m_isInternet; }
    long GetNumber() const { return m_number; }
    long GetSecondNumber() const { return m_secondNumber; }
    /// The row's record id.
    void SetFirstText(const wxString& text) { m_firstText = text; }
    const wxString& GetFirstText() const { return m_firstText; }
    /// The row's colour name.
    void SetSecondText(const wxString& text) { m_secondText = text; }
    const wxString& GetSecondText() const { return m_secondText; }

private:
    bool m_isPreprint;
    long m_number;
    bool m_isInternet;
    long m_secondNumber = 0;
    wxString m_firstText;
    wxString m_secondText;
};
