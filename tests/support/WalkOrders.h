#pragma once
// Every order of a walk, depth first. Each choice an order meets takes the
// planned alternative (the first once past the plan); the next order takes
// the next alternative of the last choice that has one left.
#include <cstddef>
#include <vector>

class WalkOrders
{
public:
    /// The walk starts again at its first order.
    void Restart() { m_plan.clear(); }
    /// True while the first order of the walk runs.
    bool AtFirst() const { return m_plan.empty(); }
    /// An order starts: nothing chosen yet.
    void BeginOrder()
    {
        m_taken.clear();
        m_alternatives.clear();
    }
    /// The choice among `alternatives` this order makes here.
    int Choose(int alternatives)
    {
        const size_t at = m_taken.size();
        const int choice = at < m_plan.size() ? m_plan[at] : 0;
        m_taken.push_back(choice);
        m_alternatives.push_back(alternatives);
        return choice;
    }
    /// The order just run is run again, choice for choice.
    void Repeat() { m_plan = m_taken; }
    /// Plans the next order; false when every order was walked.
    bool Next()
    {
        while (!m_taken.empty() && m_taken.back() + 1 >= m_alternatives.back())
        {
            m_taken.pop_back();
            m_alternatives.pop_back();
        }
        if (m_taken.empty())
            return false;
        m_plan = m_taken;
        ++m_plan.back();
        return true;
    }

private:
    std::vector<int> m_plan;
    std::vector<int> m_taken;
    std::vector<int> m_alternatives;
};
