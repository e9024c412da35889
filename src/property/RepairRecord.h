#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

// A repair request as the base server lists it ("user/ser/load") and the repair pages show it:
// its members, the tables of repair types and statuses, and the address of its photos.
namespace RepairRecord {

inline const QString Img = QStringLiteral("img"); // photo names joined by ","; "" for none
inline const QString Cnt = QStringLiteral("cnt");
inline const QString Type = QStringLiteral("type");
inline const QString Time = QStringLiteral("time");
inline const QString Des = QStringLiteral("des");
inline const QString Det = QStringLiteral("det");
inline const QString Status = QStringLiteral("status");

// Types 1 "公共设施", 2 "水电燃气", 3 "房屋维修"; any other has no text, colour or icon (empty).
QString typeText(int type);
QColor typeColor(int type);
QString listIcon(int type);
QString detailIcon(int type);
// Statuses 0 "申请中", 1 "拒绝", 2 "维修中", 3 "完成"; any other "".
QString statusText(int status);
// The status text's colour: grey for a finished request (3), else orange.
QColor statusColor(int status);
constexpr int kStatusDone = 3;

// "type" and "status" read as integers (a number or its text; 0 when missing or null).
int typeOf(const QVariantMap& record);
int statusOf(const QVariantMap& record);
// The village and the house joined by one blank ("des det").
QString houseText(const QVariantMap& record);
// Whether "img" is the empty text (a record without photos); a missing or null "img" is not.
bool hasNoPhotos(const QVariantMap& record);
// "img" split at ","; empty names stay, so positions count; nothing for a missing or null "img".
QStringList photoNames(const QVariantMap& record);
// The download address of a photo: the base server's image path, the name and "&type=1",
// percent-escaped as UTF-8.
QUrl photoUrl(const QString& name);

} // namespace RepairRecord
