#pragma once
// Records every message box and question; answers questions from a queue.
#include "Common/Base/Prompt.h"
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

struct RecordedPrompt
{
    wxString message;
    wxString caption;
    long style;
};

class TestPrompt : public IPromptHandler
{
public:
    int Show(const wxString& message, const wxString& caption, long style) override;

    /// Queues the answer to the next question (wxYES, wxNO, wxCANCEL).
    void Answer(int button);
    std::vector<RecordedPrompt> Shown() const;
    void Clear();
    /// Runs while each later box is open, before it is answered.
    void WhileOpen(std::function<void()> action);

private:
    mutable std::mutex m_lock;
    std::vector<RecordedPrompt> m_shown;
    std::deque<int> m_answers;
    std::function<void()> m_whileOpen;
};

/// Installs a TestPrompt for the lifetime of the object.
class ScopedTestPrompt
{
public:
    ScopedTestPrompt();
    ~ScopedTestPrompt();
    TestPrompt& operator*() { return *m_prompt; }
    TestPrompt* operator->() { return m_prompt.get(); }

private:
    std::shared_ptr<TestPrompt> m_prompt;
    std::shared_ptr<IPromptHandler> m_previous;
};
