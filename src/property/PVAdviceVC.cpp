/*
 * Shows opinion polls as a table with one section per poll and sends the resident's votes. Loads
 * go through loadData(), which tags its request with a ticket; handleReply() gets the newest
 * request's reply, replaces or extends m_arryData, rebuilds the choice flags and reloads the
 * table. The table callbacks derive their rows from m_arryData, and taps on an option row or its
 * button meet in choose(), which changes the flag and then the button on screen. A vote first has
 * to pass m_gate, which can ask for a fresh read through readAgain(); endRead() reports that
 * read's end, and further votes wait for it.
 */
#include "PVAdviceVC.h"

#include "AdviceCells.h"
#include "AdvicePoll.h"
#include "PVUnreadService.h"
#include "PropertyListPage.h"
#include "PropertyLook.h"
#include "account/AccountReply.h"
#include "account/AccountSupport.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/BasePageSupport.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/C_lableHight.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>
#include <utility>

namespace {
constexpr qreal kFooterHeight = 5;

// The choice maps use decimal texts for section and row, so row 0 of section 2 is under "2", then
// "0". As text "10" sorts before "2", so code that needs row order has to count rows instead of
// iterating over the map.
QString key(int number) {
    return QString::number(number);
}

// Sets the Disabled group as well, because the vote button is disabled once results show and Qt
// would then draw its text in that group's colour.
void setTitleColour(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, colour);
    button->setPalette(palette);
}
} // namespace

PVAdviceVC::PVAdviceVC(QObject* parent)
    : PVBaseViewController(parent) {}

// The table holds the page as data source and delegate, so both are taken back in case the table
// outlives the page. The QPointer is null if the table went first or was never built.
PVAdviceVC::~PVAdviceVC() {
    if (m_adviceTableVivew) {
        m_adviceTableVivew->setDataSource(nullptr);
        m_adviceTableVivew->setDelegate(nullptr);
    }
}

// The scene: the table over the whole page.
void PVAdviceVC::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_adviceTableVivew = new TableView(view);
    m_adviceTableVivew->setObjectName(QStringLiteral("adviceTableVivew"));
    m_adviceTableVivew->setGeometry(view->rect());
    m_adviceTableVivew->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_adviceTableVivew->setBackgroundColor(Qt::white);
    m_adviceTableVivew->setShowsVerticalScrollIndicator(false);
    setView(view);
}

// The gate and the table's links to the page are set up before the first loadData(), which can end
// at once: with no bound house it shows the failure view without waiting for a reply.
void PVAdviceVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_pageNum = 1;
    setTitle(kTitle);
    PropertyListPage::decorate(
        m_adviceTableVivew,
        [this] {
            // A refresh starts over at page 1, and handleReply() then replaces the polls instead
            // of appending to them.
            m_pageNum = 1;
            loadData();
        },
        [this] { loadMore(); });
    m_adviceTableVivew->setDataSource(this);
    m_adviceTableVivew->setDelegate(this);
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); }, kNetworkTip);
    loadData();
}

void PVAdviceVC::loadMore() {
    if (!m_pager.hasNext()) {
        // No request goes out here, so no reply will come to stop the footer; it has to be ended
        // by hand.
        m_adviceTableVivew->refreshFooter()->endRefreshing();
        ProgressHUD::showError(kNoMore, 1.0);
        return;
    }
    // The next page follows from the last page shown, not from m_pageNum, so a further page whose
    // load failed is asked for again instead of being skipped.
    m_pageNum = m_pager.nextPage();
    loadData();
}

void PVAdviceVC::loadData() {
    if (!PropertyListPage::hasBoundHouse()) {
        showFailure(0, kNoHouseTip, kGoBindTitle,
                    Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
        // A read the gate asked for ends here as failed. Without this call the gate would not hear
        // of its end, as no request is sent.
        endRead(false);
        return;
    }
    const QPointer<PVAdviceVC> self(this);
    // The page number is fixed at sending time, since m_pageNum may change before the reply comes.
    // The ticket makes a later load win: if page 2 is pending when a refresh asks for page 1, the
    // reply for page 2 no longer reaches handleReply().
    const int page = m_pageNum;
    const LatestRequest::Ticket ticket = m_listRequest.next();
    RequestIndicator::show(UserAPI::getHistoryAdvicesWithUserId(
        UserAPI::getUserId(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
        QString::number(page), kPageSize,
        [self, page, ticket](const QVariant& reply, const HttpError& error) {
            // The counters are the app's: they follow a reply that
            // comes after the page has gone too.
            if (!error && ReplyEnvelope::code(reply) == ReplyEnvelope::Success)
                PVUnreadService::listLoaded(PVUnreadService::Polls);
            if (self && self->m_listRequest.isNewest(ticket)) self->handleReply(page, reply, error);
        }));
}

// Choices are saved under the poll's "id" because the new read may put a poll in another section:
// what was chosen in section 0 must follow its poll to section 1 if a newer poll now comes first.
void PVAdviceVC::readAgain(ActGate::Settled settled) {
    m_readSettled = std::move(settled);
    m_keptChoices.clear();
    for (int section = 0; section < m_arryData.size(); ++section)
        m_keptChoices.insert(Values::textOrEmpty(poll(section), "id"),
                             m_voteResultMutableDic.value(key(section)));
    m_pageNum = 1;
    loadData();
}

// Empties m_readSettled before calling it, so one read is reported once and a new read started
// from within the callback isn't wiped. When no read is pending this just drops the kept choices.
void PVAdviceVC::endRead(bool read) {
    m_keptChoices.clear();
    if (ActGate::Settled settled = std::exchange(m_readSettled, {})) settled(read);
}

// Handles the reply to the newest request. A transport error becomes code -1, so it can't pass for
// success in the checks below.
void PVAdviceVC::handleReply(int page, const QVariant& reply, const HttpError& error) {
    m_adviceTableVivew->refreshHeader()->endRefreshing();
    m_adviceTableVivew->refreshFooter()->endRefreshing();
    ProgressHUD::dismiss(this);
    const int pageHeight = Screen::height() - NavigationController::kContentTopUnderOpaqueBar;
    const int code = error ? -1 : ReplyEnvelope::code(reply);
    // The choices a read after a vote keeps; the read ends with this load.
    const QMap<QString, QMap<QString, bool>> kept = std::exchange(m_keptChoices, {});
    // Comes before the branches so that each way out of this method has already settled the gate.
    // The kept choices were moved to a local first, because endRead() clears the member.
    endRead(code == ReplyEnvelope::Success);
    if (error) {
        showFailure(1, kNetworkTip, BasePageSupport::kDefaultReloadTitle, pageHeight);
        return;
    }
    if (code == ReplyEnvelope::LoginTakenOver) {
        UIAlertTool::showLoginOutAlertView(this, {}, {}, true);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        showFailure(1, kBadDataTip, BasePageSupport::kDefaultReloadTitle, Screen::height());
        return;
    }
    const QVariantMap result = reply.toMap().value(ReplyEnvelope::Result).toMap();
    const qint64 pageNo = Numbers::saturatedInteger(result.value(QStringLiteral("pageNo")));
    // There is a next page while pageNo is below totalPage: 2 of 3 allows another load, 3 of 3
    // does not. Failed replies return earlier and leave the pager as it was.
    m_pager.showed(page, pageNo < Numbers::saturatedInteger(result.value(QStringLiteral("totalPage"))));
    const QVariant list = result.value(ReplyEnvelope::Result);
    // A missing list counts as "no polls" on page 1 alone; on a further page the polls already
    // shown stay.
    if (page == 1 && Foundation::isNil(list)) {
        showFailure(0, kEmptyTip, BasePageSupport::kDefaultReloadTitle, pageHeight);
        return;
    }
    // The failure view may still be up from an earlier load and would cover the table.
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    QVariantList polls;
    for (const QVariant& record : Values::list(list))
        polls.append(AdvicePoll::withParsedOptions(record.toMap()));
    if (page == 1)
        m_arryData = polls;
    else
        m_arryData.append(polls);
    // Every load clears the choices not voted yet, a further page's too.
    for (int section = 0; section < m_arryData.size(); ++section) {
        // The loop covers the earlier pages' polls too. An ended poll without the resident's vote
        // is passed over, since it takes no choices.
        const QVariantMap record = poll(section);
        if (AdvicePoll::hasEnded(record) && !AdvicePoll::hasVoted(record)) continue;
        QMap<QString, bool> flags;
        const QMap<QString, bool> before = AdvicePoll::showsResults(record)
                                               ? QMap<QString, bool>()
                                               : kept.value(Values::textOrEmpty(record, "id"));
        // Each option gets an entry, false unless a kept choice says otherwise. With three options
        // and row 1 kept as chosen the flags become false, true, false; in an ordinary load, where
        // nothing is kept, they are all false.
        for (int row = 0; row < options(section).size(); ++row)
            flags.insert(key(row), before.value(key(row)));
        m_voteResultMutableDic.insert(key(section), flags);
    }
    m_adviceTableVivew->reloadData();
}

void PVAdviceVC::showFailure(int status, const QString& tip, const QString& buttonTitle, int height) {
    addloadfaildViewWithYPoint(0, Screen::width(), height, status, tip, buttonTitle);
}

void PVAdviceVC::goToBind() {
    PropertyListPage::goToBind(this);
}

// The failure view has one button for two purposes, told apart by its text: the binding title
// opens the binding page, and any other text, or no sender, loads page 1.
void PVAdviceVC::reloadData(QAbstractButton* sender) {
    if (sender && sender->text() == kGoBindTitle) {
        goToBind();
        return;
    }
    m_pageNum = 1;
    loadData();
}

// Runs after a counted vote. The flags go first, so the old choices are not shown while the list
// loads again.
void PVAdviceVC::popView() {
    m_voteResultMutableDic.clear();
    m_pageNum = 1;
    loadData();
}

// Option texts in row order. The row count, the cell kind, the heights and the vote all depend on
// this list's length, so they must keep using the same source.
QStringList PVAdviceVC::options(int section) const {
    QStringList texts;
    for (const QVariant& option : Values::list(poll(section), AdvicePoll::Cnt))
        texts.append(Foundation::textOf(option));
    return texts;
}

// --- the table ---

int PVAdviceVC::numberOfSections(TableView*) {
    return int(m_arryData.size());
}

// One row more than there are options: three options take rows 0 to 2 and the vote button takes
// row 3.
int PVAdviceVC::numberOfRowsInSection(TableView*, int section) {
    return int(options(section).size()) + 1;
}

TableViewCell* PVAdviceVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const bool last = indexPath.row == options(indexPath.section).size();
    const bool results = AdvicePoll::showsResults(poll(indexPath.section));
    // Each cell kind has its own identifier, so a reused cell has the class that configureCell()
    // looks for with its casts.
    const QString identifier =
        last ? AdviceCells::kSubmitCell : (results ? AdviceCells::kResultCell : AdviceCells::kVoteCell);
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        if (last)
            cell = new AdviceCells::SubmitCell;
        else if (results)
            cell = new AdviceCells::ResultCell;
        else
            cell = new AdviceCells::VoteCell;
        // The cells' buttons act through the page, which finds their row.
        if (auto* submit = qobject_cast<AdviceCells::SubmitCell*>(cell)) {
            // Connected once, when the cell is made. A reused cell keeps this connection, so it
            // must not capture an index path; selectOption() looks up the row at the time of the
            // click.
            QPushButton* vote = submit->voteButton();
            connect(vote, &QPushButton::clicked, this, [this, vote] { selectOption(vote); });
        } else if (auto* option = qobject_cast<AdviceCells::VoteCell*>(cell)) {
            QPushButton* check = option->checkButton();
            connect(check, &QPushButton::clicked, this, [this, check] { selectOption(check); });
        }
    }
    configureCell(cell, indexPath);
    return cell;
}

// Cells are reused, so each branch sets every property that another poll may have left different,
// such as the vote button's text, colours and enabled state.
void PVAdviceVC::configureCell(TableViewCell* cell, const IndexPath& indexPath) {
    const QVariantMap record = poll(indexPath.section);
    const QStringList texts = options(indexPath.section);
    const int row = indexPath.row;
    if (auto* submit = qobject_cast<AdviceCells::SubmitCell*>(cell)) {
        QPushButton* vote = submit->voteButton();
        Bootstrap::addDefaultStyleWithHighlighted(vote, true, 18);
        if (AdvicePoll::showsResults(record)) {
            const bool ended = AdvicePoll::hasEnded(record);
            vote->setText(ended ? QStringLiteral("投票已结束") : QStringLiteral("我已投票"));
            setTitleColour(vote, ended ? QColor::fromRgbF(0.502f, 0.502f, 0.502f) : QColor(Qt::white));
            // Both states need the colour, because the button is drawn in its disabled state as
            // soon as it is switched off.
            for (int state : {Bootstrap::StateNormal, Bootstrap::StateDisabled})
                Bootstrap::setBackgroundColor(vote, QColor::fromRgbF(0.8f, 0.8f, 0.8f), state);
            vote->setEnabled(false);
        } else {
            vote->setText(QStringLiteral("我要投票"));
            setTitleColour(vote, Qt::white);
            for (int state : {Bootstrap::StateNormal, Bootstrap::StateDisabled})
                Bootstrap::setBackgroundColor(vote, PropertyLook::amberColor(), state);
            // Undoes the disabling left by a poll with results or by a vote sent from this same
            // button.
            vote->setEnabled(true);
        }
        return;
    }
    if (auto* result = qobject_cast<AdviceCells::ResultCell*>(cell)) {
        PropertyLook::labelWithTag(cell->contentView(), AdviceCells::kTextTag)->setText(texts.value(row));
        const QStringList counts = AdvicePoll::counts(record);
        // A count the reply leaves out is 0.
        const QString count = row < counts.size() ? counts.at(row) : QStringLiteral("0");
        // The bar and the percentage share one ratio, this option's count against the total of the
        // poll's counts, so they can't disagree.
        const float ratio = AdvicePoll::ratio(count, AdvicePoll::total(counts));
        PropertyLook::labelWithTag(cell->contentView(), AdviceCells::kCountTag)->setText(count);
        PropertyLook::labelWithTag(cell->contentView(), AdviceCells::kPercentTag)
            ->setText(AdvicePoll::percentText(ratio));
        result->setBar(ratio, AdvicePoll::barColor(row));
        return;
    }
    auto* option = qobject_cast<AdviceCells::VoteCell*>(cell);
    if (!option) return;
    QPushButton* check = option->checkButton();
    // The button shown for (section, row) mirrors the option's flag.
    for (auto& shown : m_currnetVoteResultMutableDic)
        for (auto it = shown.begin(); it != shown.end();)
            it = it.value() == check ? shown.erase(it) : std::next(it);
    m_currnetVoteResultMutableDic[key(indexPath.section)].insert(key(row), check);
    check->setChecked(m_voteResultMutableDic.value(key(indexPath.section)).value(key(row)));
    check->setEnabled(true);
    PropertyLook::labelWithTag(cell->contentView(), AdviceCells::kTextTag)->setText(texts.value(row));
    const bool single = AdvicePoll::isSingleChoice(record);
    QIcon icon;
    icon.addPixmap(Image::named(single ? QStringLiteral("opinionCollection_radioNormal")
                                       : QStringLiteral("opinionCollect_checkbox")),
                   QIcon::Normal, QIcon::Off);
    // Qt picks the On pixmap while the button is checked, so setChecked() alone switches the
    // picture and choose() doesn't touch the icon.
    icon.addPixmap(Image::named(single ? QStringLiteral("opinionCollection_radioSelected")
                                       : QStringLiteral("opinionCollect_checkboxSelected")),
                   QIcon::Normal, QIcon::On);
    check->setIcon(icon);
}

// Must pick the cell kind by the same tests as cellForRowAtIndexPath(), or a row gets the height
// of another kind of cell.
std::optional<qreal> PVAdviceVC::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    const QStringList texts = options(indexPath.section);
    if (indexPath.row == texts.size()) return AdviceCells::SubmitCell::kHeight;
    const QString text = texts.value(indexPath.row);
    if (AdvicePoll::showsResults(poll(indexPath.section)))
        return AdviceCells::ResultCell::heightFor(text, Screen::width());
    return AdviceCells::VoteCell::heightFor(text, Screen::width());
}

std::optional<qreal> PVAdviceVC::heightForHeaderInSection(TableView*, int section) {
    const qreal width = Screen::width();
    // Sizes grow with screens wider than 375 and never shrink below the base: a width of 750 gives
    // 2, a width of 320 gives 1. The title is measured at the scaled font size and the extra
    // height is scaled alike.
    const qreal scale = width > 375 ? width / 375 : 1;
    const QString title = Foundation::textOf(poll(section).value(QStringLiteral("title")));
    return C_lableHight::getHeight(title, width - 55, AdviceCells::kTitleFontSize * scale).height() +
           AdviceCells::kHeaderExtra * scale;
}

QWidget* PVAdviceVC::viewForHeaderInSection(TableView*, int section) {
    QWidget* header = Nib::load(AdviceCells::kHeaderNib);
    if (!header) return nullptr;
    PropertyLook::setTextColor(header, PropertyLook::textColor());
    // A plain child widget doesn't paint its Window colour by itself, so the white below would
    // have no effect without this.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    header->setPalette(palette);
    const QVariantMap record = poll(section);
    PropertyLook::labelWithTag(header, 1001)->setText(Values::text(record, "viides"));
    PropertyLook::labelWithTag(header, 1002)
        ->setText(AdvicePoll::hasEnded(record) ? QStringLiteral("结束") : QStringLiteral("进行中"));
    PropertyLook::labelWithTag(header, 1003)->setText(Values::text(record, "end"));
    PropertyLook::labelWithTag(header, 1004)->setText(Values::text(record, "title"));
    PropertyLook::labelWithTag(header, 1005)
        ->setText(AdvicePoll::isSingleChoice(record) ? QStringLiteral("单选") : QStringLiteral("多选"));
    PropertyLook::labelWithTag(header, 1006)
        ->setText(QStringLiteral("%1人参加投票").arg(Values::text(record, "num")));
    return header;
}

std::optional<qreal> PVAdviceVC::heightForFooterInSection(TableView*, int) {
    return kFooterHeight;
}

QWidget* PVAdviceVC::viewForFooterInSection(TableView*, int) {
    QWidget* footer = PropertyLook::filled(nullptr, PropertyLook::stripColor());
    footer->setObjectName(QStringLiteral("tableViewFooter"));
    footer->resize(Screen::width(), int(kFooterHeight));
    return footer;
}

// A tap on the vote row beside the button does nothing, because choose() refuses the row after the
// last option.
void PVAdviceVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    choose(indexPath);
}

// --- choosing and voting ---

void PVAdviceVC::selectOption(QAbstractButton* sender) {
    // The sender sits somewhere inside a cell, so the parents are climbed until one is a table
    // cell.
    TableViewCell* cell = nullptr;
    for (QWidget* up = sender; up && !cell; up = up->parentWidget())
        cell = qobject_cast<TableViewCell*>(up);
    if (!cell) return;
    const IndexPath indexPath = m_adviceTableVivew->indexPathForCell(cell);
    // Guards against a cell the table no longer places in a valid section of the current polls.
    if (indexPath.section < 0 || indexPath.section >= m_arryData.size()) return;
    if (indexPath.row == options(indexPath.section).size()) {
        voteWithIndexPath(indexPath, sender);
        return;
    }
    choose(indexPath);
}

void PVAdviceVC::choose(const IndexPath& indexPath) {
    const QVariantMap record = poll(indexPath.section);
    if (AdvicePoll::showsResults(record) || indexPath.row >= options(indexPath.section).size()) return;
    const QString section = key(indexPath.section);
    const QString row = key(indexPath.row);
    QMap<QString, bool>& flags = m_voteResultMutableDic[section];
    if (AdvicePoll::isSingleChoice(record)) {
        // Radio buttons: clearing all flags first makes the flip below always end in true, so
        // tapping the chosen option again keeps it chosen. With check boxes the flip turns just
        // the tapped option on or off.
        for (auto it = flags.begin(); it != flags.end(); ++it)
            it.value() = false;
        for (const QPointer<QAbstractButton>& shown : m_currnetVoteResultMutableDic.value(section))
            if (shown) shown->setChecked(false);
    }
    flags[row] = !flags.value(row);
    // Writes the flag back to the button, which brings a row tap and a button click, where the
    // button may have toggled itself, to the same state. A row not on screen has no button here;
    // its flag is applied when its cell is configured.
    if (QAbstractButton* shown = m_currnetVoteResultMutableDic.value(section).value(row))
        shown->setChecked(flags[row]);
}

void PVAdviceVC::voteWithIndexPath(const IndexPath& indexPath, QAbstractButton* voteButton) {
    const QMap<QString, bool> flags = m_voteResultMutableDic.value(key(indexPath.section));
    QList<bool> chosen;
    // Counts through the rows so that the choice has one place per option in display order: with
    // the second of three options chosen, the list is false, true, false.
    for (int row = 0; row < options(indexPath.section).size(); ++row)
        chosen.append(flags.value(key(row)));
    const QString choice = AdvicePoll::choiceText(chosen);
    Log::write(QStringLiteral("投票结果：%1").arg(choice));
    // Checked before the gate is asked, so a tap with nothing chosen doesn't begin an act that no
    // request would end.
    if (!chosen.contains(true)) {
        StatusMessage::show(kChooseFirst);
        return;
    }
    // After a vote not answered as counted, the tap waits for the polls read again.
    if (!m_gate->begin()) return;
    voteButton->setEnabled(false);
    const QVariantMap record = poll(indexPath.section);
    static const AccountReply::Rules rules{
        .loginTakenOver = true, .reLoginBack = false, .refusalText = QStringLiteral("出错了，请稍后再试！")};
    // The completion is wrapped by endingAct(), which ties the end of the gate's act to the
    // request's answer. On success popView() loads the polls again, and the voted poll then shows
    // its results.
    RequestIndicator::show(UserAPI::adviceSubmitWithUserId(
        UserInfoHelper::share()->getUserId(), AccountSupport::fieldOf(record.value(QStringLiteral("viid"))),
        AccountSupport::fieldOf(record.value(QStringLiteral("id"))), choice,
        AccountReply::endingAct(m_gate, PropertyListPage::sendCompletion(this, voteButton, rules, kVoted,
                                                                         [this] { popView(); }))));
}
