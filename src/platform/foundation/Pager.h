#pragma once

// The page counter of a paged list. It follows the pages the list shows, not the requests that
// went out: a first load (a pull, a reload, another tab or kind) asks for firstPage(), a load-more
// for nextPage(), and neither moves the counter. Only a page whose rows the list now shows moves it
// (showed()), so a load-more that was cancelled, failed, refused or superseded asks for the same
// page the next time. hasNext() tells whether the server had pages after the last one shown.
//
// Lists that count rows instead of pages (a "start" index) use it with pages of their own size:
// the start of page n is (n - firstPage()) times the size.
class Pager {
public:
    explicit Pager(int firstPage = 1)
        : m_first(firstPage)
        , m_shown(firstPage - 1) {}

    int firstPage() const { return m_first; }
    // The last page whose rows the list shows; firstPage() - 1 while it shows none.
    int shownPage() const { return m_shown; }
    bool showsAny() const { return m_shown >= m_first; }
    // The page a load-more asks for.
    int nextPage() const { return m_shown + 1; }
    // Whether the server had pages after the last one shown; false before any.
    bool hasNext() const { return m_hasNext; }

    // The rows of `page` are shown now (the first page replaces the rows, a later one adds to
    // them); `hasNext`: the server has pages after it.
    void showed(int page, bool hasNext) {
        m_shown = page < m_first ? m_first : page;
        m_hasNext = hasNext;
    }
    // Whether the server has pages after the last one shown, told by a reply that brought no rows
    // to show (a page beyond the last); the page shown stays.
    void setHasNext(bool hasNext) { m_hasNext = hasNext; }
    // The list shows none of its pages now (another tab or kind, an empty state): the next
    // load-more asks for the first page, and nothing is known of further pages.
    void clear() {
        m_shown = m_first - 1;
        m_hasNext = false;
    }

private:
    int m_first;
    int m_shown;
    bool m_hasNext = false;
};
