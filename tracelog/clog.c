#include "clog.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

ClogInfo* g_traceLog = NULL;

static const char* const kLevelNames[] = {"MARK ", "FATAL", "ERROR", "WARN ", "DEBUG", "TRACE"};

ClogInfo* clog_open(const char* path, int32_t level, ClogCallback callback, int32_t callbackLevel)
{
    ClogInfo* info = (ClogInfo*)malloc(sizeof *info);
    if (NULL == info)
    {
        /* Kept even in release builds: nothing sensible can follow. */
        fputs("clog_open: assertion \"NULL!=info\" failed\n", stderr);
        abort();
    }
    info->file = clog_openfile(path);
    info->fileLevel = info->file ? level : 0;
    info->callback = callback;
    info->callbackLevel = callback ? callbackLevel : 0;
    return info;
}

int clog_open_own(int dir, const char* name)
{
    struct stat info;
    /* O_NONBLOCK: a pipe left at the name must not hold the start. */
    const int fd = openat(dir, name, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || info.st_nlink != 1)
    {
        close(fd);
        errno = EPERM;
        return -1;
    }
    /* A log of the user's left readable by others (an earlier version made
     * them so) holds what it held, and from now on is the user's alone. */
    if ((info.st_mode & 077) != 0 && fchmod(fd, info.st_mode & 0700) != 0)
    {
        const int code = errno;
        close(fd);
        errno = code;
        return -1;
    }
    return fd;
}

FILE* clog_openfile(const char* path)
{
    FILE* f;
    int fd;
    if (NULL == path)
        return NULL;
    /* The log usually stands at a fixed name in the temporary folder, which
     * may be one every local user writes to. */
    fd = clog_open_own(AT_FDCWD, path);
    if (fd < 0)
    {
        if (errno == EPERM)
            fprintf(stderr, "clog_openfile -> open: %s is not a file of this user's own\n", path);
        else
            fprintf(stderr, "clog_openfile -> open: %s\n", strerror(errno));
        return NULL;
    }
    /* Binary append: the line ends are written as they are, CR LF. */
    f = fdopen(fd, "ab");
    if (NULL == f)
    {
        fprintf(stderr, "clog_openfile -> fdopen: %s\n", strerror(errno));
        close(fd);
    }
    return f;
}

int32_t clog_level_from_text(const char* text)
{
    if (NULL == text)
        return CLOG_MARK;
    switch (text[0])
    {
    case 'D': case 'd': return CLOG_DEBUG;
    case 'E': case 'e': return CLOG_ERROR;
    case 'F': case 'f': return CLOG_FATAL;
    case 'T': case 't': return CLOG_TRACE;
    case 'W': case 'w': return CLOG_WARN;
    default: return CLOG_MARK;
    }
}

void clog_log(ClogInfo* info, int32_t level, const char* format, ...)
{
    char small[1024];
    char* text = small;
    va_list args;
    int needed;
    time_t now;
    struct tm local;

    if (NULL == info || NULL == format)
        return;
    if (level < CLOG_MARK || level > CLOG_TRACE)
        level = CLOG_MARK;
    if (level > info->fileLevel && level > info->callbackLevel)
        return;

    /* Long messages are written whole, never cut at the buffer's size. */
    va_start(args, format);
    needed = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0)
        small[0] = '\0';
    else if ((size_t)needed >= sizeof small)
    {
        char* big = (char*)malloc((size_t)needed + 1);
        if (big)
        {
            va_start(args, format);
            vsnprintf(big, (size_t)needed + 1, format, args);
            va_end(args);
            text = big;
        }
    }

    if (info->callback && level <= info->callbackLevel)
        info->callback(level, text);

    if (info->file && level <= info->fileLevel)
    {
        now = time(NULL);
        /* One stdio call per line, so lines from two threads never mix. */
        if (localtime_r(&now, &local))
            fprintf(info->file, "[%d.%.2d.%.2d %.2d:%.2d:%.2d] %s %s\r\n", local.tm_year + 1900,
                    local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                    kLevelNames[level], text);
        else
            fprintf(info->file, "%s\r\n", text);
        fflush(info->file);
    }

    if (text != small)
        free(text);
}
