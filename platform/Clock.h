#pragma once
/// The program's notion of "now", replaceable in tests.
#include <wx/datetime.h>
#include <functional>

class CClock
{
public:
    static wxDateTime Now();
    /// Replaces the clock; an empty function restores the system clock.
    static void Replace(std::function<wxDateTime()> now);
};
