/*
 * Turns the order codes of a server reply into the texts shown for them. Letter codes go through
 * one exact search of a pair table, numeric ones through a range check and an array index, or
 * through a switch. A raw reply field is first reduced to a number by statusValue, which answers a
 * value outside the service table when the field holds none, so such a field ends as an empty
 * text. The tables are constant and no call depends on an earlier one.
 */
#include "NSStringStatus.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"

#include <utility>

namespace {
// Taking the array by reference makes its length N part of the type, so the loop covers the whole
// table and a new pair needs no count changed.
template <std::size_t N>
QString lookUp(const std::pair<const char*, const char*> (&table)[N], const QString& code) {
    for (const auto& [key, text] : table)
        if (code == QLatin1String(key)) return QString::fromUtf8(text);
    return QStringLiteral("");
}

// Tested in this order; the first match wins.
const std::pair<const char*, const char*> kProductStatus[] = {
    {"W", "待付款"},   {"A", "已付款"},    {"P", "处理中"},  {"C", "交易成功"},
    {"F", "交易失败"}, {"S", "待评价"},    {"AR", "处理中"}, {"AW", "处理中"},
    {"AC", "处理中"},  {"CD", "交易成功"}, {"SD", "待评价"},
};
// The letters overlap with kProductStatus but mean other things: "A" is 待处理 here and 已付款 there, so
// the two tables cannot be merged.
const std::pair<const char*, const char*> kServiceLetterStatus[] = {
    {"A", "待处理"}, {"B", "待服务"}, {"C", "待完成"}, {"D", "结单"}, {"E", "关闭"},
};
const std::pair<const char*, const char*> kFeeTypes[] = {
    {"WATER_FEE", "缴水费"},    {"ELECTRICITY_FEE", "缴电费"}, {"GAS_FEE", "缴燃气费"},
    {"MOBILE_FEE", "手机充值"}, {"ESTATE_FEE", "物业费"},
};
const char* const kServiceTypes[] = {"家电维修", "管道疏通", "保洁清洗", "电脑维修", "电路维修", "家政服务",
                                     "报事报修", "室内施工", "保姆看护", "家装治理", "搬家搬运"};
// Standard service status -1 to 14, in order.
const char* const kServiceStatus[] = {"已取消", "待付款", "待服务", "待服务", "待服务", "待服务",
                                      "已退款", "待服务", "待服务", "待服务", "待服务", "已退款",
                                      "已服务", "已完成", "已完成", "待付款"};
} // namespace

QString NSStringStatus::convertStatuString(const QString& code) {
    return lookUp(kProductStatus, code);
}

bool NSStringStatus::isHistory(const QString& code) {
    return code != QLatin1String("W") && code != QLatin1String("A") && code != QLatin1String("P");
}

QString NSStringStatus::generateStringFromServiceStatus(const QString& code) {
    return lookUp(kServiceLetterStatus, code);
}

QString NSStringStatus::generateTitleFromServiceType(qint64 type) {
    // Types count from 1, the array from 0: type 1 reads entry 0 and type 11 entry 10. Without
    // this check, 0 or 12 would read outside the array.
    if (type < 1 || type > qint64(std::size(kServiceTypes))) return QStringLiteral("");
    return QString::fromUtf8(kServiceTypes[type - 1]);
}

QString NSStringStatus::generateStringFromPaytype(const QString& code) {
    return lookUp(kFeeTypes, code);
}

QString NSStringStatus::serviceStatusText(qint64 status) {
    // The shift by one makes room for -1: status -1 reads entry 0, 5 reads entry 6 (已退款) and 14
    // reads entry 15. kUnknownStatus is -2, just below the range, and so gives the empty text.
    if (status < -1 || status > 14) return QStringLiteral("");
    return QString::fromUtf8(kServiceStatus[status + 1]);
}

QString NSStringStatus::serviceStatusText(const QVariant& status) {
    return serviceStatusText(statusValue(status));
}

NSStringStatus::CustomStatus NSStringStatus::customStatus(qint64 status) {
    switch (status) {
    case 1:
        return {QStringLiteral("待处理"), true, false, QString(), QString()};
    case 2:
        return {QStringLiteral("待服务"), true, true, QStringLiteral("处理时间:"),
                QStringLiteral("updateTime")};
    case 3:
        return {QStringLiteral("已完成"), true, true, QStringLiteral("完成时间:"),
                QStringLiteral("handleEndTime")};
    case 4:
        return {QStringLiteral("关闭"), true, true, QStringLiteral("完成时间:"), QStringLiteral("closeTime")};
    default:
        return {QStringLiteral(""), false, false, QString(), QString()};
    }
}

qint64 NSStringStatus::statusValue(const QVariant& value) {
    if (Foundation::isNil(value)) return kUnknownStatus;
    if (Numbers::kindOf(value) != Numbers::Kind::None) return Numbers::saturatedInteger(value);
    // A text holds a status only when it reads as a number: a blank or other text is no status 0.
    bool isNumber = false;
    // A value that is neither a number nor a text skips this test, leaves isNumber false and stays
    // unknown.
    if (value.typeId() == QMetaType::QString) value.toString().trimmed().toDouble(&isNumber);
    return isNumber ? Numbers::saturatedInteger(value) : kUnknownStatus;
}
