#pragma once
/// The logged-in user's rights in this program (function group 83 of the
/// advertising database's user administration), read once after login.
/// Every guarded action asks here first. The lists never change after
/// creation, so any thread may ask.
#include "Common/Base/CSingleton.h"

#include <wx/string.h>

#include <vector>

class CUser : public CSingleton
{
public:
    /// The rights object, reading the user's rights on the first call; later
    /// calls return it unchanged whatever id they pass. `userId` is the
    /// user's numeric id in decimal. Null when a rights read got no answer
    /// (the next call reads again).
    static CUser* Instance(const wxString& userId);
    /// The rights object, or null before the first Instance() and after Reset().
    static CUser* Get();
    /// Deletes the object; the next Instance() reads the rights again.
    static void Reset();

    /// `rights`: function numbers granted to the user directly or through a
    /// group; `ownRights`: those granted directly.
    CUser(const wxString& userId, std::vector<wxString> rights, std::vector<wxString> ownRights,
          bool internetAdAccess);
    virtual ~CUser() = default;

    bool CanEditCustomer() const { return HasRight("1"); }
    bool CanModifyStatus() const { return HasRight("3"); }
    bool CanRestartAd() const { return HasRight("4"); }
    bool CanResizeAd() const { return HasRight("6"); }
    bool CanModifyAd() const { return HasRight("8"); }
    /// Locating ads and components, preflight overrides, pickup numbers,
    /// other users' saved searches and parts of the preferences.
    bool HasRight9() const { return HasRight("9"); }
    bool CanApproveAd() const { return HasRight("10"); }
    bool CanLaunch() const { return HasRight("11"); }
    /// Every production status may be set by hand. Databases before version
    /// 233 know no such right and allow it.
    bool CanSetAnyStatus() const { return HasOwnRightSince233("12"); }
    bool CanCreateFinalOutput() const { return HasOwnRightSince233("13"); }
    /// The user's internet-ad access while the application-wide internet-ad
    /// switch is on (read at each call).
    bool CanAccessInternetAds() const;

    const wxString& GetUserId() const { return m_userId; }

private:
    bool HasRight(const char* function) const;
    bool HasOwnRightSince233(const char* function) const;

    std::vector<wxString> m_rights;
    std::vector<wxString> m_ownRights;
    bool m_internetAdAccess = false;
    wxString m_userId;
};
