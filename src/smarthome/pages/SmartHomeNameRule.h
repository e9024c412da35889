#pragma once

#include <QString>

class QLineEdit;

// The name fields of the smart-home editors (rooms, devices, scenes, sensors): the rule run on
// each change of the text, and the checks before a name is sent to the gateway. Lengths count
// UTF-16 units, as the gateway's names do.
namespace SmartHomeNameRule {

inline const QString kInvalidName = QStringLiteral("房间名只能包含数字、中文或字母");
inline const QString kTooLong = QStringLiteral("您输入的房间名称过长");
constexpr int kMaxLength = 6;

// On each change of the field's text: a text with an emoji is refused ("房间名只能包含数字、中文
// 或字母") and cut back to the length of the app-wide last valid name; while a simplified-Chinese
// composition is under way nothing is checked; a text of 7 or more units is cut to 6 ("您输入的
// 房间名称过长"), and a text of 6 or fewer becomes the last valid name. The field must be watched
// by TextInputMode for its compositions to be seen.
//
// How a refusal is shown: as the app's status message, or (the scene editor) with the picture
// "SH_deleteImg" for 0.5 s.
enum class Notice { StatusMessage, DeleteImage };
void textFiledEditChanged(QLineEdit* field, Notice notice = Notice::StatusMessage);

// Why a name may not be saved: `emptyText` for an empty name, `invalidText` for one with an emoji
// or with characters other than letters, digits and CJK ideographs; "" when it may be saved.
QString refusal(const QString& name, const QString& emptyText, const QString& invalidText = kInvalidName);

} // namespace SmartHomeNameRule
