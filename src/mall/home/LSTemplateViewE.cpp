#include "LSTemplateViewE.h"

#include "LSShopGoodsViewController.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QUrl>
#include <cmath>

double LSTemplateViewE::heightForWidth(double width) {
    return kDesignHeight * width / 320;
}

LSTemplateViewE::LSTemplateViewE(QWidget* parent)
    : LSTapView(parent)
    , m_imgView(new QLabel(this)) {
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setScaledContents(true);
    m_imgView->setPixmap(Image::named(kPlaceholder));
}

LSTemplateViewE* LSTemplateViewE::loadFromNib() {
    auto* view = new LSTemplateViewE;
    const int width = Screen::width();
    view->setGeometry(0, 0, width, static_cast<int>(std::lround(heightForWidth(width))));
    view->m_imgView->setGeometry(view->rect());
    view->awakeFromNib();
    Storyboard::applyDecodedWidgetHook(view);
    return view;
}

LSTemplateViewE* LSTemplateViewE::initWithFrame(const QRect& frame) {
    Q_UNUSED(frame);
    return Nib::load<LSTemplateViewE>(QLatin1String(kNibName));
}

void LSTemplateViewE::resizeEvent(QResizeEvent* event) {
    LSTapView::resizeEvent(event);
    m_imgView->setGeometry(rect());
}

void LSTemplateViewE::showWithData(const LSADImage& record, LSShopGoodsViewController* ctrl) {
    const QVariantMap tile = record.channelTemplateContentList.value(0).toMap();
    RemoteImageLoader::shared()->setImageWithURL(
        m_imgView,
        QUrl(ServerAddress::imageServer() +
             Foundation::textOf(tile.value(QStringLiteral("templateContentImage")))),
        Image::named(kPlaceholder));
    QPointer<LSShopGoodsViewController> page(ctrl);
    setTapBlock([page, tile] {
        if (page) page->configAndPush(tile);
    });
}
