/*
 * Holds the operations of UserAPI to the requests they must send to a simulated base server. One
 * table gives each operation's call with its method, path and fields, a second its recorded bytes.
 * Three tests run over the whole first table, checking the reply and fields, the cancelling
 * through the returned handle, and the bytes. The others take single cases such as missing
 * arguments, escaped names, cookies and uploads. init() stores a user and a device id, because
 * several operations fill these in themselves.
 */
#include "NetTestSupport.h"
#include "net/RequestManager.h"
#include "net/UserAPI.h"
#include "platform/net/HttpCookieStorage.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QNetworkCookie>
#include <QTest>
#include <vector>

namespace {

// Calls the operation; hands back what it hands back, its running request.
using Call = std::function<QPointer<RequestManager>(UserAPI::Block)>;

// One operation: how to call it, and what the base server must receive.
struct ApiOperation {
    // Names the test row and is the key into recordedWire(), so both tables have to spell it
    // alike.
    const char* name;
    // Takes only the callback; the arguments are fixed inside, which lets operations with
    // different parameters share one table.
    Call call;
    // Also decides where the fields are looked for: in the query for "GET", otherwise in the form.
    QString method;
    // Without the server's prefix: "user/login" is expected to arrive as "/ci/user/login".
    QString path;
    // The complete set. The maps are compared whole, so a field that an operation adds or drops
    // fails its row.
    QVariantMap fields;
};

// Expected where an operation takes the user from the store. The calls pass "uid" instead, so the
// source of an id can be seen: getUserBindingMessageWithUserId() is given "someone-else" and must
// still send this one.
const QString kUserId = QStringLiteral("u-42");
// Expected where an operation adds the stored device id by itself; those that are given one pass
// "own-imei", so the two cannot be mixed up.
const QString kDeviceId = QStringLiteral("dev-1");

// Every operation that goes through the generic request. Arguments are named after their role
// so that a field carrying the wrong argument shows.
const std::vector<ApiOperation>& operations() {
    using M = QVariantMap;
    // Built on the first call and kept, so references to its entries stay valid. The tests address
    // entries by position, and each needs a counterpart in recordedWire(). Some arguments check a
    // conversion: "%31" given to subAccountBindingGetCodeWithId() must go out as "1".
    static const std::vector<ApiOperation> list = {
        // account
        {"registerUserWith",
         [](auto b) {
             // The session comes before the sex here. If the two were swapped, "session" would
             // arrive in the field "sex".
             return UserAPI::registerUserWith("name", "pwd", "phone", "code", "session", "1", "own-imei", b);
         },
         "POST", "user/register",
         M{{"username", "name"},
           {"phone", "phone"},
           {"password", "pwd"},
           {"code", "code"},
           {"imei", "own-imei"},
           {"sex", "1"},
           {"session_id", "session"}}},
        {"registerUserWithPwd",
         [](auto b) {
             // Goes to the same path as registerUserWith() but must send no "username" field at
             // all, not even an empty one.
             return UserAPI::registerUserWithPwd("pwd", "phone", "code", "session", "0", "own-imei", b);
         },
         "POST", "user/register",
         M{{"phone", "phone"},
           {"password", "pwd"},
           {"code", "code"},
           {"imei", "own-imei"},
           {"sex", "0"},
           {"session_id", "session"}}},
        {"loginNewWithPhone",
         [](auto b) { return UserAPI::loginNewWithPhone("phone", "pwd", "own-imei", b); }, "POST",
         "user/login", M{{"account", "phone"}, {"password", "pwd"}, {"imei", "own-imei"}}},
        {"loginNewWithUserName",
         [](auto b) { return UserAPI::loginNewWithUserName("name", "pwd", "own-imei", b); }, "POST",
         "user/login", M{{"account", "name"}, {"password", "pwd"}, {"imei", "own-imei"}}},
        {"sendMsgCodeWith", [](auto b) { return UserAPI::sendMsgCodeWith("phone", "uid", b); }, "GET",
         "user/verify", M{{"phone", "phone"}, {"uid", "uid"}, {"imei", kDeviceId}}},
        {"sendChangePhoneMsgCodeWith",
         [](auto b) { return UserAPI::sendChangePhoneMsgCodeWith("phone", "uid", b); }, "POST",
         "user/update/phone/code", M{{"phone", "phone"}, {"uid", "uid"}}},
        {"changPhoneNumWith",
         [](auto b) { return UserAPI::changPhoneNumWith("old", "new", "code", "session", "pwd", b); }, "POST",
         "user/phone/update",
         M{{"oldPhone", "old"},
           {"newPhone", "new"},
           {"code", "code"},
           {"password", "pwd"},
           {"sessionId", "session"},
           {"imei", kDeviceId}}},
        {"checkNowPasswordWithUserId",
         [](auto b) { return UserAPI::checkNowPasswordWithUserId("uid", "pwd", b); }, "POST",
         "user/check/pwd", M{{"uid", "uid"}, {"password", "pwd"}, {"imei", kDeviceId}}},
        {"userChangePwdWithOld", [](auto b) { return UserAPI::userChangePwdWithOld("old", "new", b); },
         "POST", "user/update/pwd",
         M{{"oldPwd", "old"}, {"uid", kUserId}, {"newPwd", "new"}, {"imei", kDeviceId}}},
        {"forgetPwdUpdateWithPhoneNume",
         [](auto b) { return UserAPI::forgetPwdUpdateWithPhoneNume("phone", "code", "pwd", "session", b); },
         "POST", "user/fgt/pwd",
         M{{"phone", "phone"}, {"code", "code"}, {"password", "pwd"}, {"sessionId", "session"}}},
        {"changeNickName", [](auto b) { return UserAPI::changeNickName("alias", "uid", "pwd", b); }, "POST",
         "user/alias/update",
         M{{"alias", "alias"}, {"uid", "uid"}, {"password", "pwd"}, {"imei", kDeviceId}}},
        {"checkUserNameWith", [](auto b) { return UserAPI::checkUserNameWith("name", b); }, "GET",
         "user/check/username", M{{"username", "name"}}},
        {"changeUserInfoWithUserId",
         [](auto b) { return UserAPI::changeUserInfoWithUserId("uid", "alias", 1, "1990-01-02", b); }, "POST",
         "user/edit/base", M{{"id", "uid"}, {"alias", "alias"}, {"sex", "1"}, {"birth", "1990-01-02"}}},
        {"downLoadImageWithFileName",
         [](auto b) { return UserAPI::downLoadImageWithFileName("file", "type", b); }, "GET", "user/img/dl",
         M{{"fileName", "file"}, {"type", "type"}}},
        {"getImageUrlFromAliWithFileName",
         [](auto b) { return UserAPI::getImageUrlFromAliWithFileName("file", b); }, "GET", "img/url",
         M{{"fileName", "file"}}},
        // villages, houses and binding
        {"getVillageInformationWithLongitude",
         [](auto b) { return UserAPI::getVillageInformationWithLongitude("120.1", "30.2", "5000", b); },
         "GET", "village/nearby", M{{"lng", "120.1"}, {"lat", "30.2"}, {"radius", "5000"}}},
        {"searchPlotWithName",
         [](auto b) { return UserAPI::searchPlotWithName("%E9%98%B3%E5%85%89 Park", b); }, "GET",
         "village/search", M{{"des", "阳光 Park"}}},
        {"getVillageStructInformationWithVillageId",
         [](auto b) { return UserAPI::getVillageStructInformationWithVillageId("vid", "cid", b); }, "GET",
         "village/struct", M{{"vid", "vid"}, {"cid", "cid"}}},
        {"getPlotMessageWithId", [](auto b) { return UserAPI::getPlotMessageWithId("pid", "3", b); }, "GET",
         "village/struct/load", M{{"pid", "pid"}, {"type", "3"}}},
        {"getAccountBindInfomationWithUserId",
         [](auto b) { return UserAPI::getAccountBindInfomationWithUserId("uid", "vid", b); }, "GET",
         "owner/bind/info", M{{"uid", "uid"}, {"vid", "vid"}, {"imei", kDeviceId}}},
        {"subAccountBindingGetCodeWithId",
         [](auto b) { return UserAPI::subAccountBindingGetCodeWithId("15", "%31", b); }, "GET", "verify/code",
         M{{"userId", "15"}, {"houseId", "1"}}},
        {"getVerifyCodeWithUserId",
         [](auto b) { return UserAPI::getVerifyCodeWithUserId("uid", "hid", "phone", "2", b); }, "GET",
         "user/bind/verify",
         M{{"uid", "uid"}, {"hid", "hid"}, {"type", "2"}, {"phone", "phone"}, {"imei", kDeviceId}}},
        {"subAccountBindingWithId",
         [](auto b) { return UserAPI::subAccountBindingWithId("uid", "hid", "code", "session", b); }, "POST",
         "user/bind",
         M{{"uid", "uid"}, {"hid", "hid"}, {"code", "code"}, {"sessionId", "session"}, {"imei", kDeviceId}}},
        {"subAccountUnBindingWintUnid",
         [](auto b) {
             // The first argument goes out as "unid" and the second as "uid"; the "1" between code
             // and session is the type.
             return UserAPI::subAccountUnBindingWintUnid("unid", "uid", "code", "1", "session", b);
         },
         "GET", "user/unbind",
         M{{"uid", "uid"},
           {"unid", "unid"},
           {"code", "code"},
           {"type", "1"},
           {"sessionId", "session"},
           {"imei", kDeviceId}}},
        {"createInviteCodeWithHouserId",
         [](auto b) { return UserAPI::createInviteCodeWithHouserId("hid", "uid", b); }, "GET", "invite/code",
         M{{"uid", "uid"}, {"hid", "hid"}, {"imei", kDeviceId}}},
        {"bindVillageWithInviteCode",
         [](auto b) { return UserAPI::bindVillageWithInviteCode("invite", "uid", "pwd", b); }, "POST",
         "invite/bind", M{{"uid", "uid"}, {"code", "invite"}, {"password", "pwd"}, {"imei", kDeviceId}}},
        {"getBindsWithUserId", [](auto b) { return UserAPI::getBindsWithUserId("uid", b); }, "GET",
         "user/req/binds", M{{"uid", "uid"}, {"imei", kDeviceId}}},
        {"getUserBindingMessageWithUserId",
         [](auto b) { return UserAPI::getUserBindingMessageWithUserId("someone-else", "7", b); }, "GET",
         "user/req/binds", M{{"uid", kUserId}, {"version", "7"}, {"imei", kDeviceId}}},
        // property services, messages and feedback
        {"loadUserMessageWithUserId",
         [](auto b) { return UserAPI::loadUserMessageWithUserId("uid", "2", "1", "10", "vid", b); }, "GET",
         "user/msg/load",
         M{{"uid", "uid"},
           {"type", "2"},
           {"pageNo", "1"},
           {"pageSize", "10"},
           {"vid", "vid"},
           {"imei", kDeviceId}}},
        {"getUserUnReadMesageWithUserId",
         [](auto b) { return UserAPI::getUserUnReadMesageWithUserId("uid", "", b); }, "GET", "msg/check/news",
         M{{"uid", "uid"}, {"vid", ""}}},
        {"getHistoryAdvicesWithUserId",
         [](auto b) {
             // Neighbouring arguments have different values, so an exchange shows: the two dates
             // for "start" and "end", and "1" and "10" for page number and page size.
             return UserAPI::getHistoryAdvicesWithUserId("uid", "vid", "title", "0", "2020-01-01",
                                                         "2020-12-31", "1", "10", b);
         },
         "GET", "user/votes/load",
         M{{"uid", "uid"},
           {"pageNo", "1"},
           {"pageSize", "10"},
           {"vid", "vid"},
           {"title", "title"},
           {"status", "0"},
           {"start", "2020-01-01"},
           {"end", "2020-12-31"},
           {"imei", kDeviceId}}},
        {"adviceSubmitWithUserId",
         [](auto b) { return UserAPI::adviceSubmitWithUserId("uid", "vid", "vote", "yes", b); }, "POST",
         "user/vote/sub",
         M{{"uid", "uid"}, {"vid", "vid"}, {"vote", "vote"}, {"res", "yes"}, {"imei", kDeviceId}}},
        {"getRepairListWithUserId",
         [](auto b) {
             // Status "1" and page "2" differ, so mixing them up would show; "leak" is expected in
             // "cnt" and "Wang" in "sm".
             return UserAPI::getRepairListWithUserId("uid", "vid", "1", "leak", "Wang", "2", "10", b);
         },
         "GET", "user/ser/load",
         M{{"uid", "uid"},
           {"pageNo", "2"},
           {"pageSize", "10"},
           {"vid", "vid"},
           {"status", "1"},
           {"cnt", "leak"},
           {"sm", "Wang"},
           {"imei", kDeviceId}}},
        {"feedbackWithUserId", [](auto b) { return UserAPI::feedbackWithUserId("uid", "slow", "phone", b); },
         "GET", "other/feedback",
         M{{"uId", "uid"}, {"content", "slow"}, {"contact", "phone"}, {"imei", kDeviceId}}},
        {"getFeedbackListWithUserId", [](auto b) { return UserAPI::getFeedbackListWithUserId("uid", b); },
         "POST", "feedback/list", M{{"uid", "uid"}}},
        {"getFeedbackDetialWithId", [](auto b) { return UserAPI::getFeedbackDetialWithId("fid", b); }, "POST",
         "feedback/detail", M{{"id", "fid"}}},
        {"deleteFeedbackWithId", [](auto b) { return UserAPI::deleteFeedbackWithId("fid", b); }, "POST",
         "feedback/delete", M{{"id", "fid"}}},
        {"loadNoticeNewsWithBlok", [](auto b) { return UserAPI::loadNoticeNewsWithBlok(b); }, "GET",
         "notice/newest", M{}},
        {"loadIndexADWithVillageId", [](auto b) { return UserAPI::loadIndexADWithVillageId("vid", b); },
         "GET", "load/ad/app", M{{"vid", "vid"}}},
        {"getEditionMsg", [](auto b) { return UserAPI::getEditionMsg("2.1.0", b); }, "GET", "islast",
         M{{"ver", "2.1.0"}, {"type", "iosedition"}}},
        // doors
        {"getVillageDeviceWithUserId",
         [](auto b) { return UserAPI::getVillageDeviceWithUserId("uid", "vid", b); }, "GET",
         "user/village/devs", M{{"uid", "uid"}, {"vid", "vid"}, {"special", "1"}, {"imei", kDeviceId}}},
        {"openDoorWithUserId", [](auto b) { return UserAPI::openDoorWithUserId("uid", "vid", "did", b); },
         "GET", "user/opendoor/sub", M{{"uid", "uid"}, {"vid", "vid"}, {"did", "did"}, {"imei", kDeviceId}}},
    };
    return list;
}

// --- the bytes on the wire ---
//
// A request as the base server received it, byte for byte: its request line, its Content-Type and
// its body. The random multipart boundary reads "B", and every picture of `pictures` that a file
// part carries reads "<jpeg N>", N its index.
QByteArray wireOf(const SimRequest& request, const QList<QByteArray>& pictures = {}) {
    QByteArray type = request.header("Content-Type");
    QByteArray body = request.body;
    // Taken from the request's own header, as the boundary cannot be known beforehand.
    const QByteArray boundary = SimRequest::headerParameter(type, "boundary").toUtf8();
    // A request without a multipart body has no boundary. Replacing an empty one would put "B"
    // where none belongs: each "--" in the body would turn into "--B".
    if (!boundary.isEmpty()) {
        type.replace(boundary, "B");
        // In the body the boundary is replaced together with its leading dashes, so a delimiter
        // becomes "--B" and the closing one "--B--".
        body.replace(QByteArray("--" + boundary), QByteArrayView("--B"));
    }
    // Each round replaces all occurrences of one picture, so the pictures have to differ: two
    // equal ones would both read "<jpeg 0>" and hide a wrong order.
    for (qsizetype i = 0; i < pictures.size(); ++i)
        body.replace(pictures[i], QByteArray("<jpeg " + QByteArray::number(i) + '>'));
    // The Content-Type line is written even if the header is missing, as expectedWire() does for a
    // request without parts; the two must agree on this.
    return request.method.toUtf8() + ' ' + request.target.toUtf8() + "\r\nContent-Type: " + type +
           "\r\n\r\n" + body;
}

// What the recorded line of a request stands for, byte for byte (see wireOf): the first entry is
// the request line; each further one a multipart part in order, "name=value" for a field and
// "name@file name:type=data" for a file.
QByteArray expectedWire(const QStringList& recorded) {
    // As an example, {"POST /ci/feedback/detail", "id=fid"} becomes that request line, the
    // multipart header with boundary "B", one part named "id" holding "fid", and the closing
    // delimiter.
    QByteArray head = recorded.first().toUtf8() + "\r\nContent-Type: ";
    // A lone request line stands for a request without a body; a GET carries its fields in the
    // target.
    if (recorded.size() == 1) return head + "\r\n\r\n";
    QByteArray body;
    for (const QString& part : recorded.mid(1)) {
        // Split at the first "=", so a value may contain more of them, but a name may not contain
        // one.
        const qsizetype equals = part.indexOf(u'=');
        const QString name = part.left(equals);
        const QByteArray value = part.mid(equals + 1).toUtf8();
        body += "--B\r\nContent-Disposition: form-data; name=\"";
        // An "@" in the name is what marks a file, so the name of a plain field must not contain
        // one.
        const qsizetype at = name.indexOf(u'@');
        if (at < 0) {
            body += name.toUtf8() + "\"\r\n";
        } else {
            const qsizetype colon = name.indexOf(u':', at);
            body += name.left(at).toUtf8() + "\"; filename=\"" + name.mid(at + 1, colon - at - 1).toUtf8() +
                    "\"\r\nContent-Type: " + name.mid(colon + 1).toUtf8() + "\r\n";
        }
        // The first line break makes the empty line that ends the part's headers; the one after
        // the value belongs to the delimiter that follows, not to the value.
        body += "\r\n" + value + "\r\n";
    }
    // The quotes round the boundary are part of what is compared: wireOf() replaces only the text
    // between them.
    return head + "multipart/form-data; boundary=\"B\"\r\n\r\n" + body + "--B--\r\n";
}

// The requests of the operations with the arguments of operations(), recorded from the
// operations as they were before they became one table (in the form that expectedWire reads).
const QHash<QString, QStringList>& recordedWire() {
    // Fields stand sorted by key, in queries and form parts alike, so sending them in another
    // order fails even if the fields themselves are right. Escapes count too: the blank in the
    // searched name has to go out as "%20".
    static const QHash<QString, QStringList> table = {
        {"registerUserWith",
         {"POST /ci/user/register", "code=code", "imei=own-imei", "password=pwd", "phone=phone",
          "session_id=session", "sex=1", "username=name"}},
        {"registerUserWithPwd",
         {"POST /ci/user/register", "code=code", "imei=own-imei", "password=pwd", "phone=phone",
          "session_id=session", "sex=0"}},
        {"loginNewWithPhone", {"POST /ci/user/login", "account=phone", "imei=own-imei", "password=pwd"}},
        {"loginNewWithUserName", {"POST /ci/user/login", "account=name", "imei=own-imei", "password=pwd"}},
        {"sendMsgCodeWith", {"GET /ci/user/verify?imei=dev-1&phone=phone&uid=uid"}},
        {"sendChangePhoneMsgCodeWith", {"POST /ci/user/update/phone/code", "phone=phone", "uid=uid"}},
        {"changPhoneNumWith",
         {"POST /ci/user/phone/update", "code=code", "imei=dev-1", "newPhone=new", "oldPhone=old",
          "password=pwd", "sessionId=session"}},
        {"checkNowPasswordWithUserId", {"POST /ci/user/check/pwd", "imei=dev-1", "password=pwd", "uid=uid"}},
        {"userChangePwdWithOld",
         {"POST /ci/user/update/pwd", "imei=dev-1", "newPwd=new", "oldPwd=old", "uid=u-42"}},
        {"forgetPwdUpdateWithPhoneNume",
         {"POST /ci/user/fgt/pwd", "code=code", "password=pwd", "phone=phone", "sessionId=session"}},
        {"changeNickName",
         {"POST /ci/user/alias/update", "alias=alias", "imei=dev-1", "password=pwd", "uid=uid"}},
        {"checkUserNameWith", {"GET /ci/user/check/username?username=name"}},
        {"changeUserInfoWithUserId",
         {"POST /ci/user/edit/base", "alias=alias", "birth=1990-01-02", "id=uid", "sex=1"}},
        {"downLoadImageWithFileName", {"GET /ci/user/img/dl?fileName=file&type=type"}},
        {"getImageUrlFromAliWithFileName", {"GET /ci/img/url?fileName=file"}},
        {"getVillageInformationWithLongitude", {"GET /ci/village/nearby?lat=30.2&lng=120.1&radius=5000"}},
        {"searchPlotWithName", {"GET /ci/village/search?des=%E9%98%B3%E5%85%89%20Park"}},
        {"getVillageStructInformationWithVillageId", {"GET /ci/village/struct?cid=cid&vid=vid"}},
        {"getPlotMessageWithId", {"GET /ci/village/struct/load?pid=pid&type=3"}},
        {"getAccountBindInfomationWithUserId", {"GET /ci/owner/bind/info?imei=dev-1&uid=uid&vid=vid"}},
        {"subAccountBindingGetCodeWithId", {"GET /ci/verify/code?houseId=1&userId=15"}},
        {"getVerifyCodeWithUserId",
         {"GET /ci/user/bind/verify?hid=hid&imei=dev-1&phone=phone&type=2&uid=uid"}},
        {"subAccountBindingWithId",
         {"POST /ci/user/bind", "code=code", "hid=hid", "imei=dev-1", "sessionId=session", "uid=uid"}},
        {"subAccountUnBindingWintUnid",
         {"GET /ci/user/unbind?code=code&imei=dev-1&sessionId=session&type=1&uid=uid&unid=unid"}},
        {"createInviteCodeWithHouserId", {"GET /ci/invite/code?hid=hid&imei=dev-1&uid=uid"}},
        {"bindVillageWithInviteCode",
         {"POST /ci/invite/bind", "code=invite", "imei=dev-1", "password=pwd", "uid=uid"}},
        {"getBindsWithUserId", {"GET /ci/user/req/binds?imei=dev-1&uid=uid"}},
        {"getUserBindingMessageWithUserId", {"GET /ci/user/req/binds?imei=dev-1&uid=u-42&version=7"}},
        {"loadUserMessageWithUserId",
         {"GET /ci/user/msg/load?imei=dev-1&pageNo=1&pageSize=10&type=2&uid=uid&vid=vid"}},
        {"getUserUnReadMesageWithUserId", {"GET /ci/msg/check/news?uid=uid&vid="}},
        {"getHistoryAdvicesWithUserId",
         {"GET /ci/user/votes/load?end=2020-12-31&imei=dev-1&pageNo=1&pageSize=10&start=2020-01-01"
          "&status=0&title=title&uid=uid&vid=vid"}},
        {"adviceSubmitWithUserId",
         {"POST /ci/user/vote/sub", "imei=dev-1", "res=yes", "uid=uid", "vid=vid", "vote=vote"}},
        {"getRepairListWithUserId",
         {"GET /ci/user/ser/load?cnt=leak&imei=dev-1&pageNo=2&pageSize=10&sm=Wang&status=1&uid=uid&vid=vid"}},
        {"feedbackWithUserId", {"GET /ci/other/feedback?contact=phone&content=slow&imei=dev-1&uId=uid"}},
        {"getFeedbackListWithUserId", {"POST /ci/feedback/list", "uid=uid"}},
        {"getFeedbackDetialWithId", {"POST /ci/feedback/detail", "id=fid"}},
        {"deleteFeedbackWithId", {"POST /ci/feedback/delete", "id=fid"}},
        {"loadNoticeNewsWithBlok", {"GET /ci/notice/newest"}},
        {"loadIndexADWithVillageId", {"GET /ci/load/ad/app?vid=vid"}},
        {"getEditionMsg", {"GET /ci/islast?type=iosedition&ver=2.1.0"}},
        {"getVillageDeviceWithUserId", {"GET /ci/user/village/devs?imei=dev-1&special=1&uid=uid&vid=vid"}},
        {"openDoorWithUserId", {"GET /ci/user/opendoor/sub?did=did&imei=dev-1&uid=uid&vid=vid"}},
    };
    return table;
}

// Makes pictures that differ by colour and size, so that their JPEG bytes can be told apart.
QImage testImage(QColor color, int width = 24, int height = 16) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    // One white pixel per column, running down diagonally. The remainder keeps the row inside the
    // picture: at 24 by 16, column 16 starts again at row 0.
    for (int x = 0; x < width; ++x)
        image.setPixelColor(x, x % height, Qt::white);
    return image;
}

} // namespace

// Each test has a server and stored state of its own, so counts such as "one request received"
// include nothing from the test before.
class UserAPICatalogueTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // Has to come first, as the user and the device id are stored into the cleared state.
        TestSupport::freshState();
        NetTestSupport::storeUser(kUserId);
        NetTestSupport::storeDeviceId(kDeviceId);
        m_baseFixture = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_base = &m_baseFixture->server();
        // These tests look at the requests the catalogue sends: every path answers an empty success.
        m_base->setDefaultPayload(QVariantMap());
    }
    void cleanup() { m_baseFixture.reset(); }

    // A row carries only the position in operations(), so ApiOperation need not be known to Qt's
    // type system. The two other tests over the whole table reuse this function.
    void everyOperationSendsItsRequest_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < operations().size(); ++i)
            QTest::newRow(operations()[i].name) << int(i);
    }
    void everyOperationSendsItsRequest() {
        QFETCH(int, index);
        const ApiOperation& operation = operations()[size_t(index)];
        // Makes the reply name its own path. An operation that asks elsewhere gets the default
        // empty payload instead, so the comparison of the reply fails too.
        m_base->setPayload(operation.path, QVariantMap{{"path", operation.path}});
        CallbackRecord record;
        const QPointer<RequestManager> running = operation.call(record.block());
        // Checked before QTRY_COMPARE lets events run; afterwards the request may have ended and
        // the guarded pointer may read null.
        QVERIFY(running);
        // The network layer only reports: the busy indicator is the caller's.
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Hidden);
        QTRY_COMPARE(record.calls, 1);
        QVERIFY2(!record.error, qPrintable(record.error.description()));
        // The server wraps the payload, and the caller is handed the whole envelope with "code"
        // and "result", not just the payload.
        QCOMPARE(record.reply,
                 QVariant(QVariantMap{{"code", 200}, {"result", QVariantMap{{"path", operation.path}}}}));

        // One operation must cause one request, without a repeat or a preparatory one;
        // lastRequest() is then certain to be the operation's own.
        QCOMPARE(m_base->requests().size(), 1);
        const SimRequest request = m_base->lastRequest();
        QCOMPARE(request.method, operation.method);
        QCOMPARE(request.path, QString(QStringLiteral("/ci/") + operation.path));
        // The operations in this table send a POST as multipart even though they have no files, so
        // each part has to be a plain field.
        if (operation.method == QLatin1String("POST")) {
            QCOMPARE(request.mediaType(), QByteArray("multipart/form-data"));
            for (const SimPart& part : request.parts)
                QVERIFY(!part.isFile());
        }
        // Compares the fields as the server decoded them; their order and escaping are left to the
        // test of the recorded bytes.
        QCOMPARE(NetTestSupport::receivedFields(request), operation.fields);
    }

    // What an operation hands back is its own request, running: cancelling it ends that request
    // with the cancellation error.
    void everyOperationHandsBackItsRequest_data() { everyOperationSendsItsRequest_data(); }
    void everyOperationHandsBackItsRequest() {
        QFETCH(int, index);
        const ApiOperation& operation = operations()[size_t(index)];
        // The path stays unanswered, so no reply can end the request before the cancel does.
        m_base->setReply(operation.path, SimResponse::silent());
        CallbackRecord record;
        const QPointer<RequestManager> running = operation.call(record.block());
        QVERIFY(running);
        // Waits until the request has really reached the server, so the cancel meets one that is
        // under way and not one still to be sent.
        QVERIFY(m_base->waitForRequests(1));
        running->cancelAll();
        // A cancel is reported through the same callback as other ends, so a caller hears of it
        // and can tidy up there.
        QTRY_COMPARE(record.calls, 1);
        QVERIFY(record.error.isCancelled());
        // The manager goes away by itself once its request has ended; the caller owns nothing and
        // must keep the handle in a guarded pointer. The check retries because the deletion may
        // come after the callback.
        QTRY_VERIFY(!running);
    }

    // Every operation's request, byte for byte, as recorded from the operations before they
    // were written as one table.
    void everyOperationSendsItsRecordedBytes_data() { everyOperationSendsItsRequest_data(); }
    void everyOperationSendsItsRecordedBytes() {
        QFETCH(int, index);
        const ApiOperation& operation = operations()[size_t(index)];
        CallbackRecord record;
        operation.call(record.block());
        // Once the callback has come, the server has received the whole request, so lastRequest()
        // can be read.
        QTRY_COMPARE(record.calls, 1);
        const SimRequest request = m_base->lastRequest();
        // Needed before the lookup: value() gives an empty list for an unknown name, and
        // expectedWire() takes the first entry of its list, which must exist.
        QVERIFY2(recordedWire().contains(operation.name), operation.name);
        QCOMPARE(wireOf(request), expectedWire(recordedWire().value(operation.name)));
    }

    // A missing argument leaves out its own field and no other.
    void missingArgumentLeavesOutOnlyItsField_data() {
        // Selects the argument to leave out: 0 the sex, 1 the user name, 2 the session. The test
        // body decodes the same numbers.
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("sex") << 0
                             << QStringList{"code", "imei", "password", "phone", "session_id", "username"};
        QTest::newRow("user name") << 1
                                   << QStringList{"code", "imei", "password", "phone", "session_id", "sex"};
        QTest::newRow("session, the last")
            << 2 << QStringList{"code", "imei", "password", "phone", "sex", "username"};
    }
    void missingArgumentLeavesOutOnlyItsField() {
        QFETCH(int, which);
        QFETCH(QStringList, sent);
        // An invalid QVariant stands for a missing argument. With 1, the name is invalid while sex
        // and session keep their values, so six keys remain and "username" is the absent one.
        const QVariant name = which == 1 ? QVariant() : QVariant("name");
        const QVariant sex = which == 0 ? QVariant() : QVariant("1");
        const QVariant session = which == 2 ? QVariant() : QVariant("session");
        CallbackRecord record;
        UserAPI::registerUserWith(name, "pwd", "phone", "code", session, sex, "own", record.block());
        QTRY_COMPARE(record.calls, 1);
        // A QMap hands out its keys sorted, so the lists in the data have to be sorted as well.
        QCOMPARE(m_base->lastRequest().form.keys(), sent);
    }

    // The counterpart to a missing argument: a null QString and "" both count as given, so "uid"
    // and "password" go out as empty fields instead of being dropped.
    void emptyTextIsSentNotLeftOut() {
        CallbackRecord record;
        UserAPI::checkNowPasswordWithUserId(QString(), "", record.block());
        QTRY_COMPARE(record.calls, 1);
        QCOMPARE(m_base->lastRequest().form,
                 (QVariantMap{{"uid", ""}, {"password", ""}, {"imei", kDeviceId}}));
    }

    // Names may come in percent-encoded or plain, and the server must see the same text for both,
    // so the operation decodes a name that is validly escaped.
    void searchSendsEscapedAndPlainNamesAlike() {
        CallbackRecord escaped, plain;
        UserAPI::searchPlotWithName("%E9%98%B3%E5%85%89%E8%8A%B1%E5%9B%AD", escaped.block());
        QTRY_COMPARE(escaped.calls, 1);
        // Kept now, because lastRequest() will mean the second search once that has been sent.
        const QVariant first = m_base->lastRequest().queryItems.value("des");
        UserAPI::searchPlotWithName("阳光花园", plain.block());
        QTRY_COMPARE(plain.calls, 1);
        QCOMPARE(m_base->lastRequest().queryItems.value("des"), first);
        // Two equal results could still be wrong in the same way, so the text itself is checked as
        // well.
        QCOMPARE(first, QVariant("阳光花园"));
        // A "%" that starts no escape, or escapes that are no UTF-8, leave the name as typed.
        for (const QString& name :
             {QStringLiteral("100% 园"), QStringLiteral("%E4%BD 园"), QStringLiteral("50%")}) {
            CallbackRecord odd;
            UserAPI::searchPlotWithName(name, odd.block());
            QTRY_COMPARE(odd.calls, 1);
            // In "100% 园" a blank follows the "%", in "50%" nothing does, and "%E4%BD" gives two
            // bytes of a three-byte UTF-8 character. None of them can be decoded, so each name
            // must arrive unchanged.
            QCOMPARE(m_base->lastRequest().queryItems.value("des"), QVariant(name));
        }
    }

    void loginLogsTheCookiesOnSuccess() {
        QNetworkCookie cookie("JSESSIONID", "s-1");
        // Domain and path have to suit the simulated server, or the cookie would not be sent along
        // and the last check would fail.
        cookie.setDomain(QStringLiteral("127.0.0.1"));
        cookie.setPath(QStringLiteral("/"));
        HttpCookieStorage::sharedHTTPCookieStorage()->setCookie(cookie);
        // Has to be announced before the call; QtTest fails the test if no such message comes. The
        // pattern asks for three literal stars, so a line with the real value "s-1" does not
        // match.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("JSESSIONID=\\*\\*\\*")));
        CallbackRecord record;
        UserAPI::loginNewWithPhone("13800000000", "pwd", "own", record.block());
        QTRY_COMPARE(record.calls, 1);
        QCOMPARE(m_base->lastRequest().cookies.value("JSESSIONID"), QVariant("s-1"));
    }

    void uploadsSendFieldsAndJpegParts_data() {
        QTest::addColumn<int>("which"); // 0 head, 1 repair, 2 complaint
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("images");
        // The JPEG quality with which the test encodes the same pictures for comparison: 50 for
        // the head image, 30 for repairs and complaints.
        QTest::addColumn<int>("quality");
        QTest::addColumn<QStringList>("wire"); // recorded as operations' requests are (recordedWire)
        QTest::newRow("head image") << 0 << "user/head/update"
                                    << QVariantMap{{"uid", "uid"}, {"password", "pwd"}, {"imei", kDeviceId}}
                                    << 1 << 50
                                    << QStringList{"POST /ci/user/head/update", "imei=dev-1", "password=pwd",
                                                   "uid=uid", "file@image.jpg:image/jpeg=<jpeg 0>"};
        // Both pictures go out under the same field name and file name, so only their order tells
        // them apart.
        QTest::newRow("repair, two pictures")
            << 1 << "user/ser/sub"
            << QVariantMap{{"uid", "uid"},    {"hid", "hid"},    {"cnt", "leak"},    {"type", "2"},
                           {"call", "Mr Li"}, {"mobile", "139"}, {"imei", kDeviceId}}
            << 2 << 30
            << QStringList{"POST /ci/user/ser/sub",
                           "call=Mr Li",
                           "cnt=leak",
                           "hid=hid",
                           "imei=dev-1",
                           "mobile=139",
                           "type=2",
                           "uid=uid",
                           "file@image.jpg:image/jpeg=<jpeg 0>",
                           "file@image.jpg:image/jpeg=<jpeg 1>"};
        // Without pictures the request is still multipart: its five fields and no file part.
        QTest::newRow("complaint, no picture")
            << 2 << "advice/add"
            << QVariantMap{{"uid", "uid"},
                           {"vid", "vid"},
                           {"type", "1"},
                           {"msg", "noise"},
                           {"imei", kDeviceId}}
            << 0 << 30
            << QStringList{"POST /ci/advice/add", "imei=dev-1", "msg=noise", "type=1", "uid=uid", "vid=vid"};
        QTest::newRow("complaint, three pictures") << 2 << "advice/add"
                                                   << QVariantMap{{"uid", "uid"},
                                                                  {"vid", "vid"},
                                                                  {"type", "1"},
                                                                  {"msg", "noise"},
                                                                  {"imei", kDeviceId}}
                                                   << 3 << 30
                                                   << QStringList{"POST /ci/advice/add",
                                                                  "imei=dev-1",
                                                                  "msg=noise",
                                                                  "type=1",
                                                                  "uid=uid",
                                                                  "vid=vid",
                                                                  "file@image.jpg:image/jpeg=<jpeg 0>",
                                                                  "file@image.jpg:image/jpeg=<jpeg 1>",
                                                                  "file@image.jpg:image/jpeg=<jpeg 2>"};
    }
    void uploadsSendFieldsAndJpegParts() {
        QFETCH(int, which);
        QFETCH(QString, path);
        QFETCH(QVariantMap, fields);
        QFETCH(int, images);
        QFETCH(int, quality);
        QFETCH(QStringList, wire);
        // Different in colour and size, so that exchanged pictures show in the bytes and wireOf()
        // can number them.
        const QList<QImage> pictures{testImage(Qt::red), testImage(Qt::green, 30, 20),
                                     testImage(Qt::blue, 8, 8)};
        // Takes the first pictures of the list: two means red and green, none gives an empty list.
        const QList<QImage> sent = pictures.mid(0, images);
        CallbackRecord record;
        // Takes exactly one picture, so its row must have at least one for first() to be valid.
        if (which == 0) UserAPI::changeUserHeadIconWithUserId("uid", "pwd", sent.first(), record.block());
        if (which == 1)
            UserAPI::repairSubmitWithUserId("uid", "hid", "leak", "2", "Mr Li", "139", sent, record.block());
        if (which == 2)
            UserAPI::submitCompaintOrAdviceWithUserId("uid", "vid", "1", "noise", sent, record.block());
        // No busy indicator and no network activity for uploads.
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Hidden);
        // Looked at before QTRY_COMPARE lets events run, that is, with the upload still open;
        // after its end a hidden indicator would say nothing.
        QVERIFY(!NetworkActivityIndicator::isVisible());
        QTRY_COMPARE(record.calls, 1);
        QVERIFY(!record.error);

        const SimRequest request = m_base->lastRequest();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.path, QString(QStringLiteral("/ci/") + path));
        // The form holds the text fields alone; the pictures are gathered from the parts below.
        QCOMPARE(request.form, fields);
        QList<SimPart> files;
        for (const SimPart& part : request.parts)
            if (part.isFile()) files.append(part);
        // Ends the test if the number is wrong, so the loop below cannot reach past the end of the
        // list.
        QCOMPARE(files.size(), images);
        for (int i = 0; i < images; ++i) {
            QCOMPARE(files[i].name, QStringLiteral("file"));
            QCOMPARE(files[i].filename, QStringLiteral("image.jpg"));
            QCOMPARE(files[i].contentType, QStringLiteral("image/jpeg"));
            QCOMPARE(files[i].data,
                     NetTestSupport::jpeg(sent[i], quality)); // in array order, at the operation's quality
        }
        // The same encoding as in the loop above, so wireOf() finds these bytes in the body and
        // puts "<jpeg N>" there, the form in which the row has recorded them.
        QList<QByteArray> jpegs;
        for (const QImage& picture : sent)
            jpegs << NetTestSupport::jpeg(picture, quality);
        // Covers what the checks above leave open: the order of the parts, with the fields ahead
        // of the files, and the exact part headers.
        QCOMPARE(wireOf(request, jpegs), expectedWire(wire));
    }

    // A null picture is treated like a missing argument: its part is left out, but the upload goes
    // ahead with the fields.
    void uploadWithoutPictureSendsNoFilePart() {
        CallbackRecord record;
        UserAPI::changeUserHeadIconWithUserId("uid", "pwd", QImage(), record.block());
        QTRY_COMPARE(record.calls, 1);
        QVERIFY(!record.error);
        QCOMPARE(m_base->lastRequest().parts.size(), 3); // uid, password, imei
    }

    void uploadFailureReachesTheCaller() {
        // HTML arrives where the caller needs readable data. The server did answer, so the failure
        // has to come from the content type.
        m_base->setReply(QStringLiteral("advice/add"), SimResponse::bytes("<html/>", "text/html"));
        CallbackRecord record;
        UserAPI::submitCompaintOrAdviceWithUserId("uid", "vid", "1", "noise", {testImage(Qt::red)},
                                                  record.block());
        QTRY_COMPARE(record.calls, 1);
        QCOMPARE(record.error.kind(), HttpError::Kind::ContentType);
        // With an error the reply stays invalid, so the caller is not handed the unusable HTML in
        // its place.
        QVERIFY(!record.reply.isValid());
    }

    // Pins down that this operation opens no connection and does not call its block, so a page
    // must not wait for an answer from it.
    void deletingAComplaintDoesNothing() {
        CallbackRecord record;
        UserAPI::deleteComplaintWithId("c-1", record.block());
        // Connections and callbacks arrive through the event loop, so one round of events is run
        // before looking; without it, zero would be seen even if a request had been started.
        QCoreApplication::processEvents();
        QCOMPARE(record.calls, 0);
        QCOMPARE(m_base->connectionsAccepted(), 0);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Hidden);
    }

private:
    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_baseFixture;
    // Points into the fixture and is set anew with it in init(); after cleanup() it must not be
    // used until then.
    BaseServerSim* m_base = nullptr;
};

NW_TEST(UserAPICatalogueTest)
#include "UserAPICatalogueTest.moc"
