#pragma once

#include "NLMainTableViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

class ScrollView;

// The page the search pushes when a keyword finds no product: "我们没有找到与 “<keyword>” 相关的
// 商品或者店铺" (centred while it fits on one line, else left aligned), a button back to the
// search, a sort bar that only changes its own look, and below, on the base page's band and grid,
// the products suggested to the selected village ("interested"). The title field never takes
// input: a tap returns to the search page; the back button returns to the stack's first page.
//
// Object names for tests: "headerView", "msgLabel", "reSearchBtn", "morenBtn", "sellAmountBtn",
// "priceAmountBtn", "underlineLabel", "scollerView", "noDataDisPlayView", "titleField"; a sort
// button's picture name is its "imageName" property.
class LSSearchNoResultController final : public NLMainTableViewController {
    Q_OBJECT
public:
    static constexpr double kUnderlineSeconds = 0.25;
    static inline const QString kMessageFormat = QStringLiteral("我们没有找到与 “%@” 相关的商品或者店铺");

    explicit LSSearchNoResultController(QObject* parent = nullptr);
    ~LSSearchNoResultController() override;

    static LSSearchNoResultController* controllerWithSearchWord(const QString& searchWord);
    void initWithSearchWord(const QString& searchWord) { m_searchWord = searchWord; }

    QString searchWord() const { return m_searchWord; }
    // The outer scroll view's content height: the window's height less 64, 50 and 200 on a tall
    // screen (height × scale above 960 pixels), else less 150.
    static int contentHeight();

    void getNeedData(const QVariant& unused = {});
    void orderRules(QPushButton* sender);
    void moveUnderLineLabelWithAnimationWith(QPushButton* button);
    void reSearchBtnClick();

    QWidget* headerView() const { return m_headerView; }
    QLabel* msgLabel() const { return m_msgLabel; }
    QPushButton* reSearchBtn() const { return m_reSearchBtn; }
    QPushButton* morenBtn() const { return m_morenBtn; }
    QPushButton* sellAmountBtn() const { return m_sellAmountBtn; }
    QPushButton* priceAmountBtn() const { return m_priceAmountBtn; }
    QLabel* underlineLabel() const { return m_underlineLabel; }
    ScrollView* scollerView() const { return m_scollerView; }
    QLineEdit* titleField() const { return m_titleField; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildUI();
    void buildTitleField();
    void buildRecommendationView();
    void layoutContent();

    QString m_searchWord;
    QPointer<QWidget> m_headerView;
    QPointer<QLabel> m_msgLabel;
    QPointer<QPushButton> m_reSearchBtn;
    QPointer<QPushButton> m_morenBtn;
    QPointer<QPushButton> m_sellAmountBtn;
    QPointer<QPushButton> m_priceAmountBtn;
    QPointer<QLabel> m_underlineLabel;
    QPointer<ScrollView> m_scollerView;
    QPointer<QWidget> m_noDataDisPlayView;
    QPointer<QWidget> m_container;
    QPointer<LayoutConstraint> m_containerHeight;
    QPointer<QLineEdit> m_titleField;
};
