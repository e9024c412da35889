#pragma once

#include "AskedFor.h"
#include "platform/foundation/LatestRequest.h"

#include <optional>

// What a page read for the selected village: the village (and account) it read for, and a ticket
// for the replies of those reads. A page starts its reads with start() (and reads again at a change
// of village, ShownFor); a reply counts() only while its reads are the newest and still for the
// village selected now, so an answer for the old village is dropped.
class VillageReads final {
public:
    using Ticket = LatestRequest::Ticket;

    // Reads for the selected village begin now: earlier reads' replies no longer count.
    Ticket start() {
        m_for = AskedFor::village();
        return m_ticket = m_reads.next();
    }
    // Earlier reads' replies no longer count (another village was chosen since): none is newest.
    void drop() { m_reads.dropAll(); }
    // The ticket of the reads under way, for a further read of the same village.
    Ticket ticket() const { return m_ticket; }
    // Whether a reply of the reads `ticket` is still the answer for what the page shows.
    bool counts(Ticket ticket) const { return m_reads.isNewest(ticket) && m_for && m_for->current(); }
    // Whether `ticket` is of the newest reads, whichever village is selected now: for a page that
    // shows the answer for the village it asked about until it is shown again.
    bool newest(Ticket ticket) const { return m_reads.isNewest(ticket); }

private:
    std::optional<AskedFor> m_for;
    LatestRequest m_reads;
    Ticket m_ticket = 0;
};
