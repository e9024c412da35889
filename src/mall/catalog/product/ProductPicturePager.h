#pragma once

#include "platform/ui/lists/ScrollView.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// The product page's header pictures: the paging picture pager across the top of the page and
// its "1/3" indicator at the pager's bottom right corner. The widgets go into the page's content
// (the pager first, the indicator over it); the page lays the rest out around them.
//
// Object names for tests: "scrollerView", "scrollerContentView", "pagerPicture", "showPageView",
// "pageLabel".
class ProductPicturePager final : public QObject {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("moren_detail");
    static constexpr int kPagerHeight = 277;
    // The indicator's distance from the pager's right and bottom edges.
    static constexpr int kIndicatorMargin = 15;

    // Makes the pager, `width` wide, and the indicator in `content`.
    ProductPicturePager(QWidget* content, int width, QObject* parent = nullptr);

    // The indicator's text "current/total" in rich text, its characters in bold 13, 11 and 9 points.
    static QString pageText(int current, int total);

    // One picture a page, `pageWidth` wide, loaded from the image server (the placeholder until
    // it comes); the placeholder alone for no paths. The indicator shows "1/n" ("0/0").
    void showPictures(const QStringList& paths, int pageWidth);
    // The indicator shows the page the pager has come to rest on.
    void pagerStopped(int pageWidth);
    void pageConfig(int current, int total);
    // The indicator at the pager's bottom right corner, `stripHeight` above its foot (an activity
    // strip along it), so it never covers the strip.
    void placeIndicator(int contentWidth, int stripHeight);

    ScrollView* scrollerView() const { return m_scrollerView; }
    QWidget* scrollerContentView() const { return m_scrollerContentView; }
    QWidget* showPageView() const { return m_showPageView; }
    QLabel* pageLabel() const { return m_pageLabel; }

private:
    QPointer<ScrollView> m_scrollerView;
    QPointer<QWidget> m_scrollerContentView;
    QPointer<QWidget> m_showPageView;
    QPointer<QLabel> m_pageLabel;
    qsizetype m_pictureCount = 0;
};
