#pragma once
/// The progress box of the long ad commands as a window: range 100, no
/// parent, application-modal, hidden at 100, 280 x 130 and centred, without
/// a cancel button.
#include "src/printlist/CommandProgress.h"

#include <memory>

class wxProgressDialog;

class CCommandProgressDlg : public ICommandProgress
{
public:
    explicit CCommandProgressDlg(const wxString& title);
    ~CCommandProgressDlg() override;
    void Update(int position, const wxString& message) override;

    /// Makes the ad commands show this box.
    static void Install();

private:
    std::unique_ptr<wxProgressDialog> m_dialog;
};
