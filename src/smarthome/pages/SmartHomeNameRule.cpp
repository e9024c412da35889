#include "SmartHomeNameRule.h"

#include "SmartHomePageSupport.h"
#include "platform/foundation/TextUnits.h"
#include "platform/ui/TextInputMode.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "ui/PVValidatieTool.h"

#include <QLineEdit>

namespace SmartHomeNameRule {

void textFiledEditChanged(QLineEdit* field) {
    const QString text = field->text();
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (PVValidatieTool::stringContainsEmoji(text)) {
        codec->showStutaMsg(kInvalidName);
        field->setText(TextUnits::leftWhole(text, int(SmartHomePageSupport::lastValidNameText().size())));
        return;
    }
    if (TextInputMode::primaryLanguage() == QLatin1String("zh-Hans") && TextInputMode::hasMarkedText(field))
        return;
    if (text.size() > kMaxLength) {
        codec->showStutaMsg(kTooLong);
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
