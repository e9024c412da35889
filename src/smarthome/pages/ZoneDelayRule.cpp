/*
 * Asks for a delay and judges its text, as two separate steps. The dialog hands over whatever was
 * typed without checking it, so the receiver of `confirmed` has to pass the text through refusal()
 * itself.
 */
#include "ZoneDelayRule.h"

#include "gateway/PVSHCommonMSg.h"
#include "platform/ui/controls/AlertController.h"

#include <QLineEdit>
#include <QPointer>
#include <algorithm>

namespace ZoneDelayRule {

QString refusal(const QString& text) {
    if (text.isEmpty()) return kEnterDelay;
    // Makes 1 the smallest delay: "0" and "05" both stop here, and so does "0a", before the digits
    // check.
    if (text.front() == QLatin1Char('0')) return kWrongNumber;
    // Digits of other scripts are refused too: the gateway counts seconds in ASCII digits.
    if (!PVSHCommonMSg::share()->isPureNumandCharacters(text) ||
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return kDigitsOnly;
    // The length test also covers numbers too long for toInt(), which yields 0 on overflow and
    // would pass as not above 60. "61" fails on value, "100" on length.
    if (text.size() > 2 || text.toInt() > kMaxDelay) return kWrongNumber;
    return {};
}

AlertController* showDialog(ViewController* page, std::function<void(const QString& text)> confirmed,
                            std::function<void()> cancelled) {
    auto* alert = AlertController::alertControllerWithTitle(QStringLiteral("消息"), kEnterDelay,
                                                            AlertController::Style::Alert);
    alert->addTextFieldWithConfigurationHandler([](QLineEdit* field) {
        field->setPlaceholderText(kDelayPlaceholder);
        field->setInputMethodHints(Qt::ImhDigitsOnly);
    });
    // The buttons may be pressed after the page or field is gone; a lost field gives an empty
    // text, which refusal() answers with kEnterDelay.
    QPointer<QLineEdit> field = alert->textFields().first();
    QPointer<ViewController> self(page);
    alert->addAction(AlertAction(QStringLiteral("取消"), AlertAction::Style::Cancel, [self, cancelled] {
        if (self && cancelled) cancelled();
    }));
    alert->addAction(
        AlertAction(QStringLiteral("确定"), AlertAction::Style::Default, [self, field, confirmed] {
            if (self) confirmed(field ? field->text() : QString());
        }));
    page->presentViewController(alert, true);
    return alert;
}

} // namespace ZoneDelayRule
