#pragma once

#include <QObject>
#include <QString>
#include <functional>

// What a page shows for the resident's choices: the rows and counts it read for the account, and
// for the selected village or the current house, belong to those. Once the resident has left that
// choice (another account logged in or none, another village chosen, another house current), the
// page no longer shows them under the new one: `leave` runs once, at the change, and empties them
// or puts up the page's wait until the answer for the new choice comes. The one place pages follow
// a change of choice with what they show; what they ask again is their own.
//
// A change is seen on "LoginOk", "LoginOut", "ChangeCommunity" and "currentHouseChanged", and
// whenever the page calls check() (as it shows again, say).
class ShownFor final : public QObject {
public:
    enum class Scope {
        Account, // the logged-in account's own data (a wallet, a profile)
        Village, // the account's data in the selected village (counters, banners, merchants)
        House,   // the account's data of the current house (its village and house)
    };

    // Follows the choice of `scope` from now on, for as long as `owner` lives.
    ShownFor(QObject* owner, Scope scope, std::function<void()> leave);

    // Runs `leave` when the choice changed since the last look.
    void check();
    // Whether the choice is still the one of the last look.
    bool current() const;

private:
    struct Choice {
        QString account;
        QString village;
        QString house;
        bool operator==(const Choice& other) const = default;
    };
    Choice now() const;

    Scope m_scope;
    std::function<void()> m_leave;
    Choice m_shown;
};
