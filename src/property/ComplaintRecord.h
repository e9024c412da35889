#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// A complaint or suggestion as the base server lists it ("advice/load") and the complaint pages
// show it: the kinds table (text, colour, list and detail icons) and the reply state.
namespace ComplaintRecord {

inline const QString Type = QStringLiteral("type");
inline const QString Message = QStringLiteral("message");
inline const QString Des = QStringLiteral("des");
inline const QString Time = QStringLiteral("time");
inline const QString ReplyStatus = QStringLiteral("replyStatus");
inline const QString Reply = QStringLiteral("reply");
inline const QString ImgUrl = QStringLiteral("imgUrl");

// The kind codes the form sends as "type".
inline const QString kComplaintCode = QStringLiteral("0");
inline const QString kSuggestionCode = QStringLiteral("1");

struct Kind {
    QString text;
    QColor colour;
    QString listIcon;
    QString detailIcon;
};

// By "type" read as an integer: 0 (also missing or null) a complaint, any other a suggestion.
Kind kindOf(const QVariantMap& record);
// "replyStatus" read as an integer: not 0 means the office replied.
bool isReplied(const QVariantMap& record);
// "已回复" or "未回复".
QString replyStatusText(const QVariantMap& record);

} // namespace ComplaintRecord
