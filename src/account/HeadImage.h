#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

class CircularProgressImageView;

// The head picture of an account, by the name (a server path) its record gives, as the family
// page, the profile and the drawer show it: the picture cached under the name at once; otherwise,
// for a name that is not null, a download from the base server's image path read in the background
// (UrlReader); when it is in, a picture is cached under the name and shown, and anything that is no
// picture shows "userCenter_defaultHead". With a null name nothing changes.
//
// The view remembers the name it was last asked to show: a download still running when the view
// goes ends, and one that lands after the view was given another name (a reused row) changes nothing.
class HeadImage final {
public:
    static inline const QString kDefaultHead = QStringLiteral("userCenter_defaultHead");

    static void show(const QVariant& name, CircularProgressImageView* view);
    // UserAPI::getHeadImageUrl() followed by the name, percent-escaped as UTF-8.
    static QUrl url(const QString& name);
};
