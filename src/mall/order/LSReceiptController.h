#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/ui/lists/ScrollView.h"
#include "shell/LSBaseViewController.h"
#include "ui/LSTextField.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// "发票信息": the buyer chooses one of the invoice categories the mall REST server offers and
// writes the invoice title. The categories ("invoiceCategories") are asked each time the form is
// shown, under the busy indicator with 取消; a reply of an earlier showing is dropped; a refusal
// or a failed request leaves the list as it was and is told, a cancel leaves it silently.
// Submitting checks both entries; a complete invoice {"invoiceType", "invoiceName", "invoiceHead"}
// and its text "invoiceName\ninvoiceHead" go to receiptResult, then the form pops. "取消" asks
// whether to save first. Nothing is sent to a server but the categories' request.
//
// Object names for tests: "scrollView", "typeView", "titleView", "receiptTitle", "remarkLabel",
// "submitBtn", "cancelBtn"; the category buttons carry the tags 12400 + i.
class LSReceiptController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("发票信息");
    static inline const QString kPath = QStringLiteral("invoiceCategories");
    static inline const QString kChooseCategory = QStringLiteral("请选择发票类目");
    static inline const QString kFillTitle =
        QStringLiteral("请填写发票抬头，如果该发票用于报销，请填写单位全称");
    static inline const QString kUnsaved = QStringLiteral("亲,发票信息还未保存哦,是否需要保存?");
    static inline const QString kRemark =
        QStringLiteral("备注:\n现金抵扣金额不能开具发票，发票金额以实际支付金额为准。");
    static constexpr int kCategoryTag = 12400;
    static constexpr int kMaxTitleLength = 30;

    using ReceiptResult = std::function<void(const QVariantMap& invoice, const QString& text)>;

    explicit LSReceiptController(QObject* parent = nullptr);
    ~LSReceiptController() override;

    // An invoice chosen before ({"invoiceHead", "invoiceType", "invoiceName"}), before showing.
    void setData(const QVariantMap& data) { m_data = data; }
    QVariantMap data() const { return m_data; }
    void setReceiptResult(ReceiptResult result) { m_receiptResult = std::move(result); }

    QVariantList dataArray() const { return m_dataArray; }
    QVariantMap selectedReceiptType() const { return m_selectedReceiptType; }
    QPushButton* selectedBtn() const { return m_selectedBtn; }
    LSTextField* receiptTitle() const { return m_receiptTitle; }
    QPushButton* submitBtn() const { return m_submitBtn; }
    QPushButton* cancelBtn() const { return m_cancelBtn; }
    ScrollView* scrollView() const { return m_scrollView; }
    QWidget* typeView() const { return m_typeView; }
    QWidget* titleView() const { return m_titleView; }
    QLabel* remarkLabel() const { return m_remarkLabel; }

    void selectReceiptType(QPushButton* sender);
    void submitAction(QPushButton* sender);
    void createReceipt(QPushButton* sender);
    void cancelAction();
    void textFiledEditChanged();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void requestCategories();
    void buildCategoryList();
    void layoutAreas();

    QVariantMap m_data;
    QVariantList m_dataArray;
    QVariantMap m_selectedReceiptType;
    ReceiptResult m_receiptResult;
    QPointer<QPushButton> m_selectedBtn;
    QPointer<ScrollView> m_scrollView;
    QPointer<QWidget> m_typeView;
    QPointer<QWidget> m_titleView;
    QPointer<LSTextField> m_receiptTitle;
    QPointer<QLabel> m_titleBackground;
    QPointer<QLabel> m_remarkLabel;
    QPointer<QPushButton> m_submitBtn;
    QPointer<QPushButton> m_cancelBtn;
    QList<QPointer<QWidget>> m_categoryViews;
    LatestRequest m_categoriesLoad;
};
