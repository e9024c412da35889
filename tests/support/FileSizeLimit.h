#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of the process may grow past `bytes`: a write that would is taken only
// up to the limit and the next one fails with "File too large", as writes come out on a full disk.
// That is the process's file size limit (RLIMIT_FSIZE), which needs no root, with SIGXFSZ ignored
// so that the write fails in place of ending the process. Both are put back when it goes: keep it
// around the writes that should meet the full disk only.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        if (getrlimit(RLIMIT_FSIZE, &m_previousLimit) != 0 ||
            sigaction(SIGXFSZ, &ignore, &m_previousAction) != 0)
            return;
        rlimit limit = m_previousLimit;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        if (!m_active) sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }
    ~FileSizeLimit() {
        if (!m_active) return;
        setrlimit(RLIMIT_FSIZE, &m_previousLimit);
        sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The limit is in place.
    bool active() const { return m_active; }

private:
    struct sigaction m_previousAction {};
    rlimit m_previousLimit{};
    bool m_active = false;
};
