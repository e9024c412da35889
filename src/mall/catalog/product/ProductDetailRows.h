#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The product page's rows below the choice row: "图文详情" (the detail pictures) and "商品评价"
// (the reviews), each a full-width row with its arrow, a hairline between them. The page opens
// the pictures page or the reviews page when a row is tapped.
//
// Object names for tests: "detailRows", "detailRow", "commentRow".
class ProductDetailRows final : public QObject {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;

    // Makes the rows, `width` wide, in `content`.
    ProductDetailRows(QWidget* content, int width, QObject* parent = nullptr);

    // The panel that holds both rows; the page places it.
    QWidget* view() const { return m_view; }

Q_SIGNALS:
    void detailTapped();
    void commentTapped();

private:
    QPointer<QWidget> m_view;
};
