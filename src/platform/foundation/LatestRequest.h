#pragma once

#include <QtGlobal>

// The newest of a page's requests of one kind (a list's pages, a village's rows). Each request
// takes a ticket as it goes out; its reply counts only while that ticket is still the newest, so
// the reply of a request that a later one superseded (a refresh after a load-more, another
// village) is dropped instead of mixing old rows into the new ones. It is the one way a newer
// request voids an older one's answer: a page keeps no counter of its own for that.
class LatestRequest {
public:
    using Ticket = quint64;

    // The ticket of a request going out now; it supersedes every earlier one.
    Ticket next() { return ++m_newest; }
    bool isNewest(Ticket ticket) const { return ticket == m_newest; }
    // Supersedes every request still out without sending a new one.
    void dropAll() { ++m_newest; }

private:
    Ticket m_newest = 0;
};
