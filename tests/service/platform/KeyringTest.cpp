// The desktop keyring through the real secret service: a private session bus
// with gnome-keyring on it, unlocked with a password of the test's own.
#include "platform/SecretStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const char* const kBusConfig =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
    "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
    "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>";

// Starts `argv` with extra environment; its standard input and output are pipes.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int& in, int& out)
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        // Only the child's ends stay open, so its input ends when the parent closes it.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], null})
            close(fd);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in = toChild[1];
    out = fromChild[0];
    return pid;
}

bool Installed(const char* program)
{
    const std::string check = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(check.c_str()) == 0;
}

class KeyringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Installed("dbus-daemon") || !Installed("gnome-keyring-daemon"))
            GTEST_SKIP() << "dbus-daemon and gnome-keyring are needed (scripts/install-deps.sh)";
        CSecretStore::Replace(nullptr); // the desktop keyring itself
        const wxString config = m_home.File("bus.conf");
        FILE* f = std::fopen(config.fn_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(kBusConfig, f);
        std::fclose(f);

        int in = -1, out = -1;
        m_bus = Spawn({"dbus-daemon", "--config-file=" + std::string(config.fn_str()), "--print-address=1",
                       "--nofork", "--nopidfile"},
                      {}, in, out);
        ASSERT_GT(m_bus, 0);
        close(in);
        std::string address;
        char c;
        while (read(out, &c, 1) == 1 && c != '\n')
            address += c;
        close(out);
        ASSERT_FALSE(address.empty());
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }

    void StartKeyring()
    {
        const std::string home(m_home.Path().fn_str());
        ASSERT_TRUE(wxFileName::Mkdir(m_home.File("run"), 0700));
        int in = -1, out = -1;
        m_keyring = Spawn({"gnome-keyring-daemon", "--unlock", "--components=secrets", "--foreground"},
                          {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data", "XDG_RUNTIME_DIR=" + home + "/run"},
                          in, out);
        ASSERT_GT(m_keyring, 0);
        // The password that unlocks (and on first use creates) the login keyring.
        ASSERT_EQ(write(in, "test-unlock", 11), 11);
        close(in);
        // It reports its environment on standard output: the pipe stays open.
        m_keyringOut = out;
    }

    void TearDown() override
    {
        for (pid_t pid : {m_keyring, m_bus})
        {
            if (pid > 0)
            {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        if (m_keyringOut >= 0)
            close(m_keyringOut);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        CSecretStore::Replace(nullptr);
    }

    TempDir m_home;
    pid_t m_bus = -1;
    pid_t m_keyring = -1;
    int m_keyringOut = -1;
};
}

TEST_F(KeyringTest, SecretsRoundTripThroughTheSecretService)
{
    std::shared_ptr<ISecretStore> store = CSecretStore::Instance();
    // A bus on which no keyring runs: nothing is kept, and nothing claims to be.
    EXPECT_FALSE(store->IsAvailable());
    EXPECT_FALSE(store->Store("KVPASSWORD", "pw"));

    StartKeyring();
    bool available = false;
    for (int i = 0; i < 100 && !(available = store->IsAvailable()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(available);

    wxString secret;
    EXPECT_FALSE(store->Load("KVPASSWORD", secret));
    ASSERT_TRUE(store->Store("KVPASSWORD", wxString::FromUTF8("Geheim é€")));
    ASSERT_TRUE(store->Store("DBPASSWORD", "db"));
    ASSERT_TRUE(store->Store("KVPASSWORD", wxString::FromUTF8("Geheimer é€"))); // replaces
    ASSERT_TRUE(store->Load("KVPASSWORD", secret));
    EXPECT_EQ(secret, wxString::FromUTF8("Geheimer é€"));
    ASSERT_TRUE(store->Load("DBPASSWORD", secret));
    EXPECT_EQ(secret, "db");

    EXPECT_TRUE(store->Erase("KVPASSWORD"));
    EXPECT_FALSE(store->Load("KVPASSWORD", secret));
    EXPECT_TRUE(store->Erase("KVPASSWORD")); // nothing left to erase is fine
    EXPECT_TRUE(store->Load("DBPASSWORD", secret));
}

TEST(KeyringWithoutBus, IsUnavailable)
{
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrovan-test-bus", 1);
    CSecretStore::Replace(nullptr);
    std::shared_ptr<ISecretStore> store = CSecretStore::Instance();
    wxString secret;
    EXPECT_FALSE(store->IsAvailable());
    EXPECT_FALSE(store->Store("KVPASSWORD", "pw"));
    EXPECT_FALSE(store->Load("KVPASSWORD", secret));
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
