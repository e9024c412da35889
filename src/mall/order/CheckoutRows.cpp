/*
 * Builds the fixed-geometry widgets that a confirmation page and its rows are put together from.
 * Positions are worked out once from the screen size, without Qt layouts, so a later resize of the
 * parent moves nothing. The row helpers add their widgets to the content widget they are given and
 * return the one whose text the caller fills or reads.
 */
#include "CheckoutRows.h"

#include "OrderRowSupport.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace CheckoutRows {

PageFrame pageFrame(const char* buttonName) {
    using namespace OrderRowSupport;
    // The view is made without a parent, so the caller takes it over; the table and the bar are
    // its children and go with it.
    auto* view = new QWidget;
    const int w = Screen::width();
    // The navigation bar's height comes off first; otherwise the bottom bar would lie below the
    // screen's edge.
    const int h = Screen::height() - NavigationController::kContentTopUnderOpaqueBar;
    view->resize(w, h);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(kRowGap));
    auto* table = new TableView(view);
    table->setObjectName(QStringLiteral("tableView"));
    table->setGeometry(0, 0, w, h - kBottomBarHeight);
    table->setBackgroundColor(kRowGap);
    auto* bar = new QWidget(view);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("background: white;"));
    bar->setGeometry(0, h - kBottomBarHeight, w, kBottomBarHeight);
    QLabel* caption = label(bar, "shiFuCaption", 14, kDarkText);
    caption->setText(QStringLiteral("实付款:"));
    caption->setGeometry(15, 0, 55, kBottomBarHeight);
    QLabel* amount = label(bar, "shiFuLable", 16, QColor::fromRgbF(1, 0.541f, 0));
    // On a width of 375 the amount spans 70 to 245 and the button starts at 255, which leaves a
    // gap of 10.
    amount->setGeometry(70, 0, w - 200, kBottomBarHeight);
    QPushButton* submit = button(bar, buttonName);
    submit->setText(QStringLiteral("提交订单"));
    submit->setGeometry(w - 120, 0, 120, kBottomBarHeight);
    accent(submit);
    // button() makes its button hidden, so it has to be shown explicitly.
    submit->show();
    return {view, table, amount, submit};
}

QLabel* valueLine(QWidget* content, int y, const QString& caption, const char* valueName,
                  const char* captionName, int height) {
    using namespace OrderRowSupport;
    const int w = Screen::width();
    // The card starts one unit lower than the line, so the background shows through as a
    // separator: a line at 50 of height 50 is white from 51 to 100.
    whiteCard(content, QRect(0, y + 1, w, height - 1));
    QLabel* captionLabel = label(content, captionName ? captionName : "", 14, kDarkText);
    captionLabel->setText(caption);
    captionLabel->setGeometry(15, y, 150, height);
    QLabel* value = label(content, valueName, 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    // The right margin matches the caption's 15: on a width of 320 the label starts at 140, is 165
    // wide and ends at 305.
    value->setGeometry(w / 2 - 20, y, w / 2 + 5, height);
    return value;
}

QLineEdit* remarkLine(QWidget* content, int y) {
    using namespace OrderRowSupport;
    const int w = Screen::width();
    whiteCard(content, QRect(0, y + 1, w, kLineHeight - 1));
    QLabel* caption = label(content, "markCaption", 14, kDarkText);
    caption->setText(QStringLiteral("买家留言:"));
    caption->setGeometry(15, y, 75, kLineHeight);
    auto* field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("markTextFiled"));
    field->setFont(Font::systemFontOfSize(14));
    field->setPlaceholderText(kRemarkPlaceholder);
    field->setFrame(false);
    // The field begins where the caption ends (15 + 75) and stops 15 short of the right edge.
    field->setGeometry(90, y + 8, w - 105, kLineHeight - 16);
    return field;
}

QLabel* hiddenLabel(QWidget* content, const char* name) {
    QLabel* hidden = OrderRowSupport::label(content, name, 12, OrderRowSupport::kGreyText);
    // Qt shows a parent's children along with it unless they were hidden explicitly, so this keeps
    // the label out of sight when the row appears.
    hidden->hide();
    return hidden;
}

QPushButton* hiddenButton(QWidget* content, const char* name) {
    return OrderRowSupport::button(content, name); // made hidden
}

} // namespace CheckoutRows
