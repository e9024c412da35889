/*
 * Forms the shared object that joins the command sender with the listener, and answers questions
 * about the network, the user and the texts typed or shown. The wait indicator is tied to the
 * sender's next wait, so it has to be shown before the command is sent. The repeat period codecs
 * turn seven day flags into a digit code or a readable text and back, all with Sunday as day 0.
 */
#include "PVSHCommonMSg.h"

#include "SmartHomeNames.h"
#include "platform/foundation/Singleton.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "store/CurrentHouse.h"
#include "store/UserInfoHelper.h"

#include <QRegularExpression>
#include <memory>

namespace {
// The host the internet watcher asks about (no host is ever probed here; see Reachability).
const QString kProbeHost = QStringLiteral("www.baidu.com");

const int kDaysInWeek = 7;
const QString kNever = QStringLiteral("永不");
const QString kEveryDay = QStringLiteral("每天");
const QString kWeekdays = QStringLiteral("周一至周五");
// The counter that Monday to Friday raise and Sunday and Saturday lower ends at 5 exactly for the
// five weekdays without a weekend day.
const int kWeekdaysCount = 5;

// Whether day i (0 Sunday ... 6 Saturday) is chosen.
bool isChosen(const QStringList& dayFlags, int i) {
    // The size test comes first, so a list shorter than seven is allowed and its lacking days
    // count as not chosen.
    return i < dayFlags.size() && dayFlags.at(i) == QLatin1String("1");
}

// Monday to Friday give 5, with Saturday added 4, and the whole week 5 - 2 = 3, so a weekend day
// keeps the total away from 5.
int counterStep(int day) {
    return day == 0 || day == 6 ? -1 : 1;
}
} // namespace

// The listener is given m_sender, so the sender must exist first. Members are initialised in the
// order the class declares them, not in the order of this list, so m_sender must stay declared
// before m_listener.
PVSHCommonMSg::PVSHCommonMSg()
    : m_sender(new GatewaySender(this))
    , m_listener(new GatewayListener(m_sender, this)) {}

PVSHCommonMSg* PVSHCommonMSg::share() {
    return Singleton<PVSHCommonMSg>::instance();
}

void PVSHCommonMSg::showCommandWait(std::function<void()> cancelled) {
    ProgressHUD::show({}, SmartHomeNames::kWaitStatus, [cancelled = std::move(cancelled)] {
        // The wait is cancelled before the caller's function runs, so that function already finds
        // the request marked as ended.
        share()->setRequestTimeOut(true);
        if (cancelled) cancelled();
    });
    // showing() is asked right after show(), so the number belongs to the indicator just opened.
    share()->setIndicatorOfNextWait(ProgressHUD::showing());
}

QString PVSHCommonMSg::GetCurrntNet() {
    // The caller owns the Reachability object; the unique_ptr frees it on each return path.
    const std::unique_ptr<Reachability> host(Reachability::reachabilityWithHostName(kProbeHost));
    switch (host->currentReachabilityStatus()) {
    case Reachability::ReachableViaWiFi:
        return QStringLiteral("wifi");
    case Reachability::ReachableViaWWAN:
        return QStringLiteral("3G");
    case Reachability::NotReachable:
        break;
    }
    // Reached only when the internet check found no route; a joined Wi-Fi network can still carry
    // local traffic to the gateway.
    const std::unique_ptr<Reachability> local(Reachability::reachabilityForLocalWiFi());
    return local->currentReachabilityStatus() == Reachability::NotReachable ? QStringLiteral("notNetwork")
                                                                            : QStringLiteral("localWifi");
}

QString PVSHCommonMSg::getSHVidAndHid() {
    return CurrentHouse::storeKey();
}

QVariantMap PVSHCommonMSg::getUserInfoAndBindInfo() {
    return UserInfoHelper::share()->getUserInfoAndBindInfo();
}

QString PVSHCommonMSg::getUserName() {
    return UserInfoHelper::share()->getUserName();
}

QString PVSHCommonMSg::getID() {
    const QString id = UserInfoHelper::share()->getUserId();
    // An id stored as an empty text is turned into a null one, so callers may test with isNull.
    return id.isEmpty() ? QString() : id;
}

QString PVSHCommonMSg::getWifiSSID() {
    const QString ssid = Reachability::currentWiFiInfo().value(QStringLiteral("SSID")).toString();
    return ssid.isEmpty() ? QString() : ssid;
}

// --- repeat periods -------------------------------------------------------------------------------

QString PVSHCommonMSg::timeSceneArrToNum(const QStringList& dayFlags) {
    // Walking the days upwards gives the ascending digits: flags 0,1,0,1,0,1,0 become "135".
    QString code;
    for (int day = 0; day < kDaysInWeek; ++day)
        if (isChosen(dayFlags, day)) code += QString::number(day);
    return code.isEmpty() ? QStringLiteral("7") : code;
}

QStringList PVSHCommonMSg::timeProidNumToWeekToEditScene(const QString& code) {
    // One entry more than the days of the week, because the digit 7 for never needs index 7. Given
    // back to timeSceneArrToNum, that entry is not read, no day is found, and the code is "7"
    // again.
    QStringList flags(kDaysInWeek + 1, QStringLiteral("0"));
    for (const QChar c : code)
        if (c >= u'0' && c <= u'7') flags[c.unicode() - u'0'] = QStringLiteral("1");
    return flags;
}

QString PVSHCommonMSg::timeProidNumToWeek(const QString& code) {
    static const QString dayNames = QStringLiteral("日一二三四五六");
    // Must come before the loop, which skips the digit 7 and would leave only the prefix.
    if (code == QLatin1String("7")) return kNever;
    // Judged by length alone: a code with each day once has seven digits.
    if (code.size() == kDaysInWeek) return kEveryDay;
    QString text = QStringLiteral("周");
    int counter = 0;
    for (const QChar c : code) {
        if (c < u'0' || c > u'6') continue;
        const int day = c.unicode() - u'0';
        text += dayNames.at(day);
        counter += counterStep(day);
    }
    // "12345" counts up to 5 and gives the weekday text; "135" counts to 3 and gives the days one
    // by one.
    return counter == kWeekdaysCount ? kWeekdays : text;
}

QString PVSHCommonMSg::timePriodArrToWeek(const QStringList& dayFlags) {
    static const QStringList dayTexts = {QStringLiteral("周日、"), QStringLiteral("周一、"),
                                         QStringLiteral("周二、"), QStringLiteral("周三、"),
                                         QStringLiteral("周四、"), QStringLiteral("周五、"),
                                         QStringLiteral("周六、")};
    QString text;
    int counter = 0;
    for (int day = 0; day < kDaysInWeek; ++day) {
        if (!isChosen(dayFlags, day)) continue;
        text += dayTexts.at(day);
        counter += counterStep(day);
    }
    if (counter == kWeekdaysCount) return kWeekdays;
    // Each day text is three characters long, so only all seven days reach 21. The weekday test
    // above does not catch this case, as its counter ends at 3.
    if (text.size() == kDaysInWeek * 3) return kEveryDay;
    if (text.isEmpty()) return kNever;
    text.chop(1); // the last "、"
    return text;
}

// --- name checks ----------------------------------------------------------------------------------

bool PVSHCommonMSg::isPureNumandCharacters(const QString& text) {
    // By code point: a digit outside the basic plane is two UTF-16 units.
    const QList<uint> codePoints = text.toUcs4();
    return std::all_of(codePoints.cbegin(), codePoints.cend(),
                       [](uint c) { return QChar::isDigit(char32_t(c)); });
}

bool PVSHCommonMSg::isValidateNum(const QString& text) {
    // "\d" with Unicode properties is any decimal digit, as the phone's expressions read it; the
    // anchored pattern must cover the whole text (a final line end included).
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z\\x{4e00}-\\x{9fa5}\\d]*")),
        QRegularExpression::UseUnicodePropertiesOption);
    return name.match(text).hasMatch();
}
