#include "tests/support/TestServiceProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

namespace
{
const char* ScriptPath()
{
    const char* fromEnvironment = std::getenv("KV_TESTSERVICE_SCRIPT");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : KV_TESTSERVICE_SCRIPT;
}

std::string FormEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Unescape(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i)
    {
        if (field[i] == '\\' && i + 1 < field.size())
        {
            const char next = field[++i];
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        else
            out += field[i];
    }
    return out;
}

void RemoveTree(const std::string& folder)
{
    if (folder.empty())
        return;
    for (const char* name : {"kv.sqlite", "kv.sqlite-journal", "service.log"})
        ::unlink((folder + "/" + name).c_str());
    ::rmdir(folder.c_str());
}

void StopProcess(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i)
    {
        if (::waitpid(pid, &status, WNOHANG) != 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

// True (and the process reaped) when it has ended.
bool HasEnded(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;
}

long FileSize(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

// Services whose tests have ended, by dialect and seed; stopped when the
// program ends.
struct KeptService
{
    pid_t pid;
    std::string url;
    std::string folder;
    int port;
};

class ServicePool
{
public:
    ~ServicePool()
    {
        for (auto& entry : m_kept)
        {
            StopProcess(entry.second.pid);
            RemoveTree(entry.second.folder);
        }
    }
    void Keep(const std::string& key, KeptService service)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_kept.emplace(key, std::move(service));
    }
    bool Take(const std::string& key, KeptService& service)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_kept.find(key);
        if (found == m_kept.end())
            return false;
        service = std::move(found->second);
        m_kept.erase(found);
        return true;
    }

private:
    std::mutex m_lock;
    std::multimap<std::string, KeptService> m_kept;
};

ServicePool& Pool()
{
    static ServicePool pool;
    return pool;
}
}  // namespace

TestServiceProcess::TestServiceProcess(std::string dialect, bool seedDemo)
    : m_dialect(std::move(dialect)), m_seedDemo(seedDemo)
{
}

TestServiceProcess::~TestServiceProcess()
{
    if (m_pid > 0 && m_port > 0)
    {
        if (!HasEnded(m_pid))
        {
            Pool().Keep(PoolKey(), KeptService{m_pid, m_url, m_folder, m_port});
            return;
        }
        m_pid = -1;
    }
    Stop();
    RemoveTree(m_folder);
}

std::string TestServiceProcess::PoolKey() const
{
    return std::string(ScriptPath()) + "|" + m_dialect + "|" + (m_seed.empty() ? (m_seedDemo ? "demo" : "") : m_seed);
}

bool TestServiceProcess::Adopt()
{
    KeptService kept;
    while (Pool().Take(PoolKey(), kept))
    {
        m_pid = kept.pid;
        m_url = kept.url;
        m_folder = kept.folder;
        m_port = kept.port;
        m_logStart = FileSize(m_folder + "/service.log");
        std::string body;
        if (HasEnded(m_pid))
            m_pid = -1;
        else if (Control("POST", "reset", "", body))
        {
            m_error.clear();
            return true;
        }
        Stop();
        RemoveTree(m_folder);
        m_folder.clear();
        m_url.clear();
        m_port = 0;
        m_logStart = 0;
    }
    return false;
}

bool TestServiceProcess::Reset()
{
    std::string body;
    return Control("POST", "reset", "", body);
}

bool TestServiceProcess::Start(int timeoutMs)
{
    if (IsRunning())
        return true;
    if (!m_piped && Adopt())
        return true;
    const std::string script = ScriptPath();
    if (::access(script.c_str(), R_OK) != 0)
    {
        m_error = "test service script not found: " + script;
        return false;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvservice-XXXXXX";
    if (!::mkdtemp(&pattern[0]))
    {
        m_error = std::string("cannot make a temporary folder: ") + std::strerror(errno);
        return false;
    }
    m_folder = pattern;

    int out[2];
    int in[2] = {-1, -1};
    if (::pipe(out) != 0 || (m_piped && ::pipe(in) != 0))
    {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const std::string db = m_folder + "/kv.sqlite";
    const std::string log = m_folder + "/service.log";
    std::vector<std::string> args = {KV_PYTHON, script, "--db", db, "--dialect", m_dialect};
    if (m_piped)
        args.push_back("--pipe");
    else
        args.insert(args.end(), {"--port", "0"});
    if (m_seedDemo || !m_seed.empty())
    {
        args.push_back("--seed");
        args.push_back(m_seed.empty() ? "demo" : m_seed);
    }
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    if (m_piped)
    {
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[0]);
        posix_spawn_file_actions_addclose(&actions, in[1]);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // KV_SERVICE_TZ: the service's time zone, when the run puts the
    // workstation in another one.
    std::vector<std::string> environment;
    const char* serviceZone = std::getenv("KV_SERVICE_TZ");
    for (char** e = environ; *e; ++e)
        if (!serviceZone || std::strncmp(*e, "TZ=", 3) != 0)
            environment.push_back(*e);
    if (serviceZone)
        environment.push_back(std::string("TZ=") + serviceZone);
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid, KV_PYTHON, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (m_piped)
    {
        ::close(in[0]);
        m_toService = in[1];
    }
    if (spawned != 0)
    {
        ::close(out[0]);
        m_error = std::string("cannot run " KV_PYTHON ": ") + std::strerror(spawned);
        return false;
    }
    m_pid = pid;

    // The URL is the first line; wait for it, but not for ever.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.find('\n') == std::string::npos)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd fd{out[0], POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    if (m_piped && line == "pipe\n")
    {
        m_fromService = out[0];
        m_url = "http://127.0.0.1/WebService%202.0/KVWebservice.asmx";
        return true;
    }
    ::close(out[0]);
    const size_t end = line.find('\n');
    const size_t portAt = line.rfind(':', line.find('/', 7));
    if (end == std::string::npos || line.compare(0, 7, "http://") != 0 || portAt == std::string::npos)
    {
        Stop();
        m_error = "the test service did not start: " + ServiceOutput();
        return false;
    }
    m_url = line.substr(0, end);
    m_port = std::atoi(m_url.c_str() + portAt + 1);
    return true;
}

void TestServiceProcess::Stop()
{
    for (int* fd : {&m_toService, &m_fromService})
    {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    if (m_pid <= 0)
        return;
    StopProcess(m_pid);
    m_pid = -1;
}

std::string TestServiceProcess::ServiceOutput() const
{
    std::ifstream file(m_folder + "/service.log");
    file.seekg(m_logStart);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string TestServiceProcess::Exchange(const std::string& request)
{
    if (!m_piped)
        return SocketExchange(request);
    if (m_toService < 0 || m_fromService < 0)
        return std::string();
    const std::string framed = std::to_string(request.size()) + "\n" + request;
    for (size_t sent = 0; sent < framed.size();)
    {
        const ssize_t n = ::write(m_toService, framed.data() + sent, framed.size() - sent);
        if (n <= 0)
            return std::string();
        sent += static_cast<size_t>(n);
    }
    // The reply's length on a line of its own, then the reply; one request
    // is out at a time, so nothing of the next one is read with it.
    std::string data;
    size_t lineEnd = std::string::npos;
    size_t want = std::string::npos;
    char buffer[8192];
    while (want == std::string::npos || data.size() < want)
    {
        const ssize_t n = ::read(m_fromService, buffer, sizeof buffer);
        if (n <= 0)
            return std::string();
        data.append(buffer, static_cast<size_t>(n));
        if (lineEnd == std::string::npos && (lineEnd = data.find('\n')) != std::string::npos)
            want = lineEnd + 1 + static_cast<size_t>(std::atol(data.c_str()));
    }
    return data.substr(lineEnd + 1);
}

bool TestServiceProcess::Control(const std::string& method, const std::string& path, const std::string& form,
                                 std::string& body)
{
    body.clear();
    const std::string answer =
        Exchange(method + " /_test/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                 std::to_string(form.size()) + "\r\n\r\n" + form);
    const size_t headEnd = answer.find("\r\n\r\n");
    if (headEnd == std::string::npos)
    {
        m_error = "no answer from the test service";
        return false;
    }
    body = answer.substr(headEnd + 4);
    if (answer.compare(0, 12, "HTTP/1.1 200") != 0 && answer.compare(0, 12, "HTTP/1.0 200") != 0)
    {
        m_error = "test hook " + path + ": " + body;
        return false;
    }
    return true;
}

std::string TestServiceProcess::SocketExchange(const std::string& request)
{
    if (m_port <= 0)
    {
        m_error = "the test service is not running";
        return std::string();
    }
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0)
        return std::string();
    timeval timeout{30, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        m_error = std::string("cannot reach the test service: ") + std::strerror(errno);
        ::close(sock);
        return std::string();
    }
    for (size_t sent = 0; sent < request.size();)
    {
        const ssize_t n = ::send(sock, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
        {
            ::close(sock);
            return std::string();
        }
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    char buffer[65536];
    ssize_t n;
    while ((n = ::recv(sock, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(sock);
    return answer;
}

TestServiceProcess::Rows TestServiceProcess::ParseLines(const std::string& text)
{
    Rows rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::vector<std::string> fields;
        size_t start = 0;
        for (;;)
        {
            const size_t tab = line.find('\t', start);
            fields.push_back(Unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        rows.push_back(fields);
    }
    return rows;
}

std::vector<TestServiceProcess::LoggedRequest> TestServiceProcess::RequestLog()
{
    std::string body;
    std::vector<LoggedRequest> log;
    if (!Control("GET", "log", "", body))
        return log;
    for (const auto& fields : ParseLines(body))
    {
        if (fields.size() < 5)
            continue;
        LoggedRequest entry;
        entry.sequence = std::atoi(fields[0].c_str());
        entry.operation = fields[1];
        entry.user = fields[2];
        entry.text = fields[3];
        entry.values.assign(fields.begin() + 4, fields.end() - 1);
        entry.outcome = fields.back();
        log.push_back(entry);
    }
    return log;
}

bool TestServiceProcess::ClearLog()
{
    std::string body;
    return Control("POST", "log/clear", "", body);
}

bool TestServiceProcess::InjectFault(const std::string& operation, FaultMode mode, int count, double delaySeconds,
                                     const std::string& onlySqlHolding, int passFirst)
{
    static const char* const names[] = {"http500",  "http404", "soapfault",  "delay",
                                        "truncate", "iserror", "notupdated", "hold"};
    // The service reads a full stop, whatever language the test runs in.
    char seconds[32];
    const auto written = std::to_chars(seconds, seconds + sizeof seconds - 1, delaySeconds, std::chars_format::fixed, 3);
    *written.ptr = '\0';
    std::string body;
    return Control("POST", "fault",
                   "op=" + FormEncode(operation) + "&mode=" + names[static_cast<int>(mode)] +
                       "&count=" + std::to_string(count) + "&seconds=" + seconds +
                       (onlySqlHolding.empty() ? std::string() : "&sql=" + FormEncode(onlySqlHolding)) +
                       (passFirst > 0 ? "&after=" + std::to_string(passFirst) : std::string()),
                   body);
}

bool TestServiceProcess::ClearFaults()
{
    std::string body;
    return Control("POST", "fault/clear", "", body);
}

bool TestServiceProcess::ReleaseHeld()
{
    std::string body;
    return Control("POST", "release", "", body);
}

int TestServiceProcess::HeldCalls()
{
    std::string body;
    return Control("GET", "held", "", body) ? std::atoi(body.c_str()) : -1;
}

bool TestServiceProcess::AddCannedAnswer(const std::string& sql, const std::vector<std::string>& columns,
                                         const Rows& rows)
{
    std::string names;
    for (const auto& column : columns)
        names += (names.empty() ? "" : ",") + column;
    std::string form = "sql=" + FormEncode(sql) + "&columns=" + FormEncode(names);
    for (const auto& row : rows)
    {
        std::string joined;
        for (size_t i = 0; i < row.size(); ++i)
            joined += (i ? "\t" : "") + row[i];
        form += "&row=" + FormEncode(joined);
    }
    std::string body;
    return Control("POST", "canned", form, body);
}

TestServiceProcess::Rows TestServiceProcess::RunSql(const std::string& sql)
{
    std::string body;
    if (!Control("POST", "sql", "sql=" + FormEncode(sql), body))
        return {};
    return ParseLines(body);
}

bool TestServiceProcess::RunScript(const std::string& sql)
{
    std::string body;
    return Control("POST", "script", "sql=" + FormEncode(sql), body);
}

bool TestServiceProcess::Watch(const std::string& sql)
{
    std::string body;
    return Control("POST", "watch", "sql=" + FormEncode(sql), body);
}

bool TestServiceProcess::AdvanceClock(int seconds)
{
    std::string body;
    return Control("POST", "clock", "advance=" + std::to_string(seconds), body);
}

bool TestServiceProcess::SetClock(const std::string& wallTime, const std::string& zone)
{
    std::string body;
    return Control("POST", "clock", "at=" + FormEncode(wallTime) + (zone.empty() ? "" : "&zone=" + FormEncode(zone)),
                   body);
}

TestServiceProcess::Rows TestServiceProcess::WatchedRows(const std::string& reply)
{
    const std::string header = "\r\nX-Watch: ";
    const size_t at = reply.find(header);
    if (at == std::string::npos || at > reply.find("\r\n\r\n"))
        return {};
    const size_t start = at + header.size();
    const std::string encoded = reply.substr(start, reply.find("\r\n", start) - start);
    std::string text;
    for (size_t i = 0; i < encoded.size(); ++i)
    {
        if (encoded[i] == '%' && i + 2 < encoded.size())
        {
            text += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            text += encoded[i];
    }
    return ParseLines(text);
}

TestServiceProcess::Rows TestServiceProcess::Mails()
{
    std::string body;
    if (!Control("GET", "mails", "", body))
        return {};
    return ParseLines(body);
}
