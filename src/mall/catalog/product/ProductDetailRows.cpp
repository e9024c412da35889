/*
 * Builds two tappable rows from one small table and turns their clicks into signals. Each table
 * entry pairs a button's object name and caption with a signal, so the loop connects clicked()
 * straight to that signal with no slot between.
 */
#include "ProductDetailRows.h"

#include "ShopDetailViews.h"

#include <QLabel>
#include <QPushButton>

using namespace ShopDetailViews;

ProductDetailRows::ProductDetailRows(QWidget* content, int width, QObject* parent)
    : QObject(parent) {
    m_view = namedPanel(content, "detailRows", QStringLiteral("white"));
    const struct {
        const char* name;
        const char* text;
        void (ProductDetailRows::*tapped)();
    } rows[] = {{"detailRow", "图文详情", &ProductDetailRows::detailTapped},
                {"commentRow", "商品评价", &ProductDetailRows::commentTapped}};
    for (int i = 0; i < 2; ++i) {
        QPushButton* row = clearButton(m_view, rows[i].name);
        row->setGeometry(0, i * kRowHeight, width, kRowHeight);
        QLabel* caption = styledLabel(row, nullptr, 13, QStringLiteral("rgb(51, 51, 51)"));
        caption->setText(QString::fromUtf8(rows[i].text));
        caption->setGeometry(12, 0, width - 60, kRowHeight);
        // The label covers part of the button, so it lets the mouse through and the row keeps the
        // press.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        QLabel* arrow = styledLabel(row, nullptr, 13, QStringLiteral("rgb(153, 153, 153)"));
        arrow->setText(QStringLiteral("›"));
        arrow->setGeometry(width - 24, 0, 12, kRowHeight);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(row, &QPushButton::clicked, this, rows[i].tapped);
    }
    auto* line = new QWidget(m_view);
    // Made after the rows, the hairline stacks above them; at y 40 it lies on the top pixel of the
    // second row.
    line->setGeometry(12, kRowHeight, width - 12, 1);
    hairline(line);
}
