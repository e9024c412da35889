#pragma once

#include <QLineEdit>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class TableView;

// What the summary and totals rows of the order confirmation share: a white line of a caption on
// the left and a value on the right, the remark line, and the parts a row keeps for layouts that
// show them (invoice, wallet, points) but this app leaves hidden.
namespace CheckoutRows {

inline constexpr int kLineHeight = 50;
inline const QString kRemarkPlaceholder = QStringLiteral("选填：给商家留言（50字以内）");

// A white line at `y` with the caption on the left; returns the value label on the right (named
// `valueName`; the caption label is named `captionName` when given).
QLabel* valueLine(QWidget* content, int y, const QString& caption, const char* valueName,
                  const char* captionName = nullptr, int height = kLineHeight);
// The remark line "买家留言:" at `y` and its field ("markTextFiled").
QLineEdit* remarkLine(QWidget* content, int y);
// Ties a row's remark field (the row may be reused) to the page: edits go to `edited`, return
// ends editing, and the field shows `remark`, which the page keeps so that a reload never loses
// what was typed.
template <class Page>
void bindRemark(QLineEdit* field, Page* page, void (Page::*edited)(const QString&), const QString& remark) {
    QObject::connect(field, &QLineEdit::textEdited, page, edited, Qt::UniqueConnection);
    QObject::connect(field, &QLineEdit::returnPressed, field, &QWidget::clearFocus, Qt::UniqueConnection);
    if (field->text() != remark) field->setText(remark);
}
// The confirmation pages' view, as tall as the screen below the navigation bar: the table
// ("tableView") over a white bottom bar ("bottomBar", 49 points) with "实付款:", the amount
// ("shiFuLable") and the submit button "提交订单" (named `buttonName`) at its right end.
struct PageFrame {
    QWidget* view;
    TableView* table;
    QLabel* shiFuLable;
    QPushButton* submitButton;
};
inline constexpr int kBottomBarHeight = 49;
PageFrame pageFrame(const char* buttonName);

// A hidden label or button with that object name.
QLabel* hiddenLabel(QWidget* content, const char* name);
QPushButton* hiddenButton(QWidget* content, const char* name);

} // namespace CheckoutRows
