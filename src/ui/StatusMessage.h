#pragma once

#include <QString>

// The app-wide short status message: the text as the busy indicator's status, with the picture
// "public_showInfo" and no title, in place of whatever it showed, gone after 1 s.
class StatusMessage final {
public:
    static void show(const QString& text);
};
