#pragma once
/// Shows the program's message boxes and questions as dialogs. Worker threads
/// (search, preview, plug-in calls) may ask too: their box is shown by the UI
/// thread and the worker waits for the answer, so no window is ever touched
/// off the UI thread.
#include "Common/Base/Prompt.h"
#include <functional>

class wxWindow;

class CGuiPromptHandler : public IPromptHandler
{
public:
    /// Puts up the box on the UI thread and returns wxOK, wxYES, wxNO or wxCANCEL.
    using Shower = std::function<int(const wxString& message, const wxString& caption, long style)>;

    /// The default shower is a message dialog centred on BoxParent().
    explicit CGuiPromptHandler(Shower shower = {});

    int Show(const wxString& message, const wxString& caption, long style) override;

    static int ShowDialog(const wxString& message, const wxString& caption, long style);
    /// What a box is shown over: the newest dialog on screen, else the main window.
    static wxWindow* BoxParent();

private:
    Shower m_shower;
};
