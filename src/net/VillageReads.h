#pragma once

#include "AskedFor.h"
#include "platform/foundation/LatestRequest.h"

#include <optional>

// What a page read for the selected village: the village (and account) it read for, and a ticket
// for the replies of those reads. A page that reads its village's data once as it opens starts its
// reads with start(), asks changed() as it shows again (another village chosen, or another
// account, since) and then reads again; a reply counts() only while its reads are the newest and
// still for the village selected now, so an answer for the old village is dropped.
class VillageReads final {
public:
    using Ticket = LatestRequest::Ticket;

    // Reads for the selected village begin now: earlier reads' replies no longer count.
    Ticket start() {
        m_for = AskedFor::village();
        return m_ticket = m_reads.next();
    }
    // The ticket of the reads under way, for a further read of the same village.
    Ticket ticket() const { return m_ticket; }
    // Whether a reply of the reads `ticket` is still the answer for what the page shows.
    bool counts(Ticket ticket) const { return m_reads.isNewest(ticket) && m_for && m_for->current(); }
    // Whether `ticket` is of the newest reads, whichever village is selected now: for a page that
    // shows the answer for the village it asked about until it is shown again.
    bool newest(Ticket ticket) const { return m_reads.isNewest(ticket); }
    // Whether the selected village (or the account) changed since the page read.
    bool changed() const { return m_for && !m_for->current(); }

private:
    std::optional<AskedFor> m_for;
    LatestRequest m_reads;
    Ticket m_ticket = 0;
};
