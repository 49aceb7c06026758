#include "tests/support/LocalPaths.h"

#include "platform/PathMap.h"

// The tests' one way into the mapping (a friend of CPathMap).
class CPathMapFixture
{
public:
    static wxString ToLocal(const wxString& windowsPath) { return CPathMap::ToLocal(windowsPath); }
    static wxString DrivesRoot() { return CPathMap::DrivesRoot(); }
};

wxString LocalPathOf(const wxString& windowsPath)
{
    return CPathMapFixture::ToLocal(windowsPath);
}

wxString LocalDrivesRoot()
{
    return CPathMapFixture::DrivesRoot();
}
