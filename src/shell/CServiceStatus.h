#pragma once
/// The server-side services shown in the status bar: read from KV_SERVICES
/// at start-up, every five minutes and on the status bar's refresh command.
/// While the web service can't be reached every service shows as stopped;
/// the web-service box is shown once when the outage begins, not at every
/// reading until it ends, and not at all when another box already told of
/// it or the user is answering one.
#include <wx/string.h>

#include <array>
#include <vector>

class CServiceStatus
{
public:
    static constexpr int kServiceCount = 8;

    struct Entry
    {
        int status = 1;    ///< 0 running, 1 stopped
        wxString address;  ///< empty when stopped
    };
    using Entries = std::array<Entry, kServiceCount>;

    /// The names as KV_SERVICES holds them, in the status bar's order.
    static const std::array<const char*, kServiceCount>& ServiceNames();

    /// Reads the table and returns the entries in the status bar's order.
    Entries Read();

    /// Whether the last reading found the service unreachable.
    bool InOutage() const { return m_inOutage; }

    /// The entries for the given rows (name, address), as returned.
    static Entries FromRows(const std::vector<wxString>& names, const std::vector<wxString>& addresses);

private:
    bool m_inOutage = false;
    /// The failure boxes shown up to the last reading that found the service.
    unsigned m_boxesWhenReachable = 0;
};
