#pragma once
/// Diagnostic switches an administrator may place next to the program in
/// "Config.xml": where the trace log goes and how detailed it is, and whether
/// queries, search times and the Oracle join rewriting are switched on.
/// Read once, never written.
#include "Common/Base/CSingleton.h"
#include <wx/string.h>
#include <string>

class CConfig : public CSingleton
{
public:
    /// The configuration, reading "Config.xml" of the working folder on the
    /// first call.
    static CConfig* Instance();
    /// Releases the configuration; the next Instance() reads the file again.
    static void Reset();

    /// Reads the given file. A missing, empty or malformed file leaves every
    /// value at its default and writes one main-log entry.
    explicit CConfig(const wxString& file);
    virtual ~CConfig() = default;

    /// Full path of the trace log file (UTF-8); empty when none is asked for.
    std::string GetTraceLogPath() const { return m_traceLogPath; }

    std::string m_traceLevel;     ///< as written in the file ("Trace", "Error"...)
    bool m_oracleJoins = false;   ///< rewrite search joins for Oracle
    bool m_logQueries = false;    ///< write query texts to the main log
    bool m_logSearchTime = false; ///< log how long searches take

private:
    std::string m_traceLogPath;
};
