#pragma once
// FTP servers on a free loopback port for the tests, stopped with their object:
// a real one serving a folder, and one that misbehaves on purpose.
#include <wx/string.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

inline const char* const kFtpTestUser = "outsourcer";
inline const char* const kFtpTestPassword = "s3cret-Pa55word";

// Runs a Python server script that prints the port it listens on first;
// stopped with the object.
class FtpServerProcess
{
public:
    explicit FtpServerProcess(std::vector<std::string> args)
    {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);

        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        if (f && std::fscanf(f, "%d", &m_port) != 1)
            m_port = 0;
        if (f)
            std::fclose(f);
    }
    ~FtpServerProcess()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    FtpServerProcess(const FtpServerProcess&) = delete;
    FtpServerProcess& operator=(const FtpServerProcess&) = delete;
    wxString Port() const { return wxString::Format("%d", m_port); }
    bool Ok() const { return m_port > 0; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// A real FTP server on a free loopback port, serving `root`.
class LoopbackFtpServer : public FtpServerProcess
{
public:
    explicit LoopbackFtpServer(const wxString& root, const std::vector<std::string>& options = {},
                               const std::string& user = kFtpTestUser, const std::string& password = kFtpTestPassword)
        : FtpServerProcess(Args(root, options, user, password))
    {
    }

private:
    static std::vector<std::string> Args(const wxString& root, const std::vector<std::string>& options,
                                         const std::string& user, const std::string& password)
    {
        std::vector<std::string> args = {KV_PYTHON, KV_SOURCE_DIR "/tests/service/Common/Files/ftp_server.py",
                                         std::string(root.fn_str()), user, password};
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }
};

// An FTP server that misbehaves as its configuration file says
// (tests/service/Common/Files/hostile_ftp_server.py).
class HostileFtpServer : public FtpServerProcess
{
public:
    explicit HostileFtpServer(const std::string& configPath)
        : FtpServerProcess({KV_PYTHON, KV_SOURCE_DIR "/tests/service/Common/Files/hostile_ftp_server.py", configPath})
    {
    }
};
