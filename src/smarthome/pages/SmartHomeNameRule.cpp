/*
 * Limits names while they are typed and checks them again before a save. textFiledEditChanged()
 * corrects the field at once and records an accepted text as the last valid name, whose length
 * sets the cut after a later emoji; refusal() only reports a reason and changes nothing.
 */
#include "SmartHomeNameRule.h"

#include "SmartHomePageSupport.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/TextUnits.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/TextInputMode.h"
#include "ui/PVValidatieTool.h"
#include "ui/StatusMessage.h"

#include <QLineEdit>

namespace SmartHomeNameRule {

void textFiledEditChanged(QLineEdit* field, Notice notice) {
    const QString text = field->text();
    const auto show = [notice](const QString& message) {
        if (notice == Notice::DeleteImage)
            ProgressHUD::showImage(QStringLiteral("SH_deleteImg"), message, 0.5);
        else
            StatusMessage::show(message);
    };
    if (PVValidatieTool::stringContainsEmoji(text)) {
        show(kInvalidName);
        // With "abc" as the last valid name, "abc" followed by an emoji is cut to three units and
        // reads "abc" again.
        field->setText(TextUnits::leftWhole(text, int(SmartHomePageSupport::lastValidNameText().size())));
        return;
    }
    if (TextInputMode::primaryLanguage() == QLatin1String("zh-Hans") && TextInputMode::hasMarkedText(field))
        return;
    // The length is tested after the composition check because pinyin such as "zhongguo" takes
    // eight units while the finished word takes two.
    if (text.size() > kMaxLength) {
        show(kTooLong);
        field->setText(TextUnits::leftWhole(text, kMaxLength));
    } else {
        SmartHomePageSupport::lastValidNameText() = text;
    }
}

QString refusal(const QString& name, const QString& emptyText, const QString& invalidText) {
    if (name.isEmpty()) return emptyText;
    if (PVValidatieTool::stringContainsEmoji(name) || !PVSHCommonMSg::share()->isValidateNum(name))
        return invalidText;
    return {};
}

} // namespace SmartHomeNameRule
