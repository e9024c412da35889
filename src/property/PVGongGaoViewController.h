#pragma once

#include "shell/PVBaseViewController.h"

#include <QString>

// The notice and message list page, made directly; typeNum chooses the list: "0" village notices
// ("小区公告"), "1" system messages ("系统消息"), "2" device alarms ("设备报警"). Set typeNum
// before the page is shown. For now the page shows its title only; the lists come with the
// message pages.
class PVGongGaoViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVGongGaoViewController(QObject* parent = nullptr);

    QString typeNum() const { return m_typeNum; }
    void setTypeNum(const QString& typeNum);

    // The title of a list: empty for a typeNum that names none.
    static QString titleForType(const QString& typeNum);

private:
    QString m_typeNum;
};
