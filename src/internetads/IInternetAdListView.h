#pragma once
/// What the internet-ad controller asks of the internet-ad list window. The
/// window registers itself with the controller; without one the controller
/// answers as for an empty list.
#include <cstdint>

class IInternetAdListView
{
public:
    virtual ~IInternetAdListView() = default;
    virtual int32_t GetSelectedCount() = 0;
};
