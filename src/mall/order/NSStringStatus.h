#pragma once

#include <QString>
#include <QVariant>

// The one definition of the mall's order status tables, which the order rows and details show:
// the product order's letter code, the standard service order's integer status, the custom
// service order's integer status with its second time line, and the further tables of the same
// kind (service letter status, service type, fee type). Codes are compared exactly (whole text,
// case-sensitive); every table answers "" for a code it does not know, for an empty code and for
// a missing or null field. No state: safe on any thread.
class NSStringStatus final {
public:
    // The custom service order status: its text and the row's second time line.
    struct CustomStatus {
        QString text;       // "" for an unknown status
        bool known = false; // 1 to 4; the row sets its time lines only for these
        bool showsSecondTime = false;
        QString secondTimeCaption; // "处理时间:" or "完成时间:"
        QString secondTimeField;   // "updateTime", "handleEndTime" or "closeTime"
    };

    // "appStatus" of a product order: "W" "待付款", "A" "已付款", "P"/"AR"/"AW"/"AC" "处理中",
    // "C"/"CD" "交易成功", "F" "交易失败", "S"/"SD" "待评价".
    static QString convertStatuString(const QString& code);
    // false only for "W", "A" and "P".
    static bool isHistory(const QString& code);
    // "A" "待处理", "B" "待服务", "C" "待完成", "D" "结单", "E" "关闭".
    static QString generateStringFromServiceStatus(const QString& code);
    // 1 "家电维修" to 11 "搬家搬运".
    static QString generateTitleFromServiceType(qint64 type);
    // "WATER_FEE" "缴水费", "ELECTRICITY_FEE" "缴电费", "GAS_FEE" "缴燃气费", "MOBILE_FEE"
    // "手机充值", "ESTATE_FEE" "物业费".
    static QString generateStringFromPaytype(const QString& code);

    // The standard service order's status (-1 to 14).
    static QString serviceStatusText(qint64 status);
    // The same for a reply field (a number or a numeric text); "" when it is missing or null.
    static QString serviceStatusText(const QVariant& status);
    // The custom service order's status (1 to 4).
    static CustomStatus customStatus(qint64 status);

    // A value no status table knows.
    static constexpr qint64 kUnknownStatus = -2;
    // A reply's integer status field (a number or a numeric text such as "12"), or kUnknownStatus
    // when it is missing, null, blank or any other text or value that is no number.
    static qint64 statusValue(const QVariant& value);
};
