#pragma once

#include <QString>
#include <utility>

// What a request tied to the resident's choices asked for: the account, and the selected village
// or the current house, as they were when it went out. Its reply is the answer for those; once
// the resident has changed one of them (another village chosen, another house, another account
// or none), the reply is dropped: a page never shows, and the store never keeps, one village's or
// house's answer under another.
class AskedFor final {
public:
    // The logged-in account and the selected village now.
    static AskedFor village();
    // The logged-in account and the current house (its village and house id) now.
    static AskedFor house();
    // The account and village a request names itself.
    static AskedFor accountAndVillage(const QString& userId, const QString& villageId);

    // Whether what it asked for is still what the resident has chosen.
    bool current() const;

    // `reply` called with the reply's arguments while current(); a reply for an earlier choice is
    // dropped.
    template <class Reply> auto only(Reply reply) const {
        return [asked = *this, reply = std::move(reply)](auto&&... args) {
            if (asked.current()) reply(std::forward<decltype(args)>(args)...);
        };
    }

private:
    enum class Kind { Village, House };
    Kind m_kind = Kind::Village;
    QString m_account;
    QString m_village;
    QString m_house;
};
