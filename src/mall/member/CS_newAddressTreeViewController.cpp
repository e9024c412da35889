/*
 * Fills a four-level region list one level at a time from the server. A tapped row stores its
 * text, empties the deeper levels and requests the next one; the reply goes into that level's list
 * and the tree view reloads, reading its rows back through the data source methods. Both kinds of
 * request run through one method, which draws a ticket so that a superseded reply is dropped. A
 * row of the last level ends the path: its id and name go to the callback and the page pops. The
 * step indicator is driven separately, by the tree view's level changes.
 */
#include "CS_newAddressTreeViewController.h"

#include "MallPageSupport.h"
#include "UserInfoCell.h"
#include "account/AccountSupport.h"
#include "account/FormParts.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "ui/StatusMessage.h"

#include <QLabel>

namespace {
constexpr int kIndicatorHeight = 60;
constexpr int kDotSize = 10;
const char* const kCaptionNames[] = {"shengLabel", "shiLabel", "quLabel", "villageLabel"};
const char* const kDotNames[] = {"shengRound", "shiRound", "quRound", "villageRound"};
// A line joins two neighbouring levels, so there is one name fewer than captions: entry 0 joins
// levels 0 and 1, entry 2 joins levels 2 and 3.
const char* const kLineNames[] = {"shengAndShiLine", "shiAndQuLine", "quAndVillageLine"};
const char* const kCaptions[] = {"省份", "城市", "区县", "小区"};
} // namespace

CS_newAddressTreeViewController::CS_newAddressTreeViewController(QObject* parent)
    : PVBaseViewController(parent) {}

// The tree view was given this object as data source and delegate, so both are taken back before
// the object goes. The pointer is a QPointer and reads null when the view was destroyed first.
CS_newAddressTreeViewController::~CS_newAddressTreeViewController() {
    if (m_pushTreeView) {
        m_pushTreeView->setDataSource(nullptr);
        m_pushTreeView->setDelegate(nullptr);
    }
}

void CS_newAddressTreeViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    Animation::setBackgroundColor(view, Qt::white);
    // The step indicator fills the area below the lists.
    m_bottomView = new QWidget(view);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    m_bottomView->setGeometry(0, view->height() - kIndicatorHeight, view->width(), kIndicatorHeight);
    const int step = view->width() / 4;
    // Each level is centred in a quarter of the width. On a 320-point screen step is 80, so level
    // 1 has its centre at 120 and its dot from 115 to 125; its line runs from 50 to 110, 5 points
    // clear of the dots on both sides.
    for (int level = 0; level < 4; ++level) {
        const int centre = step * level + step / 2;
        auto* dot = new QWidget(m_bottomView);
        dot->setObjectName(QLatin1String(kDotNames[level]));
        dot->setGeometry(centre - kDotSize / 2, 14, kDotSize, kDotSize);
        Animation::setBackgroundColor(dot, kLight);
        m_dots.append(dot);
        auto* caption = new QLabel(QString::fromUtf8(kCaptions[level]), m_bottomView);
        caption->setObjectName(QLatin1String(kCaptionNames[level]));
        caption->setFont(Font::systemFontOfSize(13));
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(centre - step / 2, 30, step, 20);
        FormParts::setColors(caption, kGrey);
        m_captions.append(caption);
        // The first level has no line leading to it, which is why lineBefore looks up level - 1.
        if (level == 0) continue;
        auto* line = new QWidget(m_bottomView);
        line->setObjectName(QLatin1String(kLineNames[level - 1]));
        line->setGeometry(centre - step + kDotSize, 18, step - 2 * kDotSize, 2);
        Animation::setBackgroundColor(line, kLight);
        m_lines.append(line);
    }
    setView(view);
}

void CS_newAddressTreeViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    Animation::setBackgroundColor(m_dots.first(), kAmber);
    FormParts::setColors(m_captions.first(), kDark);
    setTitle(kTitle);
    // The parent id "0" asks for the top level, the provinces. The tree view does not exist yet at
    // this point; the reply checks for it before reloading, and the rows wait in the level's list
    // in any case.
    getAddressListWith(QStringLiteral("0"), 1);
    m_pushTreeView = new PushTreeView(view());
    m_pushTreeView->setObjectName(QStringLiteral("pushTreeView"));
    m_pushTreeView->setBackTitle(QStringLiteral("‹ 返回上一级"));
    m_pushTreeView->registerCellFactory(UserInfoCell::kIdentifier, [] { return new UserInfoCell; });
    m_pushTreeView->setGeometry(0, 0, view()->width(), m_bottomView->y());
    m_pushTreeView->setDataSource(this);
    m_pushTreeView->setDelegate(this);
    m_pushTreeView->show();
}

// Gives the member itself, not a copy, so that a reply can assign to it and emptyBelow can clear
// it. Whatever is not 0, 1 or 2 lands on the village list.
QVariantList& CS_newAddressTreeViewController::listRef(int level) {
    switch (level) {
    case 0:
        return m_quyuList;
    case 1:
        return m_cityList;
    case 2:
        return m_samllList;
    default:
        return m_villageList;
    }
}

QVariantList CS_newAddressTreeViewController::listOfLevel(int level) const {
    return const_cast<CS_newAddressTreeViewController*>(this)->listRef(level);
}

// `leve` counts from 1 while the lists count from 0: a tapped province asks with 2, and the reply
// fills list 1, the cities.
void CS_newAddressTreeViewController::getAddressListWith(const QString& pid, int leve) {
    request(kRegionPath, {{QStringLiteral("pid"), pid}}, leve - 1);
}

void CS_newAddressTreeViewController::getVillageInfoWithPid(const QString& countyId) {
    request(kVillagePath, {{QStringLiteral("countyId"), countyId}}, kVillageLevel);
}

void CS_newAddressTreeViewController::emptyBelow(int level) {
    // The list shows a deeper level with the rows it holds then.
    for (int below = level + 1; below <= kVillageLevel; ++below)
        listRef(below).clear();
}

void CS_newAddressTreeViewController::request(const QString& path, const QVariantMap& fields, int level) {
    const QPointer<CS_newAddressTreeViewController> self(this);
    const LatestRequest::Ticket ticket = m_requests.next();
    // A reply of a request superseded since (another province tapped meanwhile) is of another
    // choice: the newer request's wait and rows are its own.
    const auto newest = [self, ticket] { return self && self->m_requests.isNewest(ticket); };
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        path, fields,
        [self, level, newest](const QVariant& reply) {
            // A superseded reply returns before it touches the busy sign, which by now belongs to
            // the newer request. When the page has gone there is nothing to compare with, so the
            // reply goes on and still dismisses the sign.
            if (self && !newest()) return;
            ProgressHUD::dismiss(self);
            if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
                ProgressHUD::showError(kFailed);
                return;
            }
            const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
            // A successful reply may carry something other than a list; the level then keeps the
            // rows it has and only the message shows.
            if (data.typeId() != QMetaType::QVariantList) {
                StatusMessage::show(kUpdating);
                return;
            }
            if (!self) return;
            self->listRef(level) = data.toList();
            if (self->m_pushTreeView) self->m_pushTreeView->reloadData();
        },
        [self, newest](const QString&) {
            if (self && !newest()) return;
            ProgressHUD::dismiss(self);
            ProgressHUD::showError(kFailed);
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// A row outside the list gives an invalid variant and so an empty map, not a crash. Villages keep
// their name under another key than the three region levels.
QString CS_newAddressTreeViewController::userFromSectionAndLevel(int row, int level) const {
    const QVariant item = listOfLevel(level).value(row);
    return Values::textOrEmpty(item.toMap().value(level >= kVillageLevel ? QStringLiteral("villageName")
                                                                         : QStringLiteral("description")));
}

int CS_newAddressTreeViewController::numberOfRowsInSection(PushTreeView*, int, int level) {
    return int(listOfLevel(level).size());
}

TableViewCell* CS_newAddressTreeViewController::cellForRowAtIndexPath(PushTreeView* treeView,
                                                                      const IndexPath& indexPath, int level) {
    // The cast holds because the factory registered under this identifier in viewDidLoad makes
    // UserInfoCell objects; the two must change together.
    auto* cell = static_cast<UserInfoCell*>(
        treeView->dequeueReusableCellWithIdentifier(UserInfoCell::kIdentifier, indexPath, level));
    cell->setUser(std::make_shared<User>(User{userFromSectionAndLevel(indexPath.row, level)}));
    return cell;
}

bool CS_newAddressTreeViewController::levelHasNextLevel(PushTreeView*, int level) {
    return level != kVillageLevel;
}

std::optional<double> CS_newAddressTreeViewController::heightForRowAtIndexPath(PushTreeView*,
                                                                               const IndexPath&, int) {
    return kRowHeight;
}

std::optional<double> CS_newAddressTreeViewController::heightForHeaderInSection(PushTreeView*, int, int) {
    return 0;
}

void CS_newAddressTreeViewController::didSelectRowAtIndexPath(PushTreeView*, const IndexPath& indexPath,
                                                              int level) {
    const QVariant item = listOfLevel(level).value(indexPath.row);
    const QString id = Values::textOrEmpty(item.toMap(), "id");
    // Only deeper lists are cleared, so the tapped row's own level stays: a choice at level 1
    // empties 2 and 3 and keeps 0 and 1.
    if (level < kVillageLevel) emptyBelow(level);
    switch (level) {
    case 0:
        m_provinceStr = Values::textOrEmpty(item.toMap(), "description");
        getAddressListWith(id, 2);
        break;
    case 1:
        m_cityStr = Values::textOrEmpty(item.toMap(), "description");
        getAddressListWith(id, 3);
        break;
    case 2:
        m_countyStr = Values::textOrEmpty(item.toMap(), "description");
        getVillageInfoWithPid(id);
        break;
    default:
        m_villageStr = Values::textOrEmpty(item.toMap(), "villageName");
        m_villageId = id;
        // Without a callback the choice is stored but the page stays open. With one, the callback
        // runs before the pop.
        if (!m_resultVillage) return;
        m_resultVillage(m_villageId, m_villageStr);
        if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
        break;
    }
}

void CS_newAddressTreeViewController::levelWillChange(PushTreeView*, int newLevel, int currentLevel) {
    setIndicatorWithLevel(newLevel, currentLevel);
}

void CS_newAddressTreeViewController::setIndicatorWithLevel(int level, int currentLevel) {
    for (QLabel* label : std::as_const(m_captions))
        FormParts::setColors(label, kGrey);
    if (QLabel* shown = caption(level)) FormParts::setColors(shown, kDark);
    if (level > currentLevel) {
        if (QWidget* line = lineBefore(level)) Animation::setBackgroundColor(line, kAmber);
        if (QWidget* shown = dot(level)) Animation::setBackgroundColor(shown, kAmber);
    } else {
        if (QWidget* line = lineBefore(currentLevel)) Animation::setBackgroundColor(line, kLight);
        if (QWidget* left = dot(currentLevel)) Animation::setBackgroundColor(left, kLight);
    }
}
