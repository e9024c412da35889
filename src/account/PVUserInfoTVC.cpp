/*
 * Builds the profile page, fills it from the account stored in UserInfoHelper and handles sex
 * changes and account switching. loadView() makes the container, the table and the fixed rows;
 * viewDidLoad() then adds the header, connects the table and fills the rows, so it relies on the
 * labels and buttons that already exist. A sex tap passes through the gate, is sent, and changes
 * the stored record and the buttons only on success. When the gate asks for a read, readAgain()
 * fetches the profile, reports back to the gate and redraws from the stored record. Switching
 * accounts ends the login first and presents the login pages afterwards.
 */
#include "PVUserInfoTVC.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountScenes.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "HeadImage.h"
#include "TaggedCell.h"
#include "net/IdentityFields.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/NamedImageCache.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {
const QColor kChosenTitle = QColor::fromRgbF(0.188f, 0.125f, 0.11f);
const QColor kPlain = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
const QColor kPageBackground = QColor::fromRgbF(0.973f, 0.973f, 0.973f);
constexpr int kHeaderHeight = 176;
constexpr int kHeadTop = 22;
constexpr int kBottomButtonHeight = 44;
constexpr qreal kInfoSectionHeaderHeight = 12;

// The value label at the right of a row.
QLabel* valueLabel(TaggedCell* cell, const QString& name, int right) {
    // The caller's `right` sets the distance from the right edge: the nickname passes 35, which
    // leaves room for its disclosure indicator, and the phone passes 15.
    QLabel* label = cell->addLabel(0, TaggedCell::atRight(right, TaggedCell::kCentred, 220, 20), 15,
                                   FormParts::kTitleColor);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The row comes back unfinished: makeRows() still adds a value label or the buttons to it before
// calling finish().
TaggedCell* rowWithTitle(const QString& title) {
    auto* cell = new TaggedCell(QString());
    cell->addLabel(0, TaggedCell::atLeft(15, TaggedCell::kCentred, 80, 20), 15, FormParts::kTitleColor)
        ->setText(title);
    return cell;
}

// Keeps the table above the switch-account button as the page's view changes size.
class TableAboveButton final : public QObject {
public:
    // The table is the filter's parent, so the filter is deleted together with the table and needs
    // no other owner.
    explicit TableAboveButton(TableView* table)
        : QObject(table)
        , m_table(table) {}

protected:
    // Acts only on resizes of the table's own parent. A container of 375 x 603 gives a table of
    // 375 x 559, the 44 below being left to the button. The event is passed on, not consumed, so
    // the container still handles its resize.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && m_table && watched == m_table->parentWidget()) {
            const QRect bounds = m_table->parentWidget()->rect();
            m_table->setGeometry(0, 0, bounds.width(), bounds.height() - kBottomButtonHeight);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<TableView> m_table;
};
} // namespace

PVUserInfoTVC::PVUserInfoTVC(QObject* parent)
    : PVBaseViewController(parent) {}

// The table refers back to this page as data source and delegate. Both are cleared so that a table
// still alive here can't call into a destroyed page; the pointer is null when the view was never
// loaded or has already gone.
PVUserInfoTVC::~PVUserInfoTVC() {
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void PVUserInfoTVC::loadView() {
    // The table in a plain container, leaving room for the switch-account button under it.
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, kPageBackground);
    m_mTableView = new TableView(TableView::Style::Grouped, view);
    m_mTableView->setObjectName(QStringLiteral("userInfoTableView"));
    m_mTableView->setGeometry(0, 0, view->width(), view->height() - kBottomButtonHeight);
    // Installed before the view is handed over, so that later resizes of the container reach the
    // table too.
    view->installEventFilter(new TableAboveButton(m_mTableView));
    setView(view);
    makeRows();
}

// Builds the three cells once and keeps them for the life of the page, without reuse. The order in
// which they are appended (nickname 0, phone 1, sex 2) is what cellForRowAtIndexPath() counts on;
// a new row must be placed in both.
void PVUserInfoTVC::makeRows() {
    TaggedCell* nickname = rowWithTitle(QStringLiteral("昵称"));
    m_nickNameLblOutlet = valueLabel(nickname, QStringLiteral("nickNameLbl"), 35);
    nickname->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    TaggedCell* phone = rowWithTitle(QStringLiteral("手机号"));
    m_userPhone = valueLabel(phone, QStringLiteral("userPhone"), 15);
    phone->setSelectionStyle(TableViewCell::SelectionStyle::None);
    TaggedCell* sex = rowWithTitle(QStringLiteral("性别"));
    sex->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_boyBtn = new QPushButton(QStringLiteral("男"));
    m_boyBtn->setObjectName(QStringLiteral("boyBtn"));
    m_girlBtn = new QPushButton(QStringLiteral("女"));
    m_girlBtn->setObjectName(QStringLiteral("girlBtn"));
    sex->addView(m_boyBtn, 0, TaggedCell::atRight(85, TaggedCell::kCentred, 60, 26));
    sex->addView(m_girlBtn, 0, TaggedCell::atRight(15, TaggedCell::kCentred, 60, 26));
    for (TaggedCell* cell : {nickname, phone, sex}) {
        cell->finish();
        m_rows.append(cell);
    }
}

void PVUserInfoTVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_mTableView->setTableFooterView(new QWidget);
    addTitleView();
    addHeader();
    // The table gets its source only after the rows and the header exist, as it may ask for cells
    // from here on.
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    // Needs the head view made by addHeader() and the labels made by makeRows().
    initUserMessage();
    for (QPushButton* button : {m_boyBtn.data(), m_girlBtn.data()}) {
        button->setFocusPolicy(Qt::NoFocus);
        Layer* layer = Layer::of(button);
        layer->setCornerRadius(12);
        layer->setMasksToBounds(true);
        layer->setBorderWidth(1);
        // Both buttons start in the plain look; changeSexState() below then marks the stored one.
        styleSexButton(button, false);
        connect(button, &QPushButton::clicked, this, [this, button] { chooseSexAction(button); });
    }
    changeSexState(UserInfoHelper::share()->getUserSex());
    // The gate calls readAgain() when it needs the server's state, and waits for `settled` to be
    // called with whether that read succeeded.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        AccountSupport::kNoNetwork);

    m_loginOutBtn = new QPushButton(QStringLiteral("切换账号"), view());
    m_loginOutBtn->setObjectName(QStringLiteral("loginOutBtn"));
    m_loginOutBtn->setGeometry(0, Screen::height() - 108, Screen::width(), kBottomButtonHeight);
    m_loginOutBtn->setFont(Font::systemFontOfSize(15));
    m_loginOutBtn->setFocusPolicy(Qt::NoFocus);
    m_loginOutBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background: %1; }")
                                     .arg(AccountLook::kAccent.name()));
    connect(m_loginOutBtn, &QPushButton::clicked, this, [this] { loginOut(m_loginOutBtn); });
    // A child added to a parent that is already visible stays hidden until shown, hence the
    // explicit show(); raise() keeps the button above the table.
    m_loginOutBtn->show();
    m_loginOutBtn->raise();
}

void PVUserInfoTVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
}

void PVUserInfoTVC::addTitleView() {
    Animation::setBackgroundColor(view(), kPageBackground);
    setBackBarButton(QSize(11, 20));
    setTitle(QStringLiteral("我的资料"));
}

void PVUserInfoTVC::addHeader() {
    auto* header = new QWidget;
    header->setGeometry(0, 0, Screen::width(), kHeaderHeight);
    Animation::setBackgroundColor(header, AccountLook::kAccent);
    m_headIcon = new CircularProgressImageView(header);
    m_headIcon->setObjectName(QStringLiteral("headIcon"));
    m_headIcon->setRingBackgroundColor(Qt::white);
    m_headIcon->setProgressColor(Qt::gray);
    // Placed at 22 points from the top, then centred in the header.
    m_headIcon->setGeometry((Screen::width() - kImageSize) / 2, kHeadTop, kImageSize, kImageSize);
    // The final top is (176 - 90) / 2 = 43, which replaces the 22 set above; the horizontal
    // position stays.
    m_headIcon->move(m_headIcon->x(), (kHeaderHeight - kImageSize) / 2);
    m_headIcon->setImage(Image::named(HeadImage::kDefaultHead));
    new TapGestureRecognizer(m_headIcon, [this](GestureRecognizer*) { changHead(); });
    m_mTableView->setTableHeaderView(header);
}

// Reads only the stored record and sends no profile request, so it can be called again whenever
// that record has changed, as readAgain() does.
void PVUserInfoTVC::initUserMessage() {
    m_userPhone->setText(UserInfoHelper::share()->getPhoneNum());
    // A null alias shows as the empty text.
    m_nickNameLblOutlet->setText(
        Values::textOrEmpty(UserInfoHelper::share()->getUserInfo().value(QStringLiteral("alias"))));
    getHeadIamge();
}

void PVUserInfoTVC::getHeadIamge() {
    HeadImage::show(UserInfoHelper::share()->getUserInfo().value(QStringLiteral("head")), m_headIcon);
}

int PVUserInfoTVC::numberOfSections(TableView*) {
    return 2;
}

int PVUserInfoTVC::numberOfRowsInSection(TableView*, int section) {
    return section == 0 ? 2 : 1;
}

TableViewCell* PVUserInfoTVC::cellForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // Turns section and row into a place in m_rows: {0, 1} gives 1, the phone, and {1, 0} gives 2,
    // the sex. An index outside the list would give a null cell, not a crash.
    const int index = indexPath.section == 0 ? indexPath.row : 2;
    return m_rows.value(index);
}

std::optional<qreal> PVUserInfoTVC::heightForHeaderInSection(TableView*, int) {
    return kInfoSectionHeaderHeight;
}

void PVUserInfoTVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Only the nickname row leads anywhere; a tap on another row ends after the deselection.
    if (indexPath != IndexPath{0, 0}) return;
    ViewController* editor = Storyboard::instantiate(AccountScenes::kNickName);
    // The navigation controller takes the editor when there is one; otherwise the editor is
    // deleted here, which does nothing when the scene gave none.
    if (editor && navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

// --- sex ---

void PVUserInfoTVC::styleSexButton(QPushButton* button, bool chosen) {
    // Fill and border are drawn by the layer, so the style sheet keeps the button's own background
    // transparent and sets only the text colour. A chosen button has an accent fill and no visible
    // border; a plain one has a grey border and no fill.
    Layer* layer = Layer::of(button);
    layer->setBackgroundColor(chosen ? AccountLook::kAccent : QColor(Qt::transparent));
    layer->setBorderColor(chosen ? QColor(Qt::transparent) : kPlain);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg((chosen ? kChosenTitle : kPlain).name()));
}

void PVUserInfoTVC::changeSexState(const QString& sex) {
    // Only "0" chooses the first button; any other value, an empty one included, chooses the
    // second.
    QPushButton* chosen = sex == QLatin1String("0") ? m_boyBtn.data() : m_girlBtn.data();
    for (QPushButton* button : {m_boyBtn.data(), m_girlBtn.data()})
        styleSexButton(button, button == chosen);
    // chooseSexAction() compares the next tap with this button, so it must always match the one
    // drawn as chosen.
    m_lastBtn = chosen;
}

void PVUserInfoTVC::chooseSexAction(QPushButton* sender) {
    // Checked before the gate is entered, so that a tap on the chosen button doesn't begin an act
    // that nothing would end.
    if (sender == m_lastBtn) return;
    // After a change whose outcome is unknown, the tap waits for the profile read again.
    if (!m_gate->begin()) return;
    const QString sex = sender == m_boyBtn ? QStringLiteral("0") : QStringLiteral("1");
    UserInfoHelper* user = UserInfoHelper::share();
    static const AccountReply::Rules rules{.failureText = kSexNotChanged};
    AccountReply::Steps steps;
    // Captures the sex alone and not the page, so storing the change doesn't depend on the page
    // still being there.
    steps.stored = [sex](const QVariantMap&) {
        UserInfoHelper::share()->changeUserInfoWithObject(sex, QStringLiteral("sex"));
    };
    // The reply can come after the page has been destroyed; this pointer is then null and the
    // page's part is skipped.
    const QPointer<PVUserInfoTVC> self(this);
    // The buttons change here and not at the tap, so a refused change leaves the old choice
    // showing with nothing to undo.
    steps.done = [self, sex](const QVariantMap&) {
        ProgressHUD::showSuccess(kSexChanged, 1.0);
        if (self) self->changeSexState(sex);
    };
    // The request's own busy indicator "请稍后..." cancels it.
    RequestIndicator::show(UserAPI::getOrPost(
        1, kSexPath,
        IdentityFields::baseUserNow({{QStringLiteral("sex"), sex},
                                     {QStringLiteral("password"), user->getPwd()},
                                     {QStringLiteral("imei"), UserAPI::UUIDUserId()}}),
        AccountReply::endingAct(
            m_gate, [self, sex, told = AccountReply::completion(this, rules, std::move(steps))](
                        const QVariant& reply, const HttpError& error) {
                // Whether the sex was changed is not known: the profile read again tells.
                if (self)
                    self->m_unknownSex = RequestOutcome::unknown(error) ? std::optional(sex) : std::nullopt;
                // Passed on only after m_unknownSex is set or cleared, so the note is already
                // right for whatever follows from the reply.
                told(reply, error);
            })));
}

void PVUserInfoTVC::readAgain(ActGate::Settled settled) {
    AccountSupport::rereadProfile(this, [this, settled](bool read, const QVariantMap& user) {
        // A successful read takes the pending sex and clears it, so its success is told only once.
        // A failed read merely copies it, and the next read can still decide.
        const std::optional<QString> sex = read ? std::exchange(m_unknownSex, std::nullopt) : m_unknownSex;
        const std::optional<QString> headBefore =
            read ? std::exchange(m_headBeforeUnknown, std::nullopt) : m_headBeforeUnknown;
        // Called before the early return, so the gate hears of a failed read as well; without that
        // it would go on waiting for this one.
        settled(read);
        if (!read) return;
        const QString head = Values::textOrEmpty(user.value(QStringLiteral("head")));
        // A head the server changed since the upload is the picture sent.
        const bool headChanged = headBefore && !head.isEmpty() && head != *headBefore;
        // Done before initUserMessage(), which shows the head by its path and can then use the
        // cached picture.
        if (headChanged) NamedImageCache::cacheImageIntoFileWithName(head, m_chooseImg);
        initUserMessage();
        changeSexState(UserInfoHelper::share()->getUserSex());
        // At most one message is shown, the head's before the sex's. If "1" was sent and the
        // server still holds "0", the buttons go back to "0" without a success message.
        if (headChanged)
            ProgressHUD::showSuccess(kHeadChanged, 1.0);
        else if (sex && sex == UserInfoHelper::share()->getUserSex())
            ProgressHUD::showSuccess(kSexChanged, 1.0);
    });
}

// --- switch account ---

void PVUserInfoTVC::endLogin() {
    PVAppDelegate* app = PVAppDelegate::shared();
    // Emptied before ScrollDisplay is posted, so that its observers find the empty list.
    app->writeFirstPageMsg({});
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->post(NotificationNames::ScrollDisplay);
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // The flag is stored before logoutToRoot() and the LoginOut post, so code run by either
    // already reads the login as ended.
    defaults->setBool(false, UserDefaultsKeys::IsLogin);
    defaults->synchronize();
    app->logoutToRoot();
    center->post(NotificationNames::LoginOut);
}

void PVUserInfoTVC::loginOut(QAbstractButton*) {
    // The login ends first and whatever follows: if the login scene can't be made, the account is
    // still logged out and this page stays.
    endLogin();
    ViewController* login = Storyboard::instantiate(SharedScenes::kLoginNavi);
    if (!login) return;
    const QPointer<PVUserInfoTVC> self(this);
    // The stack is popped only once the login pages are up, and without animation, so the change
    // happens beneath them. The page may have gone by then, hence the check of `self`.
    presentViewController(login, true, [self] {
        if (self && self->navigationController())
            self->navigationController()->popToRootViewControllerAnimated(false);
    });
}
