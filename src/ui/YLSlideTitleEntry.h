#pragma once

#include <QVariant>
#include <QtGlobal>

// One title of a slide view, supplied by the page that makes it: a month with its payment state.
struct YLSlideTitleEntry {
    // Shown as "%@年%@月"; a missing or null value shows as nothing.
    QVariant year;
    QVariant month;
    // 0 no mark, 1 "未缴清" (not fully paid), 2 "已缴" (paid); any other value an empty mark.
    qint64 type = 0;
};
