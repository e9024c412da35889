#pragma once

#include <QByteArray>
#include <QString>

// A file part of a multipart/form-data body: the part's field name, the file name it announces
// and the content type of the data.
struct HttpFilePart {
    QByteArray data;
    QString name;
    QString fileName;
    QString mimeType;
};
