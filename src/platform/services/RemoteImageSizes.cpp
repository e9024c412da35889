/*
 * Fans one size request out into a loader call per address and gathers the answers in a shared
 * batch, which the callbacks keep alive and count down until the last one reports.
 */
#include "RemoteImageSizes.h"

#include "platform/foundation/Timer.h"

#include <QPointer>
#include <memory>

namespace RemoteImageSizes {

void load(const QList<QUrl>& urls, QObject* context, Completion completion,
          RemoteImageLoader::Options options) {
    struct Batch {
        QList<QSize> sizes;
        qsizetype waiting = 0;
        Completion completion;
    };
    auto batch = std::make_shared<Batch>();
    batch->sizes.resize(urls.size());
    batch->waiting = urls.size();
    batch->completion = std::move(completion);
    // Without addresses no callback would ever bring the count to zero, so the empty answer is
    // posted here.
    if (urls.isEmpty()) {
        const QPointer<QObject> guard(context);
        const bool hasContext = context != nullptr;
        MainQueue::async([batch, guard, hasContext] {
            if ((!hasContext || guard) && batch->completion) batch->completion({});
        });
        return;
    }
    for (qsizetype i = 0; i < urls.size(); ++i) {
        // A load of its own for each position: the same address twice is answered twice.
        RemoteImageLoader::shared()->loadImageWithURL(
            urls.at(i), context,
            [batch, i](const QImage& image, const HttpError&, const QUrl&) {
                // The index keeps the caller's order whichever load ends first; completions share
                // the main thread, so the plain counter needs no lock.
                batch->sizes[i] = image.isNull() ? QSize() : image.size();
                if (--batch->waiting == 0 && batch->completion) batch->completion(batch->sizes);
            },
            options);
    }
}

} // namespace RemoteImageSizes
