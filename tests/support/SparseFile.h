#pragma once
// A file of a given size that holds no data (a hole the file system does not
// store), and while it lives a limit on the size of any file the process
// writes: a road that copied the file whole would fail at the limit, so a
// test of a bound never writes gigabytes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

class SparseFile
{
public:
    /// `path` (a local path) is made `size` bytes long, beginning with `head`.
    SparseFile(const std::string& path, uint64_t size, const std::string& head = std::string(),
               uint64_t writeLimit = uint64_t(16) << 20)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0) << path;
        if (fd >= 0)
        {
            EXPECT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
            EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
            ::close(fd);
        }
        // A write past the limit fails with EFBIG rather than ending the process.
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_previous), 0);
        rlimit limit = m_previous;
        limit.rlim_cur = writeLimit;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~SparseFile()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }
    SparseFile(const SparseFile&) = delete;
    SparseFile& operator=(const SparseFile&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousSignal)(int) = SIG_DFL;
};
