/*
 * Fills the view with a single remote picture: a placeholder shows from construction, the label
 * follows the view's size on load and on resize, and each record brings a new picture and a new
 * tap action.
 */
#include "LSTemplateViewE.h"

#include "MallHomeHost.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Image.h"

#include <QLabel>
#include <QUrl>

LSTemplateViewE::LSTemplateViewE(QWidget* parent)
    : TemplateDesign(parent)
    , m_imgView(new QLabel(this)) {
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setScaledContents(true);
    m_imgView->setPixmap(Image::named(kPlaceholder));
}

void LSTemplateViewE::awakeFromNib() {
    m_imgView->setGeometry(rect());
    LSTapView::awakeFromNib();
}

void LSTemplateViewE::resizeEvent(QResizeEvent* event) {
    LSTapView::resizeEvent(event);
    m_imgView->setGeometry(rect());
}

void LSTemplateViewE::showWithData(const LSADImage& record, MallHomeHost* ctrl) {
    const QVariantMap tile = record.channelTemplateContentList.value(0).toMap();
    RemoteImageLoader::shared()->setImageWithURL(
        m_imgView,
        QUrl(ServerAddress::imageServer() +
             Foundation::textOf(tile.value(QStringLiteral("templateContentImage")))),
        Image::named(kPlaceholder));
    // The tile is captured by value, so a later tap does not depend on the record, which is only a
    // reference for this call.
    setTapBlock(MallHomeHost::whileAlive(ctrl, [tile](MallHomeHost* page) { page->configAndPush(tile); }));
}
