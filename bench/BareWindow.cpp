// The floor of bench/startup.sh: a bare Qt Widgets window of the phone's size (375 × 667 points)
// that quits once it has drawn its first frame, as `nestwick --quit-after-first-frame` does.
//
//   build/bench/nestwick-bench-bare-window
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
// Quits at the loop's next turn after the window's first paint, when that frame is complete.
class FirstFrame final : public QWidget {
protected:
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return handled;
    }

private:
    bool m_painted = false;
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    FirstFrame window;
    window.resize(375, 667);
    window.show();
    return QApplication::exec();
}
