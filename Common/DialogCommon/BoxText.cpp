#include "Common/DialogCommon/BoxText.h"

#include <wx/arrstr.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace
{
/// `text` less its middle, where longer than `most`: the cut says how many
/// characters the whole held. `tailShare` of what is kept comes from the end.
wxString CutMiddle(const wxString& text, size_t most, size_t tailShare, const wxString& around)
{
    if (text.length() <= most)
        return text;
    const size_t tail = most * tailShare / 100;
    const size_t head = most - tail;
    return text.Left(head) + around + wxString::Format(_("... (%zu characters in all) ..."), text.length()) + around +
           text.Right(tail);
}

/// The pieces of a word wider than `width`, each as wide as fits: cut after
/// a path's separator or a dash in its second half, else where it is full.
/// The word is measured once.
std::vector<wxString> PiecesOf(const wxString& word, int width, wxDC& dc)
{
    std::vector<wxString> pieces;
    wxArrayInt extents;
    if (!dc.GetPartialTextExtents(word, extents) || extents.size() < word.length())
        return {word};
    size_t start = 0;
    // The width of the characters before `at`.
    const auto before = [&extents](size_t at) { return at == 0 ? 0 : extents[at - 1]; };
    while (start < word.length() && extents[word.length() - 1] - before(start) > width)
    {
        size_t fits = start + 1;
        while (fits < word.length() && extents[fits] - before(start) <= width)
            ++fits;
        size_t cut = fits;
        for (size_t i = fits; i > start + (fits - start) / 2; --i)
            if (wxString("/\\-_.").Find(word[i - 1]) != wxNOT_FOUND)
            {
                cut = i;
                break;
            }
        pieces.push_back(word.Mid(start, cut - start));
        start = cut;
    }
    pieces.push_back(word.Mid(start));
    return pieces;
}
}  // namespace

wxString ShortenedBoxText(const wxString& text)
{
    wxString out;
    wxString word;
    const auto endWord = [&] {
        out += CutMiddle(word, kBoxLongestWord, 30, " ");
        word.clear();
    };
    for (const wxUniChar c : text)
    {
        if (c == ' ' || c == '\n' || c == '\t')
        {
            endWord();
            out += c;
        }
        else
            word += c;
    }
    endWord();
    return CutMiddle(out, kBoxLongestText, 30, "\n");
}

int BoxTextWidth(const wxWindow* window)
{
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    // A line of a readable length, and on a small screen room for the icon,
    // the margins and the window's frame beside it.
    return std::max(200, std::min(600, screen.width - 200));
}

wxString WrapBoxText(const wxString& text, int width)
{
    // Measured in the toolkit's dialog font; the box may come before any window.
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    wxString out;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t l = 0; l < lines.size(); ++l)
    {
        if (l > 0)
            out += '\n';
        wxString line;
        for (const wxString& word : wxSplit(lines[l], ' ', '\0'))
        {
            // A line is never wider than `width` before a word is added, so
            // measuring it with the word costs the word's length and a line's.
            const wxString longer = line.empty() ? word : line + " " + word;
            if (dc.GetTextExtent(longer).x <= width)
            {
                line = longer;
                continue;
            }
            if (!line.empty())
                out += line + '\n';
            const std::vector<wxString> pieces = PiecesOf(word, width, dc);
            for (size_t p = 0; p + 1 < pieces.size(); ++p)
                out += pieces[p] + '\n';
            line = pieces.back();
        }
        out += line;
    }
    return out;
}

wxString FitBoxText(const wxString& text, const wxWindow* window)
{
    const wxString shortened = ShortenedBoxText(text);
    const wxString wrapped = WrapBoxText(shortened, BoxTextWidth(window));
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int lineHeight = std::max(1, dc.GetCharHeight());
    // The title bar, the buttons and the margins take about 180 pixels.
    const size_t most = static_cast<size_t>(std::max(4, (screen.height - 180) / lineHeight));
    wxArrayString lines = wxSplit(wrapped, '\n', '\0');
    if (lines.size() <= most)
        return wrapped;
    const size_t tail = (most - 1) / 3;
    const size_t head = most - 1 - tail;
    wxString out;
    for (size_t l = 0; l < head; ++l)
        out += lines[l] + '\n';
    // The lines left out of a shortened text are not the text's own: the
    // cut's own word of its length may be among them, so the whole length
    // is said here.
    out += shortened == text ? wxString::Format(_("... (%zu lines more) ..."), lines.size() - head - tail)
                             : wxString::Format(_("... (%zu characters in all) ..."), text.length());
    for (size_t l = lines.size() - tail; l < lines.size(); ++l)
        out += '\n' + lines[l];
    return out;
}
