#pragma once
/// The local ad-production test service (testservice/kvservice.py) as a child
/// process for end-to-end tests: a fresh database in its own temporary folder,
/// a free loopback port.
///
/// Starting and seeding a service costs seconds, so a service whose test ended
/// is kept for the next one of the same program with the same dialect and seed:
/// Start() then puts its database back as seeded and clears its log, faults and
/// canned answers (POST /_test/reset). A test that calls Stop() ends the
/// process for good (to show a service that went away); the kept ones end with
/// the test program.
///
///     TestServiceProcess service("oracle");
///     ASSERT_TRUE(service.Start()) << service.Error();
///     ... WsExecuteSelect(service.Url().c_str(), sql, xml) ...
///     EXPECT_EQ("WS_ExecuteSelect", service.RequestLog().back().operation);
#include <string>
#include <vector>

#include <sys/types.h>

class TestServiceProcess
{
public:
    /// How the next calls of an operation fail (see InjectFault).
    /// NotUpdated (WS_DoDatabaseWrite only): the statement is not run and the
    /// answer says it updated nothing. Hold (a service on a port only): the
    /// call waits until ReleaseHeld, then runs; one still held after
    /// `delaySeconds` (0: ten minutes) or at the service's next reset never
    /// runs. A test that needs a call to run after something else forces it
    /// so, however slow the machine.
    enum class FaultMode { Http500, Http404, SoapFault, Delay, Truncate, IsError, NotUpdated, Hold };

    /// One call the service received, in arrival order.
    struct LoggedRequest
    {
        int sequence = 0;
        std::string operation;            ///< "WS_ExecuteSelect"; empty for a rejected request
        std::string user;                 ///< the header's m_strUser
        std::string text;                 ///< the SQL, the mail XML or the procedure name
        std::vector<std::string> values;  ///< procedure values, or "field=value" of a typed request
        std::string outcome;              ///< "ok", "fault: ...", "injected http500", "rejected: ..."
    };

    using Rows = std::vector<std::vector<std::string>>;

    /// `dialect` is "oracle" or "sqlserver"; `seedDemo` loads the demo department.
    explicit TestServiceProcess(std::string dialect = "oracle", bool seedDemo = true);
    ~TestServiceProcess();
    TestServiceProcess(const TestServiceProcess&) = delete;
    TestServiceProcess& operator=(const TestServiceProcess&) = delete;

    /// Before Start: the seed to load instead of the demo one ("large": the
    /// demo department and thousands of ads more).
    void SetSeed(const std::string& seed) { m_seed = seed; }
    /// Before Start: the service answers over pipes instead of a port, one
    /// request at a time, through Exchange (and the test hooks below). Url()
    /// then names no real endpoint: calls reach it only through a transport
    /// the test puts under them. Such a service is not kept for another test.
    void SetPiped() { m_piped = true; }
    /// A whole HTTP request (head and body) to the service; its whole reply,
    /// or an empty text when the service cannot be reached. For a test that
    /// decides itself when each call reaches the service.
    std::string Exchange(const std::string& request);

    /// Starts the service and waits (at most `timeoutMs`) for its URL. False
    /// with Error() set when python (KV_PYTHON) or the script is missing or it does not start.
    bool Start(int timeoutMs = 60000);
    /// SIGTERM, then SIGKILL when it has not ended after a few seconds; the
    /// process is not kept for another test.
    void Stop();
    bool IsRunning() const { return m_pid > 0; }

    const std::string& Url() const { return m_url; }
    const std::string& Error() const { return m_error; }
    /// The service's own diagnostics (its standard error) so far.
    std::string ServiceOutput() const;

    std::vector<LoggedRequest> RequestLog();
    bool ClearLog();
    /// `operation` is an operation name or "*" for all; `count` 0 keeps the
    /// fault until ClearFaults, N makes it wear off after N calls; with
    /// `onlySqlHolding` it meets only the calls whose SQL holds that text;
    /// the first `passFirst` calls it would meet are answered as they come.
    bool InjectFault(const std::string& operation, FaultMode mode, int count = 0, double delaySeconds = 0,
                     const std::string& onlySqlHolding = std::string(), int passFirst = 0);
    bool ClearFaults();
    /// Lets every call the Hold fault keeps run.
    bool ReleaseHeld();
    /// How many calls the Hold fault keeps now (-1: no answer).
    int HeldCalls();
    /// Answers `sql` (whitespace and case ignored) with these rows from now on.
    bool AddCannedAnswer(const std::string& sql, const std::vector<std::string>& columns, const Rows& rows);
    /// Runs SQLite SQL on the service's database directly (set-up and checks);
    /// a statement without a result set gives one row holding the change count.
    Rows RunSql(const std::string& sql);
    /// Runs several statements, separated by ";", the same way.
    bool RunScript(const std::string& sql);
    /// From now on every SOAP answer carries what `sql` reads right after
    /// the request ran (an empty text: no more); WatchedRows takes it out of
    /// a whole reply. Saves a test that checks after every statement a call
    /// of its own.
    bool Watch(const std::string& sql);
    static Rows WatchedRows(const std::string& reply);
    /// The database's clock runs `seconds` further ahead from now on (until
    /// the next Start): a statement that arrives after its caller's time-out.
    bool AdvanceClock(int seconds);
    /// The database's clock reads `wallTime` ("yyyy-mm-dd hh:mm:ss") now and
    /// runs on from it in time zone `zone` (empty: the service's), through
    /// its summer-time changes (until the next Start).
    bool SetClock(const std::string& wallTime, const std::string& zone = std::string());
    /// Recorded mails: id, operation, ad number, to, cc, bcc, body.
    Rows Mails();
    /// Back to the data it started with, without canned answers, faults or log.
    bool Reset();

private:
    bool Control(const std::string& method, const std::string& path, const std::string& form, std::string& body);
    std::string SocketExchange(const std::string& request);
    std::string PoolKey() const;
    bool Adopt();
    static Rows ParseLines(const std::string& text);

    std::string m_dialect;
    bool m_seedDemo;
    bool m_piped = false;
    int m_toService = -1;    ///< a piped service's standard input
    int m_fromService = -1;  ///< and its standard output
    std::string m_seed;
    std::string m_folder;
    std::string m_url;
    std::string m_error;
    int m_port = 0;
    pid_t m_pid = -1;
    long m_logStart = 0;  ///< where this test's part of a kept service's log begins
};
