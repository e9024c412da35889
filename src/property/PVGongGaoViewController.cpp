#include "PVGongGaoViewController.h"

PVGongGaoViewController::PVGongGaoViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVGongGaoViewController::setTypeNum(const QString& typeNum) {
    m_typeNum = typeNum;
    setTitle(titleForType(typeNum));
}

QString PVGongGaoViewController::titleForType(const QString& typeNum) {
    if (typeNum == QLatin1String("0")) return QStringLiteral("小区公告");
    if (typeNum == QLatin1String("1")) return QStringLiteral("系统消息");
    if (typeNum == QLatin1String("2")) return QStringLiteral("设备报警");
    return {};
}
