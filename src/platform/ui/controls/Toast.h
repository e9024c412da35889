#pragma once

#include <QString>

class QWidget;

// Short texts that show over a view for a moment and go by themselves (the "请登录" under the
// tab bar, say). The time counts on the platform's timer rate. None shows while a cancelled
// wait's completion runs (ResidentCancel).
class Toast final {
public:
    enum class Position { Top, Center, Bottom };

    static void show(QWidget* view, const QString& text, double seconds,
                     Position position = Position::Bottom);

    // The texts showing now, oldest first (for tests and pages that ask).
    static QStringList visibleTexts();
};
