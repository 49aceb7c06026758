#include "tests/support/TestPrompt.h"

int TestPrompt::Show(const wxString& message, const wxString& caption, long style)
{
    std::function<void()> whileOpen;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        whileOpen = m_whileOpen;
    }
    if (whileOpen)
        whileOpen();
    std::lock_guard<std::mutex> guard(m_lock);
    m_shown.push_back({message, caption, style});
    if (!(style & (wxYES_NO | wxCANCEL)))
        return wxOK;
    if (m_answers.empty())
        return (style & wxYES_NO) ? wxNO : wxCANCEL;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void TestPrompt::WhileOpen(std::function<void()> action)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_whileOpen = std::move(action);
}

void TestPrompt::Answer(int button)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.push_back(button);
}

std::vector<RecordedPrompt> TestPrompt::Shown() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_shown;
}

void TestPrompt::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_shown.clear();
    m_answers.clear();
}

ScopedTestPrompt::ScopedTestPrompt()
    : m_prompt(std::make_shared<TestPrompt>())
{
    m_previous = IPromptHandler::Replace(m_prompt);
}

ScopedTestPrompt::~ScopedTestPrompt()
{
    IPromptHandler::Replace(m_previous);
}
