#include "ReplyAsker.h"

#include <QList>
#include <QPointer>

namespace {
struct Handled {
    QPointer<QObject> asker;
    bool covered = false;
};
// Main thread only, as every completion.
QList<Handled>& handled() {
    static QList<Handled> stack;
    return stack;
}
int& noPageDepth() {
    static int depth = 0;
    return depth;
}
std::function<QObject*()>& pageInFront() {
    static std::function<QObject*()> find;
    return find;
}
std::function<bool(const QObject*)>& coveredPage() {
    static std::function<bool(const QObject*)> find;
    return find;
}
} // namespace

namespace ReplyAsker {

void setPages(std::function<QObject*()> inFront, std::function<bool(const QObject*)> covered) {
    pageInFront() = std::move(inFront);
    coveredPage() = std::move(covered);
}

bool covered(const QObject* page) {
    return page && coveredPage() && coveredPage()(page);
}

QObject* now() {
    if (noPageDepth() > 0) return nullptr;
    // A reply that came while its page was covered sets off further loads for that page; any
    // other request is the page's in front now (a page the reply being handled has just pushed
    // asks for itself).
    if (!handled().isEmpty() && handled().constLast().covered) return handled().constLast().asker;
    return pageInFront() ? pageInFront()() : nullptr;
}

NoPage::NoPage() {
    ++noPageDepth();
}

NoPage::~NoPage() {
    --noPageDepth();
}

Delivery::Delivery(QObject* asker) {
    handled().append({asker, covered(asker)});
}

Delivery::~Delivery() {
    handled().removeLast();
}

bool handling() {
    return !handled().isEmpty();
}

QObject* asker() {
    return handled().isEmpty() ? nullptr : handled().constLast().asker.data();
}

bool askerCovered() {
    return !handled().isEmpty() && handled().constLast().covered;
}

} // namespace ReplyAsker
