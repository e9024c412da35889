/*
 * Drives numbers from one value to another, keeping the running animations in one map by object
 * and key. add() interrupts what runs under the key, then starts a child of the object that
 * records itself and passes its values to the write step. However it ends, m_done is set first, so
 * the completion runs at most once.
 */
#include "platform/ui/animation/NumberAnimation.h"

#include "platform/foundation/Timer.h"

#include <QHash>
#include <QPair>
#include <QVariantAnimation>
#include <utility>

namespace {

using Key = QPair<const QObject*, QString>;

class KeyedNumberAnimation;

QHash<Key, KeyedNumberAnimation*>& runningAnimations() {
    static QHash<Key, KeyedNumberAnimation*> map;
    return map;
}

// One animation on record under its object and key; it is a child of the object, so it goes
// with it.
class KeyedNumberAnimation final : public QVariantAnimation {
public:
    KeyedNumberAnimation(QObject* object, const QString& key, NumberAnimation::WriteStep write,
                         NumberAnimation::Completion completion)
        : QVariantAnimation(object)
        , m_key(object, key)
        , m_write(std::move(write))
        , m_completion(std::move(completion)) {
        runningAnimations().insert(m_key, this);
    }

    ~KeyedNumberAnimation() override {
        // Gone with its object: no more frames, and nobody left to tell.
        m_done = true;
        forget();
    }

    // Ends it early: it writes no more and its completion hears finished false.
    void interrupt() {
        if (m_done) return;
        // Ending first sets m_done, so the state change that stop() causes does not end it a
        // second time.
        end(false);
        stop();
    }

protected:
    void updateCurrentValue(const QVariant& value) override {
        if (!m_done && m_write) m_write(value.toDouble());
    }

    void updateState(State newState, State oldState) override {
        QVariantAnimation::updateState(newState, oldState);
        // The time tells a full run from an early stop: stopped at 120 of 300 ms gives false.
        if (newState == Stopped && !m_done) end(currentTime() >= duration());
    }

private:
    void forget() {
        auto it = runningAnimations().find(m_key);
        // A completion may already have added a successor under this key; the destructor's later
        // call must leave that entry alone.
        if (it != runningAnimations().end() && it.value() == this) runningAnimations().erase(it);
    }

    void end(bool finished) {
        m_done = true;
        // Off the record before the completion runs, so that it can add under the same key without
        // meeting this animation.
        forget();
        // Deferred, because the animation's own methods are still on the call stack.
        deleteLater();
        if (m_completion) std::exchange(m_completion, nullptr)(finished);
    }

    // The object pointer is compared and hashed, not dereferenced, so forget() also works while
    // the object is being destroyed.
    Key m_key;
    NumberAnimation::WriteStep m_write;
    NumberAnimation::Completion m_completion;
    bool m_done = false;
};

} // namespace

QAbstractAnimation* NumberAnimation::add(QObject* object, const QString& key, double from, double to,
                                         double duration, WriteStep write, Completion completion,
                                         const QEasingCurve& curve) {
    if (!object) {
        if (completion) completion(false);
        return nullptr;
    }
    // Comes before the duration check, so an immediate write also ends a running animation, which
    // could otherwise overwrite it.
    removeAnimationForKey(object, key);
    const int ms = Timer::milliseconds(duration);
    if (ms <= 0) {
        if (write) write(to);
        if (completion) completion(true);
        return nullptr;
    }
    auto* animation = new KeyedNumberAnimation(object, key, std::move(write), std::move(completion));
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    animation->start();
    return animation;
}

QAbstractAnimation* NumberAnimation::animationForKey(const QObject* object, const QString& key) {
    return runningAnimations().value(Key(object, key));
}

void NumberAnimation::removeAnimationForKey(const QObject* object, const QString& key) {
    if (KeyedNumberAnimation* earlier = runningAnimations().value(Key(object, key))) earlier->interrupt();
}
