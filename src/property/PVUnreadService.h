#pragma once

#include <QString>

// The unread counters of the message lists: when a list page's request ends with a reply that
// counts (each list says which), the page hands its kind here, and
//  1. the page's counter becomes "0" and "UnReadMsgNum" is recomputed (UserAPI::setNoSeeNum);
//  2. the entries of the page's message kind leave the message list file (the others stay, in
//     order; when there is no file, the kinds that say so write an empty one, the others nothing);
//  3. "SCROLLDISPLAY" is posted, for the kinds whose pages post it, so the home page's notice
//     line follows.
class PVUnreadService final {
public:
    struct Kind {
        QString counterKey;  // the user-defaults counter
        QString messageType; // "type" of its entries in the message list file
        bool postsScrollDisplay;
        bool writesMissingFile = false;
    };

    static const Kind Repairs;        // "UnReadBaoXiuMsgNum", "2"
    static const Kind Complaints;     // "UnReadTouSuMsgNum", "3", posts nothing
    static const Kind Polls;          // "UnReadYiJianMsgNum", "1"
    static const Kind Feedback;       // "UnReadTaVimoMsgNum", "4", posts nothing
    static const Kind Notices;        // "UnReadGongGaoMsgNum", "0", writes a missing file
    static const Kind SystemMessages; // "UnReadSystemMsgNum", "8", writes a missing file
    static const Kind DeviceAlarms;   // "UnReadDeviceMsgNum", "9", writes a missing file
    static const Kind MallMessages;   // "UnReadMallMsgNum", "10"

    static void listLoaded(const Kind& kind);
};
