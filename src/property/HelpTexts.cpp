/*
 * Holds the fixed question lists and the answer texts of the help pages, and builds new values on
 * each call with no shared state. The questions and the answer titles are separate literals, so a
 * change of wording has to be made in both places.
 */
#include "HelpTexts.h"

namespace HelpTexts {

QStringList bindQuestions() {
    return {QStringLiteral("1.绑定后能使用什么功能？"), QStringLiteral("2.物业后台可以预留几个用户信息？"),
            QStringLiteral("3.主账户如何绑定？"), QStringLiteral("4.副账户如何绑定？"),
            QStringLiteral("5.绑定房间号时提示手机号码错误？")};
}

QStringList useQuestions() {
    return {QStringLiteral("1.如何使用对讲开门？"), QStringLiteral("2.如何修改业主手机号码？"),
            QStringLiteral("3.如何修改注册用户的手机号码？"), QStringLiteral("4.如何使用wifi开门？"),
            QStringLiteral("5.如何使用摇一摇开门？")};
}

// Titles here carry no number and end in a half-width question mark, while the list entries are
// numbered and end in a full-width one. Comparing the two strings therefore finds no match.
Answer a1() {
    return {
        QStringLiteral("绑定后能使用什么功能?"),
        QStringLiteral(
            "1）注册绑定后，访客呼叫房号时，会自动呼叫到用户绑定的手机号码上，用户手机通话后按拨号键盘#"
            "号键开门。\n\n"
            "2）手机WIFI摇一摇开门\n\n3）手机远程一键开门\n\n4）物业公告和个人信息的接受\n\n5）意见征集\n\n"
            "6）报事报修\n\n7）投诉建议")};
}

Answer a2() {
    return {QStringLiteral("物业后台可以预留几个用户信息?"),
            QStringLiteral("物业后台最多能预留3个用户信息。第一个为业主信息，默认为主账户，用于自己房间的账号"
                           "绑定和房间管理；"
                           "第二个业主信息和第三个业主信息，默认为副账户。")};
}

// The number in the function's name is not the number in the list: this answers question 5 of
// bindQuestions.
Answer a3() {
    return {QStringLiteral("绑定房间号时提示手机号码错误?"),
            QStringLiteral("若出现手机号码错误，请联系物业，当物业确认身份正确后会在后台做修改，之后您可以正"
                           "常绑定房间了。")};
}

Answer d1() {
    return {QStringLiteral("如何使用对讲开门?"),
            QStringLiteral("当外来访客呼叫业主房间号码时，业主手机接听后进行通话，确定人员身份后按手机界面上"
                           "的“#”建进行开门。")};
}

Answer d2() {
    return {QStringLiteral("如何修改业主手机号码?"),
            QStringLiteral("当业主信息变更时，用户需要联系物业在系统平台里修改。")};
}

// From here the numbers part from the list: d3 answers question 4 of useQuestions and d4 answers
// question 5.
Answer d3() {
    return {QStringLiteral("如何使用wifi开门?"),
            QStringLiteral("1)"
                           "连接需要打开门锁对应的门口机wifi，在手机设置里面，点击打开wifi，找小区对应的门口"
                           "机wifi，如：1栋1单元，"
                           "请点击1栋1单元，点击连接即完成。（注：此wifi无密码，需在门口机旁）第一次连接成功"
                           "后，之后再靠近该wifi的情况下，"
                           "wifi打开的时候会自动连接。\n\n "
                           "2)打开栎邻居APP，在栎邻居界面有快捷开门选项，点击连接wifi对应的门口机或围墙机，"
                           "会提示开锁信息已发送，随即门口机语音会提示“门锁已打开，欢迎回家”。")};
}

// Neighbouring literals join into one string, so the source line ends add no breaks. Only the
// written \n\n does.
Answer d4() {
    return {QStringLiteral("如何使用摇一摇开门?"),
            QStringLiteral(
                "1)连接需要打开门锁对应的门口机wifi，点开栎邻居，会弹出摇一摇开门界面，只需要手机轻轻一摇，"
                "门口机会语音提示“门锁已打开，欢迎回家”。\n\n "
                "2)第一次连接之后，靠近连接过的门口机或围墙机等设备，"
                "wifi打开的情况下手机会自动连上设备的wifi（前提是之前已经连接过门口机wifi），再解锁手机，"
                "就会弹出摇一摇开门界面（苹果手机需先点开栎邻居APP），只需要手机轻轻一摇，门口机语音会提示“门"
                "锁已打开，欢迎回家”。")};
}

} // namespace HelpTexts
