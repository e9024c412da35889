#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// The shared components' scenes: the two full-screen picture viewers, the page that keeps its
// keyboard up and the picture picker's wrapper. No page of the app opens them; each opens on its
// own (`--open`) with what a page that opens it would give it. Call once at start-up (tests call it
// before using the scenes).
void registerComponentsScenes();

namespace ComponentsScenes {

using SharedScenes::kMainStoryboard;

// A picture of the mall's image server: kLargeImagePath.
inline const SceneName kLargeImage{kMainStoryboard, QStringLiteral("LSLargeImageViewController")};
inline const QString kLargeImagePath = QStringLiteral("/mall/product-apple.png");
// The first pictures of the photo library, the first of them shown (up to kBigImageCount).
inline const SceneName kBigImage{kMainStoryboard, QStringLiteral("LSBigImageViewController")};
inline constexpr int kBigImageCount = 3;
inline const SceneName kHandleWrite{kMainStoryboard, QStringLiteral("LSHandleWriteViewController")};
// The wrapper itself, a page of no view of its own: the picker is what a page presents with it.
inline const SceneName kImagePicker{kMainStoryboard, QStringLiteral("EIImagePickerDelegate")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kLargeImage, kBigImage, kHandleWrite, kImagePicker};
}

} // namespace ComponentsScenes
