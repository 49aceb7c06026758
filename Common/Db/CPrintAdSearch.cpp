#include "Common/Db/CPrintAdSearch.h"

void CPrintAdSearch::Reset()
{
    // Start from a fresh print part and carry over what a reset keeps.
    CPrintAdSearch fresh(m_nKind);
    fresh.AKVSearchResult::operator=(*this);
    fresh.m_dtCreated = m_dtCreated;
    fresh.m_dtDeadline = wxDateTime();
    *this = fresh;
}
