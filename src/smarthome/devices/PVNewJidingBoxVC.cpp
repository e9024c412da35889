/*
 * Adapts the shared infrared panel to a set-top box, with its keys placed in a scroll view. The
 * overrides supply the keys and their parent, and applyExtras sizes the scroll content and the
 * touch areas. keyParent has to run before applyExtras, which uses the scroll view without
 * checking for null. Pressed images are looked up by tag.
 */
#include "PVNewJidingBoxVC.h"

#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/ButtonStateImages.h"
#include "platform/ui/views/Image.h"
#include "ui/PVEnlargeTouchArea.h"

namespace {
// Highlighted, selected and focused at once.
constexpr int kPressedState =
    ButtonStateImages::Highlighted | ButtonStateImages::Selected | ButtonStateImages::Focused;
constexpr int kBottomGap = 24;
} // namespace

PVNewJidingBoxVC::PVNewJidingBoxVC(QObject* parent)
    : InfraredPanel(55, parent) {}

QList<InfraredPanel::Key> PVNewJidingBoxVC::keys() const {
    // Tags do not follow the list order: 47 comes second and 33 fifth, so code must go by the tag
    // and not by the position.
    return {{32, "待机"},  {47, "机顶盒"}, {55, "静音"},  {50, "菜单"},  {33, "电视-"},  {34, "电视+"},
            {35, "音量+"}, {36, "音量-"},  {42, "频道+"}, {43, "频道-"}, {51, "返回"},   {52, "确定"},
            {37, "1"},     {38, "2"},      {39, "3"},     {40, "4"},     {41, "5"},      {44, "6"},
            {45, "7"},     {46, "8"},      {48, "9"},     {49, "0"},     {53, "上一页"}, {54, "下一页"}};
}

QString PVNewJidingBoxVC::pressedImageName(int tag) {
    switch (tag) {
    case 33:
        return QStringLiteral("SH_jidinghetv_reduce_over");
    case 34:
        return QStringLiteral("SH_jidinghetv_add_over");
    case 35:
        return QStringLiteral("SH_jidinghevl_add_over");
    case 36:
        return QStringLiteral("SH_jidinghevl_sub_over");
    case 42:
        return QStringLiteral("SH_jidinghech_up_over");
    case 43:
        return QStringLiteral("SH_jidinghech_down_over");
    case 47:
        return QStringLiteral("SH_jidinghebox_switch");
    case 55:
        return QStringLiteral("SH_jidinghebox_mute_over");
    default:
        break;
    }
    // Keys without a picture of their own share this one, such as 49 or 52. Tag 32 matches nothing
    // and gets the empty name; keyTapped leaves it out too.
    if ((tag >= 37 && tag <= 41) || (tag >= 44 && tag <= 46) || (tag >= 48 && tag <= 54))
        return QStringLiteral("SH_jidinghenumber_over");
    return {};
}

qreal PVNewJidingBoxVC::touchMargin(int tag) {
    switch (tag) {
    case 35:
    case 42:
    case 43:
        return 20;
    case 36:
        return 30;
    case 41:
        return 0;
    default:
        // The remaining tags of the panel get 10 and tags outside it 0, so 50 gives 10 and 60
        // gives 0.
        return tag >= 32 && tag <= 55 ? 10 : 0;
    }
}

QWidget* PVNewJidingBoxVC::keyParent() {
    // Made on the first call and reused by later ones, so the keys share one content view.
    if (!m_scrollView) {
        m_scrollView = new ScrollView(view());
        m_scrollView->setObjectName(QStringLiteral("scrollViewOutlet"));
        m_scrollView->setGeometry(view()->rect());
    }
    return m_scrollView->contentView();
}

void PVNewJidingBoxVC::applyExtras() {
    // A grid 600 high gives content 624 high, so the last row can scroll clear of the bottom edge.
    m_scrollView->setContentSize(QSizeF(view()->width(), gridSize().height() + kBottomGap));
    PVEnlargeTouchArea* volumeDown = yinliangSubBtnOutlet();
    volumeDown->setEnlargeEdgeWithTop(10, 10, 10, 10);
    ButtonStateImages::setImage(volumeDown, Image::named(pressedImageName(kVolumeDown)), kPressedState);
    for (int tag = firstKey(); tag <= lastKey(); ++tag) {
        const qreal margin = touchMargin(tag);
        if (PVEnlargeTouchArea* key = keyButton(tag))
            key->setEnlargeEdgeWithTop(margin, margin, margin, margin);
    }
}

void PVNewJidingBoxVC::keyTapped(PVEnlargeTouchArea* key, int tag) {
    if (tag < 33 || tag > 55) return;
    ButtonStateImages::setImage(key, Image::named(pressedImageName(tag)), kPressedState);
}
