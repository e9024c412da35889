#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TapView;

// One item of the review writer: the upper part (picture, name, the main button "发表评论" /
// "确定发布", or "已评价" for a reviewed item) in the first 85 points, and, while the row is open,
// the lower part with the three grades and the text. The row reports to its page through three
// callbacks; filling it only shows its state and reports nothing.
//
// Object names for tests: "productImageView", "productDescLabel", "evaluateBtn", "evaluatedLabel",
// "gBtn", "mBtn", "bBtn", "textfeild", "placeholderLabel", "footerImageView", "headerGesView",
// "footerGesView".
class LSEvaluateDetailCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LSEvaluateDetailCell");
    static inline const QString kOpenTitle = QStringLiteral("确定发布");
    static inline const QString kClosedTitle = QStringLiteral("发表评论");
    static inline const QString kPlaceholder = QStringLiteral("您的评价将会是我们的动力");
    static inline const QString kGoodsType = QStringLiteral("商品类");
    static inline const QString kPlaceholderImage = QStringLiteral("moren_list80W80H");
    static constexpr int kClosedHeight = 85;
    static constexpr int kOpenHeight = 255;

    // (row, confirm): confirm false opens or closes the row, true submits it.
    using ClickBlock = std::function<void(LSEvaluateDetailCell* cell, bool confirm)>;
    // (row, grade index 0 to 3, text): the row's choice to keep.
    using StateBlock = std::function<void(LSEvaluateDetailCell* cell, int grade, const QString& text)>;
    // (row, editing): the text is being edited (the list must not scroll meanwhile).
    using EditingBlock = std::function<void(LSEvaluateDetailCell* cell, bool editing)>;

    explicit LSEvaluateDetailCell(QWidget* parent = nullptr);

    // "居家服务[%@]" with the product name: the name and picture of an item of another order type.
    static QString serviceName(const QString& productName);

    void setContentDic(const QVariantMap& item, const QVariantMap& state, const QString& orderType);
    void setContentDic(const QVariantMap& item, const QString& orderType);
    void setStateDic(const QVariantMap& state);

    void setClickBtnBlock(ClickBlock block) { m_clickBtnBlock = std::move(block); }
    void setStateInfoChanged(StateBlock block) { m_stateInfoChanged = std::move(block); }
    void setStateEidting(EditingBlock block) { m_stateEidting = std::move(block); }

    // The chosen grade: 1 good, 2 middle, 3 bad, 0 none.
    int gradeIndex() const;
    // Ends editing the text: when it was being edited the list may scroll again and the row
    // reports its grade and text.
    void endEditing();

    QPushButton* evaluateBtn() const { return m_evaluateBtn; }
    QPushButton* gradeButton(int grade) const;
    QPlainTextEdit* textfeild() const { return m_textfeild; }

    void prepareForReuse() override;
    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void informationBtnClick(QPushButton* button);
    void evaluateBtnClick();
    void textChanged();
    void beginEditing();
    void choose(QPushButton* button);

    QLabel* m_productImageView;
    QLabel* m_productDescLabel;
    QPushButton* m_evaluateBtn;
    QLabel* m_evaluatedLabel;
    QWidget* m_footerImageView;
    QPushButton* m_gBtn;
    QPushButton* m_mBtn;
    QPushButton* m_bBtn;
    QPlainTextEdit* m_textfeild;
    QLabel* m_placeholderLabel;
    TapView* m_headerGesView;
    TapView* m_footerGesView;
    QPointer<QPushButton> m_selectedBtn;
    ClickBlock m_clickBtnBlock;
    StateBlock m_stateInfoChanged;
    EditingBlock m_stateEidting;
    bool m_editing = false;
    bool m_filling = false; // the program sets the text: no edit begins
};
