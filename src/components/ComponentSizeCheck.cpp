#include "src/components/ComponentSizeCheck.h"

bool CheckComponentSizeTolerance(long, long, const wxString&, const wxString&, const wxString&, bool)
{
    return false;
}
