#pragma once

#include "RequestTable.h"

#include <QString>

// What a request tied to the resident's choices asked for: the account, and the selected village
// or the current house (or the selected village alone), as they were when it went out. Its reply is the
// answer for those; once the resident has changed one of them (another village chosen, another house, another
// account or none), the reply is dropped: a page never shows, and the store never keeps, one village's or
// house's answer under another. The request layer (RequestRule) records one for every request by
// its row's AnswerFor; a page writes nothing of its own for it.
class AskedFor final {
public:
    // What a request answering for `answerFor` asks for now (None: nothing, always current).
    static AskedFor now(RequestTable::AnswerFor answerFor);
    // The logged-in account and the selected village now.
    static AskedFor village();
    // The logged-in account and the current house (its village and house id) now.
    static AskedFor house();
    // The account and village a request names itself.
    static AskedFor accountAndVillage(const QString& userId, const QString& villageId);

    // Whether what it asked for is still what the resident has chosen.
    bool current() const;

private:
    using For = RequestTable::AnswerFor;
    For m_for = For::Village;
    QString m_account;
    QString m_village;
    QString m_house;
};
