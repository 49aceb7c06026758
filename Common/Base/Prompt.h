#pragma once
/// Every message box and question of the program goes through here. The
/// windowed program installs a handler that shows a dialog on the UI thread;
/// tests install one that records and answers; without a handler the text
/// goes to standard error and questions are answered "No".
#include <wx/defs.h>
#include <wx/string.h>
#include <memory>

class IPromptHandler
{
public:
    virtual ~IPromptHandler() = default;
    /// Shows `message` under `caption` with wx message-box style flags and
    /// returns wxOK, wxYES, wxNO or wxCANCEL.
    virtual int Show(const wxString& message, const wxString& caption, long style) = 0;

    /// The installed handler, or null (the default).
    static std::shared_ptr<IPromptHandler> Instance();
    /// Installs `handler` and returns the one it replaces (null: the default).
    static std::shared_ptr<IPromptHandler> Replace(std::shared_ptr<IPromptHandler> handler);
};

/// The style bit of a box that stays above other windows: wxSTAY_ON_TOP,
/// which only the windowed library defines.
constexpr long kPromptStayOnTop = 0x8000;

/// Shows a message; returns the button pressed (wxOK for plain boxes).
int ShowMessage(const wxString& message, const wxString& caption = "Message",
                long style = wxOK | wxCENTRE);
/// How many boxes are open now, on any thread: a box no one asked for (a
/// timer's) waits rather than come over one the user is answering.
int OpenPromptBoxes();
/// Asks a question with Yes and No buttons; true for Yes.
bool AskYesNo(const wxString& message, const wxString& caption,
              long style = wxYES_NO | wxICON_QUESTION);
