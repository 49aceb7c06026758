#pragma once
/// What the open-ad request reads of the detail panes, which live above the
/// print list: the order panel's texts, the e-proof lines, and the reload of
/// the components page after a pickup. The main window installs the panes'
/// answers; without it (tests, no window) they are empty and nothing reloads.
#include <memory>
#include <string>
#include <vector>

class COpenAdRequest;

class IOpenAdPanes
{
public:
    virtual ~IOpenAdPanes() = default;
    /// The order panel shows the row's ad and copies its texts into the request.
    virtual void CopyOrderTexts(int row, COpenAdRequest& request);
    /// The row's e-proof delivery lines, then the customer's proof addresses.
    virtual void GetEProofLines(int row, std::vector<std::string>& lines);
    /// The components page, when it is the one shown, loads the row's ad again.
    virtual void ReloadComponentsPane(int row);

    static std::shared_ptr<IOpenAdPanes> Instance();
    /// Installs the panes (null: none) and returns the previous.
    static std::shared_ptr<IOpenAdPanes> Replace(std::shared_ptr<IOpenAdPanes> panes);
};
