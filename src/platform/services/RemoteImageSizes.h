#pragma once

#include "RemoteImageLoader.h"

#include <QList>
#include <QSize>
#include <QUrl>
#include <functional>

// The sizes of pictures that a page needs before it draws them (rows as high as their pictures).
namespace RemoteImageSizes {

// The pictures' sizes by position; an invalid size for a picture that did not load.
using Completion = std::function<void(const QList<QSize>& sizes)>;

// Loads every picture through the shared remote-image loader (so views that show them later draw
// from its caches) and reports their sizes once the last one is known: one call, after the call
// that asked has returned, and only while the context exists.
void load(const QList<QUrl>& urls, QObject* context, Completion completion,
          RemoteImageLoader::Options options = RemoteImageLoader::RetryFailed);

} // namespace RemoteImageSizes
