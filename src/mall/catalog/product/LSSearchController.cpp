/*
 * Runs the search page: it keeps the list of past keywords, guards what is typed, and turns a
 * keyword into one small request whose reply picks the page to open next. viewDidLoad builds the
 * bar and the table before it reads the history, because the reload after the read works on the
 * table. The keyboard's search button and a tapped row both end in getDataFromNetWithKeyWord,
 * whose reply comes back through probeReply. m_recordArr is the list on show and SearchRecord
 * keeps the stored one; the two can differ in order for a while.
 */
#include "LSSearchController.h"

#include "LSSearchNoResultController.h"
#include "LSSecondViewController.h"
#include "SearchRecord.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"
#include "ui/PVValidatieTool.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace {
const QString kHistoryCellIdentifier = QStringLiteral("cellID");
const QString kNoEmoji = QStringLiteral("不能含有特殊表情");
const QString kChooseVillage = QStringLiteral("请选择小区");
const QColor kLine(218, 218, 218);
constexpr double kRefusedSeconds = 0.5;

// One test for both the field's handler and guardedText, so that they agree on when text must be
// cut. A text of exactly 20 units passes; a character stored as a surrogate pair counts as two.
bool needsTrimming(const QString& text) {
    return text.size() > LSSearchController::kMaxLength || PVValidatieTool::stringContainsEmoji(text);
}

// --- the page's layout file: the header, the two footers ---

QWidget* makeHeaderView(int width) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("headerView"));
    header->resize(width, 40);
    Layer::of(header)->setBorderWidth(0.5);
    Layer::of(header)->setBorderColor(kLine);
    auto* title = new QLabel(QStringLiteral("历史搜索"), header);
    title->setFont(Font::systemFontOfSize(14));
    title->setStyleSheet(QStringLiteral("QLabel { color: rgb(102, 102, 102); background: transparent; }"));
    title->setGeometry(15, 0, width - 30, 40);
    return header;
}

// Made without a parent, because the table takes it over once it is set as the footer.
QLabel* makeFooterLabel(int width) {
    auto* label = new QLabel(QStringLiteral("暂无搜索记录"));
    label->setObjectName(QStringLiteral("footerViewLable"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Font::systemFontOfSize(14));
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(153, 153, 153); background: transparent; }"));
    label->resize(width, 80);
    return label;
}
} // namespace

LSSearchController::LSSearchController(QObject* parent)
    : LSBaseViewController(parent) {}

// The table and the bar point back at this page, so both are detached before it goes. The checks
// cover a page whose view was never loaded and widgets that were deleted earlier, since a QPointer
// reads as null in both cases.
LSSearchController::~LSSearchController() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (m_seatchBar) m_seatchBar->setDelegate(nullptr);
}

std::pair<QString, int> LSSearchController::guardedText(QString text, int cursor) {
    // A cursor outside the text is pulled to the nearer end, which keeps the removal below in
    // range.
    cursor = qBound(0, cursor, int(text.size()));
    // Each round removes one character before the cursor and moves the cursor back, so the loop
    // must end, at the latest at position 0. With 22 plain letters and the cursor at 5, the fifth
    // and then the fourth letter go, which leaves 20 letters and the cursor at 3.
    while (needsTrimming(text) && cursor > 0) {
        // The finder is made anew in each round because its boundaries belong to the text it was
        // given, and that text has just been shortened.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        graphemes.setPosition(cursor);
        const qsizetype start = graphemes.toPreviousBoundary();
        // toPreviousBoundary gives -1 when it finds no boundary; stepping back a single unit then
        // keeps the loop moving.
        const int from = start < 0 ? cursor - 1 : int(start);
        text.remove(from, cursor - from);
        cursor = from;
    }
    return {text, cursor};
}

void LSSearchController::loadView() {
    auto* view = new QWidget;
    // The page starts below the opaque bar, so the bar's share is taken off the screen height.
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(view->rect());
    setView(view);
}

void LSSearchController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    buildUI();
    getDataFormFile();
}

void LSSearchController::buildUI() {
    const int width = Screen::width();
    m_tableView->setTableHeaderView(makeHeaderView(width));
    // The same height that heightForRowAtIndexPath answers; both read kRowHeight, so change it
    // there.
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setBackgroundColor(QColor::fromRgbF(0.965f, 0.965f, 0.965f));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    m_seatchBar = new SearchBar;
    m_seatchBar->setAutoFillBackground(false);
    // Three quarters of the width, cut to a whole number: 240 on a screen 320 wide, which leaves
    // 80 for the cancel button and the margins.
    m_seatchBar->setFixedSize(int(width * 0.75), 30);
    m_seatchBar->setPlaceholder(QStringLiteral("寻找你喜欢的商品"));
    m_seatchBar->setDelegate(this);
    QLineEdit* field = m_seatchBar->textField();
    field->addAction(QIcon(Image::named(QStringLiteral("public_SearchBarImage"))),
                     QLineEdit::LeadingPosition);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(255, 255, 255, 0.5); border: none; "
                                        "border-radius: 15px; color: rgb(100, 100, 100); padding: 0 6px; }"));
    // The placeholder has a palette role of its own; it gets the same grey as the typed text in
    // the style sheet above.
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(100, 100, 100));
    field->setPalette(palette);
    // The search field takes the left place in the bar, where the back button would stand, so
    // leaving is up to the cancel button at the right.
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(m_seatchBar, this));

    auto* cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFixedSize(35, 30);
    // A click on the button does not take the focus from the field; rightBtnClick ends the editing
    // itself.
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setFont(Font::systemFontOfSize(14));
    cancel->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: rgb(48, 32, 28); }"));
    connect(cancel, &QPushButton::clicked, this, &LSSearchController::rightBtnClick);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(cancel, this));
}

void LSSearchController::viewDidAppear(bool animated) {
    LSBaseViewController::viewDidAppear(animated);
    // The keyboard is up when the page is first shown.
    if (!m_shownOnce && m_seatchBar) m_seatchBar->becomeFirstResponder();
    // Stays set for the life of the page, so coming back from a pushed page does not raise the
    // keyboard over the history again.
    m_shownOnce = true;
}

void LSSearchController::viewWillDisappear(bool animated) {
    // Ends the editing whichever way the page is left, by cancelling or by a page pushed over it.
    endEditing();
    LSBaseViewController::viewWillDisappear(animated);
}

void LSSearchController::endEditing() {
    if (m_seatchBar) m_seatchBar->resignFirstResponder();
}

void LSSearchController::rightBtnClick() {
    endEditing();
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// --- the history ---

void LSSearchController::getDataFormFile() {
    // Replaces the shown list with the stored one, so an order that was held only in memory is
    // lost here.
    m_recordArr = SearchRecord::read();
    overrideReloadData();
}

// Redraws the rows and picks the footer that fits the list: the clear button while there are
// keywords, the "暂无搜索记录" note when there are none. A footer that already fits is kept.
void LSSearchController::overrideReloadData() {
    m_tableView->reloadData();
    const int width = Screen::width();
    // The table deletes a footer it lets go of, so each choice makes its footer anew.
    QWidget* current = m_tableView->tableFooterView();
    if (!m_recordArr.isEmpty()) {
        // The test of current itself is needed: before a footer is set, both pointers are null and
        // would compare equal, and the page would stay without one.
        if (current && current == m_footerView) return;
        auto* footer = new QWidget;
        footer->setObjectName(QStringLiteral("footerView"));
        footer->resize(width, 80);
        Layer::of(footer)->setBorderWidth(0.5);
        Layer::of(footer)->setBorderColor(Qt::transparent);
        auto* clean = new QPushButton(QStringLiteral("清空历史记录"), footer);
        clean->setObjectName(QStringLiteral("cleanAllBtn"));
        clean->setFocusPolicy(Qt::NoFocus);
        clean->setFont(Font::systemFontOfSize(14));
        clean->setStyleSheet(QStringLiteral("QPushButton { background: white; color: rgb(102, 102, 102); "
                                            "border: 0.5px solid rgb(215, 215, 215); border-radius: 5px; }"));
        // Centred by hand: on a screen 320 wide the button, 160 wide, starts at 80.
        clean->setGeometry((width - 160) / 2, 23, 160, 34);
        connect(clean, &QPushButton::clicked, this, &LSSearchController::cleanBtnClick);
        m_cleanAllBtn = clean;
        m_footerView = footer;
        m_tableView->setTableFooterView(footer);
    } else {
        // On the first load with an empty history both pointers are null, so here too current is
        // tested first.
        if (current && current == m_footerViewLable) return;
        m_footerViewLable = makeFooterLabel(width);
        m_tableView->setTableFooterView(m_footerViewLable);
    }
}

void LSSearchController::cleanBtnClick() {
    // The empty list is stored first and then read back, so the rows and the footer follow what
    // the store really holds.
    SearchRecord::write({});
    getDataFormFile();
}

void LSSearchController::cellRightBtnClick(int row) {
    // The row number comes from a property on a reused cell, so it is checked against the list as
    // it is now. A valid one only puts the keyword in the field for editing; unlike a tap on the
    // row, it starts no search.
    if (row < 0 || row >= m_recordArr.size() || !m_seatchBar) return;
    m_seatchBar->setText(m_recordArr.at(row));
    m_seatchBar->becomeFirstResponder();
}

int LSSearchController::numberOfRowsInSection(TableView*, int) {
    return int(m_recordArr.size());
}

TableViewCell* LSSearchController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kHistoryCellIdentifier);
    // The fixed parts are made once per cell; what depends on the row is set further down on each
    // call, for new and reused cells alike.
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, kHistoryCellIdentifier);
        Layer::of(cell)->setBorderWidth(0.5);
        Layer::of(cell)->setBorderColor(kLine);
        cell->setBackgroundColor(Qt::white);
        cell->textLabel()->setFont(Font::systemFontOfSize(14));
        auto* arrow = new QPushButton(cell);
        arrow->setObjectName(QStringLiteral("recordArrow"));
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFlat(true);
        arrow->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        arrow->setIcon(QIcon(Image::named(QStringLiteral("剪头"))));
        // Ends 10 short of the right edge: on a screen 320 wide it spans 275 to 310.
        arrow->setGeometry(Screen::width() - 45, 0, 35, 44);
        const QPointer<LSSearchController> self(this);
        // The row is read from the property at the moment of the click instead of being captured
        // here. A cell made for row 0 may be showing row 7 by then, and the captured number would
        // pick the wrong keyword.
        connect(arrow, &QPushButton::clicked, this, [self, arrow] {
            if (self) self->cellRightBtnClick(arrow->property("row").toInt());
        });
    }
    // value() gives an empty string for a row outside the list, where at() would assert.
    cell->textLabel()->setText(m_recordArr.value(indexPath.row));
    if (auto* arrow = cell->findChild<QPushButton*>(QStringLiteral("recordArrow"))) {
        arrow->setProperty("row", indexPath.row);
        // Kept above the cell's other children, so that none of them covers the arrow and takes
        // its clicks.
        arrow->raise();
    }
    return cell;
}

std::optional<qreal> LSSearchController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

void LSSearchController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_recordArr.size()) return;
    // A copy, not a reference: m_recordArr is replaced two lines below, while the keyword is still
    // needed for the search.
    const QString keyword = m_recordArr.at(indexPath.row);
    const QStringList moved = SearchRecord::movedToFront(m_recordArr, keyword);
    m_recordArr = moved;
    overrideReloadData();
    // Stored before the search starts, so the new order holds even if the keyword is then refused
    // or the request fails.
    SearchRecord::write(moved);
    getDataFromNetWithKeyWord(keyword);
}

void LSSearchController::scrollViewWillBeginDragging(ScrollView*) {
    endEditing();
}

// --- the field ---

void LSSearchController::searchBarTextDidChange(SearchBar* searchBar, const QString& text) {
    // Text within the limits is left alone, so ordinary typing never goes through setText, which
    // would move the cursor.
    if (!needsTrimming(text)) return;
    QLineEdit* field = searchBar->textField();
    const auto [kept, cursor] = guardedText(text, field->cursorPosition());
    field->setText(kept);
    // setText leaves the cursor at the end of the line; this puts it back where the removal
    // happened, so typing goes on in the middle of a text.
    field->setCursorPosition(cursor);
}

void LSSearchController::searchBarSearchButtonClicked(SearchBar* searchBar) {
    endEditing();
    const QString text = searchBar->text();
    // The spaces are removed from a copy, just for this test. A field of spaces alone starts
    // nothing, while any other text is searched for and remembered as typed, with its spaces.
    if (QString(text).remove(QLatin1Char(' ')).isEmpty()) return;
    getDataFromNetWithKeyWord(text);
    // The history follows whatever the probe's checks decided.
    if (m_recordArr.contains(text)) {
        // Shown in its new place only; the file takes the order with its next write.
        m_recordArr = SearchRecord::movedToFront(m_recordArr, text);
        overrideReloadData();
    } else {
        // A new keyword is stored first and read back, so the page shows the list as SearchRecord
        // keeps it.
        SearchRecord::write(SearchRecord::withNewest(m_recordArr, text));
        getDataFormFile();
    }
}

// --- the probe ---

void LSSearchController::getDataFromNetWithKeyWord(const QString& keyword) {
    // Checked here as well as in the field, because a keyword tapped in the history does not pass
    // through the field's guard.
    if (PVValidatieTool::stringContainsEmoji(keyword)) {
        StatusMessage::show(kNoEmoji);
        return;
    }
    const QString villageId = UserInfoHelper::share()->getSelectVillageId();
    // The request carries the village, so without a chosen one the method stops with a message.
    // The caller is not told and updates the history all the same.
    if (villageId.isEmpty()) {
        StatusMessage::show(kChooseVillage);
        return;
    }
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    // Ten entries from the start are enough: the reply serves only to tell whether there is a
    // product at all, and the product list is given the keyword, not these entries.
    const QVariantMap fields = IdentityFields::mallUserNow(
        IdentityFields::mallVillage(villageId, {{QStringLiteral("keyword"), keyword},
                                                {QStringLiteral("type"), QStringLiteral("default")},
                                                {QStringLiteral("sort"), QStringLiteral("asc")},
                                                {QStringLiteral("start"), 0},
                                                {QStringLiteral("count"), 10}}));
    // The reply can arrive after the page has been closed; the guarded pointer then reads null and
    // the reply is dropped.
    const QPointer<LSSearchController> self(this);
    HttpTask* request = MallRequest::send(
        client, QStringLiteral("POST"), kProbePath, fields,
        [self, keyword](const QVariant& reply, const FailedRequest& failure) {
            if (self) self->probeReply(keyword, reply, failure.isFailure(), failure.error.isCancelled());
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSSearchController::probeReply(const QString& keyword, const QVariant& reply, bool failed,
                                    bool cancelled) {
    // Asked before the failure, so that a cancelled request which also counts as failed shows no
    // network error.
    if (cancelled) return; // the resident cancelled the busy indicator
    if (failed) {
        ProgressHUD::showError(MallPageSupport::kNetworkError, MallPageSupport::kErrorSeconds);
        return;
    }
    const int code = ReplyEnvelope::code(reply);
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (code == ReplyEnvelope::Success && data.typeId() == QMetaType::QVariantMap) {
        ProgressHUD::dismiss(this);
        const QVariant content =
            data.toMap().value(QStringLiteral("pageResultList")).toMap().value(QStringLiteral("content"));
        // A reply without "pageResultList" or "content" gives an invalid value here, which counts
        // as no products and leads to the no-result page.
        const bool hit = content.typeId() == QMetaType::QVariantList && !content.toList().isEmpty();
        ViewController* next = nullptr;
        if (hit) {
            auto* list = qobject_cast<LSSecondViewController*>(
                Storyboard::instantiate(MallCatalogScenes::kProductList));
            if (list) {
                list->setKeyWord(keyword);
                list->setIsSearchResult(true);
            }
            next = list;
        } else {
            next = LSSearchNoResultController::controllerWithSearchWord(keyword);
        }
        // Pushing hands the new page to the navigation stack. If this page is on no stack, the new
        // one has no owner and is deleted here; deleting a null pointer does nothing.
        if (next && navigationController())
            navigationController()->pushViewController(next, true);
        else
            delete next;
        return;
    }
    // Success gets this far only when the data was not a map, as the branch above returns.
    if (code == ReplyEnvelope::Success) {
        StatusMessage::show(MallPageSupport::kUpdating);
    } else if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
    } else {
        ProgressHUD::showError(MallPageSupport::kDataError, kRefusedSeconds);
    }
}
