/*
 * Shows pictures side by side in a paging scroll view and keeps a page counter over it.
 * showPictures() stores the number of pictures, which pagerStopped() needs later to rewrite the
 * counter from the scroll offset. Nothing here listens to the scrolling, so pagerStopped() has to
 * be called when the pager comes to rest, with the page width given to showPictures().
 */
#include "ProductPicturePager.h"

#include "ShopDetailViews.h"
#include "net/ServerAddress.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Image.h"

#include <QUrl>

using namespace ShopDetailViews;

ProductPicturePager::ProductPicturePager(QWidget* content, int width, QObject* parent)
    : QObject(parent) {
    m_scrollerView = new ScrollView(content);
    m_scrollerView->setObjectName(QStringLiteral("scrollerView"));
    m_scrollerView->setGeometry(0, 0, width, kPagerHeight);
    m_scrollerView->setPagingEnabled(true);
    m_scrollerView->setShowsHorizontalScrollIndicator(false);
    m_scrollerView->setShowsVerticalScrollIndicator(false);
    m_scrollerContentView = new QWidget(m_scrollerView->contentView());
    m_scrollerContentView->setObjectName(QStringLiteral("scrollerContentView"));
    m_scrollerContentView->setGeometry(0, 0, width, kPagerHeight);

    m_showPageView =
        namedPanel(content, "showPageView", QStringLiteral("rgba(0, 0, 0, 0.57); border-radius: 14px"));
    // Sized before placeIndicator(), which measures the panel to find its corner.
    m_showPageView->resize(50, 28);
    placeIndicator(width, 0);
    m_pageLabel = styledLabel(m_showPageView, "pageLabel", 13, QStringLiteral("white"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setTextFormat(Qt::RichText);
    m_pageLabel->setGeometry(0, 0, 50, 28);
}

QString ProductPicturePager::pageText(int current, int total) {
    const QString plain = QStringLiteral("%1/%2").arg(current).arg(total);
    // Sizes exist for the first three characters; the rest go in untagged and take the label's own
    // font. In "1/12" the 1 gets 13, the slash 11, the next 1 gets 9 and the 2 is plain.
    static const int sizes[] = {13, 11, 9};
    QString rich;
    for (int i = 0; i < plain.size(); ++i) {
        const QString character = plain.mid(i, 1).toHtmlEscaped();
        rich += i < 3 ? QStringLiteral("<b style=\"font-size:%1pt\">%2</b>").arg(sizes[i]).arg(character)
                      : character;
    }
    return rich;
}

void ProductPicturePager::pageConfig(int current, int total) {
    m_pageLabel->setText(pageText(current, total));
}

void ProductPicturePager::showPictures(const QStringList& paths, int pageWidth) {
    const qsizetype count = paths.size();
    m_pictureCount = count;
    pageConfig(count > 0 ? 1 : 0, int(count));
    // lower() puts the picture beneath whatever else lies in the content view, and show() is
    // needed because a child added to a visible parent stays hidden.
    const auto addPicture = [this, pageWidth](int index) {
        auto* picture = new QLabel(m_scrollerContentView);
        picture->setObjectName(QStringLiteral("pagerPicture"));
        picture->setGeometry(index * pageWidth, 0, pageWidth, kPagerHeight);
        picture->setScaledContents(true);
        picture->lower();
        picture->show();
        return picture;
    };
    if (count == 0) {
        m_scrollerContentView->resize(pageWidth, kPagerHeight);
        m_scrollerView->setContentSize(QSizeF(pageWidth, kPagerHeight));
        addPicture(0)->setPixmap(Image::named(kPlaceholder));
        return;
    }
    const int contentWidth = int(pageWidth * count);
    m_scrollerContentView->resize(contentWidth, kPagerHeight);
    m_scrollerView->setContentSize(QSizeF(contentWidth, kPagerHeight));
    // Old pictures go before new ones are made, as both carry the same name. The name and the
    // direct-children limit spare other widgets in the content view.
    qDeleteAll(m_scrollerContentView->findChildren<QLabel*>(QStringLiteral("pagerPicture"),
                                                            Qt::FindDirectChildrenOnly));
    for (int i = 0; i < count; ++i) {
        QLabel* picture = addPicture(i);
        // The path is appended to the server address as it is, with no slash put between.
        RemoteImageLoader::shared()->setImageWithURL(
            picture, QUrl(ServerAddress::imageServer() + paths.at(i)), Image::named(kPlaceholder));
    }
}

void ProductPicturePager::pagerStopped(int pageWidth) {
    if (pageWidth <= 0) return;
    // The quotient is cut to a whole number and counted from 1: an offset of 750 at a width of 375
    // gives page 3. The check above keeps a zero width out of the division.
    const int page = int(m_scrollerView->contentOffset().x() / pageWidth) + 1;
    pageConfig(page, int(m_pictureCount));
}

void ProductPicturePager::placeIndicator(int contentWidth, int stripHeight) {
    // At a width of 375 with a strip of 40, the 50 by 28 panel lands at x 375 - 15 - 50 = 310 and
    // y 277 - 40 - 15 - 28 = 194.
    m_showPageView->move(contentWidth - kIndicatorMargin - m_showPageView->width(),
                         kPagerHeight - stripHeight - kIndicatorMargin - m_showPageView->height());
}
