#ifndef KV_TRACELOG_CLOG_H
#define KV_TRACELOG_CLOG_H
/* A small levelled trace logger: each message has a level, and a record made
 * at creation says up to which level messages reach the file and up to which
 * level they reach an optional callback. Lines read
 * "[2026.01.05 09:03:07] TRACE text" and end in CR LF. */
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

enum
{
    CLOG_MARK = 0,
    CLOG_FATAL = 1,
    CLOG_ERROR = 2,
    CLOG_WARN = 3,
    CLOG_DEBUG = 4,
    CLOG_TRACE = 5
};

typedef void (*ClogCallback)(int32_t level, const char* text);

/* Made by clog_open and never freed; the levels never change afterwards. */
typedef struct ClogInfo
{
    FILE* file;            /* null when there is no file */
    int32_t fileLevel;     /* highest level written to the file; 0 without one */
    ClogCallback callback; /* may be null */
    int32_t callbackLevel; /* highest level passed to the callback; 0 without one */
} ClogInfo;

/* The program's trace log, made at start-up; null until then. */
extern ClogInfo* g_traceLog;

/* Creates a record; `path` may be null or unopenable (no file then). */
ClogInfo* clog_open(const char* path, int32_t level, ClogCallback callback, int32_t callbackLevel);
/* Opens `path` for appending, creating it; null (with a note on stderr when
 * opening fails) for a null path or an unopenable one, and for a link, or
 * anything but a file of this user's own with no other name, at `path`. */
FILE* clog_openfile(const char* path);
/* The one rule of every log the program writes, which may stand in a folder
 * other accounts write to: opens `name` in the open folder `dir` (AT_FDCWD:
 * `name` is a path) for appending, only when it is a file of this user's own
 * with no other name: made when missing, readable by the user alone; never
 * through a link; one of the user's that others could read is made private.
 * The descriptor, or -1 with errno set (EPERM: not the user's own file). */
int clog_open_own(int dir, const char* name);
/* Level named by the first letter of `text` (D, E, F, T, W in either case);
 * 0 for anything else, an empty or a null text. */
int32_t clog_level_from_text(const char* text);
/* Writes one printf-style message. Levels outside 0-5 count as MARK. */
void clog_log(ClogInfo* info, int32_t level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

#ifdef __cplusplus
}
#endif
#endif
