/*
 * Implements the mall pages' shared helpers: cleaning reply arrays, measuring text and pictures,
 * alerts, the badge, reachability, dialling and reading the service list. The static helpers keep
 * nothing in the object, while IsEnableIntent() keeps its reachability probe there.
 * getMutableArray() takes a reply from JSON text through validation to the stored list and then to
 * records, which are objects of this same class, and it reports a bad reply through
 * showAlertViewWith().
 */
#include "LSRequestObj.h"

#include "platform/app/Dialer.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Values.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "store/LSUserDefaults.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace {
const QString kAlertTitle = QStringLiteral("提示");
const QString kAlertButton = QStringLiteral("确定");
const QString kServerFault = QStringLiteral("服务器故障");

// Works on single UTF-16 units. An ideograph beyond U+FFFF arrives as two surrogates, both outside
// this range, so isChinese() refuses it and getLength() counts it as 1 + 1.
bool isIdeograph(QChar c) {
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

// Ideographs, the full-width forms block and the Chinese punctuation that input limits count
// twice.
bool isWide(QChar c) {
    static const QString punctuation = QStringLiteral("。；，：“”（）、？《》");
    return isIdeograph(c) || (c.unicode() >= 0xFE30 && c.unicode() <= 0xFFA0) || punctuation.contains(c);
}

// A QStringList counts too, since toList() turns it into a QVariantList.
bool isArray(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}
} // namespace

LSRequestObj::LSRequestObj(QObject* parent)
    : QObject(parent) {}

LSRequestObj::~LSRequestObj() = default;

LSRequestObj* LSRequestObj::defaultHelper() {
    return Singleton<LSRequestObj>::instance();
}

QVariant LSRequestObj::removeEmptys(const QVariant& array) {
    if (!isArray(array)) return {};
    QVariantList result;
    const QVariantList elements = array.toList();
    result.reserve(elements.size());
    for (const QVariant& element : elements) {
        if (element.typeId() != QMetaType::QVariantMap) {
            result.append(element);
            continue;
        }
        // The map is a copy that detaches on the first write, so the caller's reply keeps its
        // nulls.
        QVariantMap copy = element.toMap();
        for (auto it = copy.begin(); it != copy.end(); ++it)
            if (Foundation::isNull(it.value())) it.value() = QString::fromLatin1("");
        result.append(copy);
    }
    return result;
}

// For example "ab中。" gives 1 + 1 + 2 + 2 = 6.
int LSRequestObj::getLength(const QString& text) {
    int length = 0;
    for (QChar c : text)
        length += isWide(c) ? 2 : 1;
    return length;
}

bool LSRequestObj::isChinese(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), isIdeograph);
}

QSizeF LSRequestObj::exchangeSize(const QSizeF& size) {
    const Window* window = Window::keyWindow();
    // Without a key window the screen's width stands in, so the result has a usable width either
    // way.
    const qreal width = window ? window->width() : Screen::width();
    // A picture without width (an empty one) has no aspect ratio to keep.
    if (size.width() <= 0) return QSizeF(width, 0);
    // A 200 x 100 picture in a window 400 wide becomes 400 x 200.
    return QSizeF(width, size.height() * width / size.width());
}

void LSRequestObj::showAlertViewWith(const QString& text) {
    Window* window = Window::keyWindow();
    ViewController* top = window ? window->rootViewController() : nullptr;
    if (!top) {
        Log::write(QStringLiteral("alert not shown, no page on screen: %1").arg(text));
        return;
    }
    // Follows the chain of presented pages to its end, because a page that already presents
    // another one is covered by it and the alert belongs on top.
    while (ViewController* presented = top->presentedViewController())
        top = presented;
    AlertController* alert =
        AlertController::alertControllerWithTitle(kAlertTitle, text, AlertController::Style::Alert);
    alert->addAction(AlertAction(kAlertButton, AlertAction::Style::Cancel));
    top->presentViewController(alert, true);
}

void LSRequestObj::removeForBadge(qint64 n) {
    UIApplication* application = UIApplication::shared();
    // The subtraction saturates and the result is then clamped, so an extreme n can neither
    // overflow the 64-bit difference nor wrap when narrowed to int. A badge of 5 with n = 2
    // becomes 3, and a negative n raises it.
    application->setApplicationIconBadgeNumber(
        Numbers::clampToInt(Numbers::saturatedSubtract(application->applicationIconBadgeNumber(), n)));
}

bool LSRequestObj::IsEnableIntent() {
    // The probe is a child of this object and is reused by later calls. The QPointer turns null if
    // it is destroyed, and the next call then makes another.
    if (!m_internetReachability)
        m_internetReachability =
            Reachability::reachabilityWithHostName(QString::fromLatin1(kInternetProbeHost), this);
    const Reachability::NetworkStatus status = m_internetReachability->currentReachabilityStatus();
    return status == Reachability::ReachableViaWiFi || status == Reachability::ReachableViaWWAN;
}

QString LSRequestObj::getRemainingTime(qint64 seconds) const {
    // 3725 seconds split into 1, 2 and 5 and give "1时2分5秒", without zero padding. Division
    // truncates toward zero, so a negative input leaves no part of 1 or more and falls through to
    // the empty text.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    if (hours >= 1) return QStringLiteral("%1时%2分%3秒").arg(hours).arg(minutes).arg(rest);
    if (minutes >= 1) return QStringLiteral("0时%1分%2秒").arg(minutes).arg(rest);
    if (rest >= 1) return QStringLiteral("0时0分%1秒").arg(rest);
    return QString::fromLatin1("");
}

void LSRequestObj::endRef(ScrollView* list, int pageIndex) {
    Q_UNUSED(pageIndex);
    if (!list) return;
    // Either control may be absent from a list, so each is tested on its own.
    if (RefreshHeader* header = list->refreshHeader()) header->endRefreshing();
    if (RefreshFooter* footer = list->refreshFooter()) footer->endRefreshing();
}

void LSRequestObj::callPhone(ViewController* page) {
    callPhone(page, QString::fromLatin1(kServiceNumber));
}

void LSRequestObj::callPhone(ViewController* page, const QString& phoneNumber) {
    Q_UNUSED(page);
    // A blank number would otherwise reach the dialer as a "tel:" address with nothing to dial.
    if (phoneNumber.trimmed().isEmpty()) {
        Log::write(QStringLiteral("no number to call"));
        return;
    }
    Dialer::shared()->openURL(QStringLiteral("tel:%1").arg(phoneNumber));
}

std::optional<LSRequestObj::Records> LSRequestObj::getMutableArray(const QString& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    const QVariantMap reply = document.isObject() ? document.toVariant().toMap() : QVariantMap();
    const QVariant s = reply.value(QStringLiteral("s"));
    const QVariant doc = reply.value(QStringLiteral("doc"));
    // The types are checked as well as the values: {"s": 0} with a number is refused, only the
    // string "0" passes. Text that is not a JSON object left an empty map above and fails here
    // too.
    if (error.error != QJsonParseError::NoError || s.typeId() != QMetaType::QString ||
        s.toString() != QLatin1String("0") || doc.typeId() != QMetaType::QVariantList) {
        // Returns before saveArray(), so the list stored by an earlier good reply stays.
        showAlertViewWith(kServerFault);
        return std::nullopt;
    }

    const QVariantList elements = doc.toList();
    // The elements are stored as received, before any conversion. An empty "doc" array also
    // replaces the stored list, and the caller then gets an empty list, not nullopt.
    LSUserDefaults::defaultHelper()->saveArray(elements, QString::fromLatin1(kMoreGoBackKey));
    Records records;
    records.reserve(elements.size());
    for (const QVariant& element : elements) {
        // An element that is not a dictionary still gets its (empty) record, so that the records
        // and the stored list stay in step.
        const QVariantMap fields =
            element.typeId() == QMetaType::QVariantMap ? element.toMap() : QVariantMap();
        // Made without a parent, since the shared pointer owns the record and a QObject parent
        // would delete it a second time.
        auto record = std::make_shared<LSRequestObj>();
        record->setSerarea(Values::text(fields, "serarea"));
        record->setServerName(Values::text(fields, "serverName"));
        record->setServerType(Values::text(fields, "serverType"));
        records.append(record);
    }
    return records;
}
