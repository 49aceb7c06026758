#pragma once
/// Work of its own that runs while this thread holds failure boxes back for
/// a read-back or a quiet read around it (another workstation's operation,
/// which the interleaving walks run within one of this one's calls): its
/// failures are told as its own, not held for the work around it.
class CWebserviceHoldSetAside
{
public:
    CWebserviceHoldSetAside();
    ~CWebserviceHoldSetAside();
    CWebserviceHoldSetAside(const CWebserviceHoldSetAside&) = delete;
    CWebserviceHoldSetAside& operator=(const CWebserviceHoldSetAside&) = delete;

private:
    int m_outerHolding;
    bool m_outerHeld;
};
