#pragma once

#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QPushButton>
#include <QStringList>

// The mall's product search: a search field as the navigation bar's left item with "取消" at the
// right, and the resident's last ten keywords (SearchRecord) below. A keyword submitted from the
// keyboard or tapped in the history is first tried with a small probe of "products/search": with
// products the product list opens in keyword mode, without the no-result page. The field never
// holds more than 20 UTF-16 units or an emoji.
//
// Object names for tests: "tableView", "headerView", "footerView", "footerViewLable",
// "cleanAllBtn", "cancelButton"; the field is the platform's SearchBar ("SearchBarTextField");
// history rows carry their arrow button "recordArrow".
class LSSearchController final : public LSBaseViewController,
                                 public SearchBarDelegate,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 20;
    static constexpr int kRowHeight = 40;
    static inline const QString kProbePath = QStringLiteral("products/search");

    explicit LSSearchController(QObject* parent = nullptr);
    ~LSSearchController() override;

    // The input guard: while `text` holds an emoji or more than 20 UTF-16 units, the composed
    // character before `cursor` goes (a whole surrogate pair or sequence, never half of one).
    // Gives the text and the cursor after.
    static std::pair<QString, int> guardedText(QString text, int cursor);

    QStringList recordArr() const { return m_recordArr; }

    void getDataFromNetWithKeyWord(const QString& keyword);
    void getDataFormFile();
    void overrideReloadData();
    void cleanBtnClick();
    void rightBtnClick();
    void cellRightBtnClick(int row);

    SearchBar* seatchBar() const { return m_seatchBar; }
    TableView* tableView() const { return m_tableView; }
    QWidget* footerView() const { return m_footerView; }
    QWidget* footerViewLable() const { return m_footerViewLable; }
    QPushButton* cleanAllBtn() const { return m_cleanAllBtn; }

    void searchBarTextDidChange(SearchBar* searchBar, const QString& text) override;
    void searchBarSearchButtonClicked(SearchBar* searchBar) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildUI();
    void endEditing();
    void probeReply(const QString& keyword, const QVariant& reply, bool failed, bool cancelled);

    QStringList m_recordArr;
    QPointer<SearchBar> m_seatchBar;
    QPointer<TableView> m_tableView;
    QPointer<QWidget> m_footerView;
    QPointer<QWidget> m_footerViewLable;
    QPointer<QPushButton> m_cleanAllBtn;
    bool m_shownOnce = false;
};
