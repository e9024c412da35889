#pragma once

#include "platform/ui/controls/ProgressHUD.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>

// Everything the busy indicator showed while the recorder lived, in order.
struct HudRecorder : QObject {
    struct Shown {
        ProgressHUD::Kind kind = ProgressHUD::Kind::Hidden;
        QString status;
        QString image;
        qint64 at = -1; // milliseconds after the recorder began
    };
    QList<Shown> shown;
    QStringList statuses;
    QElapsedTimer clock;

    HudRecorder() {
        clock.start();
        connect(ProgressHUD::shared(), &ProgressHUD::changed, this, [this] {
            if (!ProgressHUD::isVisible()) return;
            const Shown now{ProgressHUD::kind(), ProgressHUD::status(), ProgressHUD::imageName(),
                            clock.elapsed()};
            if (!shown.isEmpty() && shown.last().kind == now.kind && shown.last().status == now.status)
                return;
            shown.append(now);
            statuses.append(now.status);
        });
    }

    // The first showing of that status (kind Hidden when there was none).
    Shown find(const QString& status) const {
        for (const Shown& s : shown)
            if (s.status == status) return s;
        return {};
    }
};
