#pragma once

#include <QString>

// A row of the estate picker: the text it shows.
struct User {
    QString name;
};
