#pragma once

#include <QObject>
#include <functional>

// The page a request was asked from, carried to its reply. A request is asked from the page in
// front when it starts (a page a reply has just pushed asks for itself), except one that a reply
// sets off while that reply's page is covered by another: that further load is the covered page's.
// While a reply is handled inside a Delivery, the platform knows whether its page was covered when
// the reply came: such a reply shows no busy indicator and no message, and takes down no other
// page's indicator (see ProgressHUD). What else it does (filling the page's rows for its next
// appearance) goes on as the page decides.
namespace ReplyAsker {

// How the user interface tells the page in front, and whether a page is covered (in the key
// window's pages, yet not in front). Set once by the user interface layer; without them no request
// has a page.
void setPages(std::function<QObject*()> pageInFront, std::function<bool(const QObject*)> covered);

// Whether `page` is among the key window's pages yet covered by another (false for an object
// that is no page, or no page of the window's: an embedded panel, a page on no stack).
bool covered(const QObject* page);

// The page a request started now is asked from: none inside a NoPage, else the page of a reply
// handled while it was covered, else the page in front.
QObject* now();

// While it lives, a reply to a request asked from `asker` is handled. Nested deliveries are
// allowed; the innermost counts.
class Delivery final {
public:
    explicit Delivery(QObject* asker);
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
};

// While it lives, the requests started on the main thread are asked from no page: the app's own
// work that no page shows or waits for (the contacts refresh after a login and as the home tab
// loads), whichever page is in front as it runs.
class NoPage final {
public:
    NoPage();
    ~NoPage();
    NoPage(const NoPage&) = delete;
    NoPage& operator=(const NoPage&) = delete;
};

// Whether a reply is handled now (inside a Delivery).
bool handling();
// The page whose reply is handled now, or null (none handled, or asked from no page, or from a
// page since gone).
QObject* asker();
// Whether the reply handled now came while its page was covered by another.
bool askerCovered();

} // namespace ReplyAsker
