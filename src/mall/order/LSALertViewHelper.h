#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class AlertContainer;
class QAbstractButton;
class QWidget;
class ViewController;

// The dialog "选择抵扣方式": the resident chooses to reduce an amount to pay with points ("积分")
// or with a shopping card's balance ("购物卡"). The input gives "jiFen" (points; a point is worth a
// fen), "buyCard" (the card's balance in fen) and "totalValue" (the amount that can be reduced, in
// fen). A row can be chosen only when its points or balance are above 0; a tap flips the row's
// selection, reports it to the callback (method index 0 points, 1 card) and closes the dialog.
// One dialog per process (getInstance).
//
// Object names for tests: "diKouPointsRow" (tag 13000), "diKouCardRow" (tag 13001),
// "diKouAddCardRow", "diKouClose"; the row texts carry the tags 13300-13303.
class LSALertViewHelper final : public QObject {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("选择抵扣方式");
    static constexpr int kPointsTag = 13000;
    static constexpr int kCardTag = 13001;
    static constexpr int kCardBalanceTag = 13300;
    static constexpr int kCardAmountTag = 13301;
    static constexpr int kPointsTextTag = 13302;
    static constexpr int kPointsAmountTag = 13303;
    static constexpr int kHeight = 180;
    // The current method given to showDiKouMethod: 1 points, 2 shopping card, anything else none.
    static constexpr int kMethodPoints = 1;
    static constexpr int kMethodCard = 2;

    using SelectDikou = std::function<void(LSALertViewHelper* helper, int method, bool selected)>;

    static LSALertViewHelper* getInstance();

    void showDiKouMethod(const QVariantMap& dic, SelectDikou selectBlock, ViewController* ctrl,
                         int selectMethod);
    // Refreshes the texts and the rows' enabled states of the dialog on screen.
    void reloadData(const QVariantMap& dic);

    void selectAction(QAbstractButton* sender);
    void closeAlertView(QAbstractButton* sender = nullptr);
    // The "添加购物卡" row opens nothing.
    void showAddCardCtrl(QAbstractButton*) {}

    // A row's selected state: the highlight background and the check mark show it.
    static bool isSelected(const QAbstractButton* row);
    static void setSelected(QAbstractButton* row, bool selected);

    QWidget* createSelectView(const QVariantMap& dic, int selectMethod);
    // Rich text: the text with everything after its first `length` characters in the highlight
    // colour.
    static QString configWithAttributeStr(const QString& text, int length);

    bool isShow() const { return m_isShow; }
    SelectDikou selectDikou() const;
    void setSelectDikou(SelectDikou selectBlock);
    ViewController* vc() const { return m_vc; }
    QWidget* contentView() const { return m_content; }

private:
    SelectDikou m_selectDikou;
    mutable QMutex m_blockLock; // the callback is copied, read and written under it
    QPointer<ViewController> m_vc;
    QPointer<AlertContainer> m_alertView;
    QPointer<QWidget> m_content;
    bool m_isShow = false;
};
