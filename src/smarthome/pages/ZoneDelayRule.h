#pragma once

#include <QString>
#include <functional>

class AlertController;
class ViewController;

// The custom delay of a sensor zone or a scene, in whole seconds from 1 to 60: the dialog that asks
// for it and the rule its text must pass.
namespace ZoneDelayRule {

inline const QString kEnterDelay = QStringLiteral("请输入防区延时时间");
inline const QString kDelayPlaceholder = QStringLiteral("请输入小于等于60的数");
inline const QString kWrongNumber = QStringLiteral("请输入正确格式的数字");
inline const QString kDigitsOnly = QStringLiteral("您只能输入数字");
constexpr int kMaxDelay = 60;

// Why the text is no delay, in the order the checks run (empty, a leading "0", not only ASCII
// digits, above 60); "" for a delay of 1 to 60 without leading zeros.
QString refusal(const QString& text);

// Presents the dialog "消息" / "请输入防区延时时间" with one number field ("请输入小于等于60的数")
// and the buttons "取消" and "确定" over the page; "确定" hands the field's text to `confirmed`,
// "取消" calls `cancelled` (when given). Either runs only while the page lives.
AlertController* showDialog(ViewController* page, std::function<void(const QString& text)> confirmed,
                            std::function<void()> cancelled = {});

} // namespace ZoneDelayRule
