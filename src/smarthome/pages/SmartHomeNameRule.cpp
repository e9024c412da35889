#include "SmartHomeNameRule.h"

#include "SmartHomePageSupport.h"
#include "platform/ui/TextInputMode.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "ui/PVValidatieTool.h"

#include <QLineEdit>

namespace SmartHomeNameRule {

QString leftUnits(const QString& text, int units) {
    int n = qBound(0, units, int(text.size()));
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate()) --n;
    return text.left(n);
}

void textFiledEditChanged(QLineEdit* field) {
    const QString text = field->text();
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (PVValidatieTool::stringContainsEmoji(text)) {
        codec->showStutaMsg(kInvalidName);
        field->setText(leftUnits(text, int(SmartHomePageSupport::lastValidNameText().size())));
        return;
    }
    if (TextInputMode::primaryLanguage() == QLatin1String("zh-Hans") && TextInputMode::hasMarkedText(field))
        return;
    if (text.size() > kMaxLength) {
        codec->showStutaMsg(kTooLong);
        field->setText(leftUnits(text, kMaxLength));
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
