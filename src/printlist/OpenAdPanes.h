#pragma once
/// What the open-ad request reads of the detail panes, which live above the
/// print list: the order panel's texts, the e-proof lines, and the reload of
/// the components page after a pickup. The main window installs the panes;
/// without it (tests, no window) none is installed: the request gets no
/// texts or lines and nothing reloads.
#include "src/lists/AdReference.h"

#include <memory>
#include <string>
#include <vector>

class COpenAdRequest;

class IOpenAdPanes
{
public:
    virtual ~IOpenAdPanes() = default;
    /// The order panel shows the ad and copies its texts into the request;
    /// false when the ad's order facts could not be read (the user has
    /// seen why): the request is not sent with blank ones.
    virtual bool CopyOrderTexts(const AdReference& ad, COpenAdRequest& request) = 0;
    /// The ad's e-proof delivery lines, then the customer's proof addresses;
    /// false when they could not be read (the user has seen why).
    virtual bool GetEProofLines(const AdReference& ad, std::vector<std::string>& lines) = 0;
    /// The components page, when it is the one shown, loads the ad again.
    virtual void ReloadComponentsPane(const AdReference& ad) = 0;

    /// The installed panes; null when none is.
    static std::shared_ptr<IOpenAdPanes> Instance();
    /// Installs the panes (null: none) and returns the previous.
    static std::shared_ptr<IOpenAdPanes> Replace(std::shared_ptr<IOpenAdPanes> panes);
};
