/*
 * Keeps a field's marked text and its watched flag as dynamic properties on the QLineEdit itself,
 * so these static functions need no table of fields. watch() hangs an event filter on the field,
 * the filter writes the text, and markedText() reads it back. The language override is one value
 * shared by the whole process, while the keyboard type is held only in the field's input method
 * hints.
 */
#include "platform/ui/controls/TextInputMode.h"

#include "platform/foundation/Singleton.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>

namespace {
const char* const kMarkedText = "nwMarkedText";
const char* const kCompositionWatched = "nwCompositionWatched";

struct LanguageOverride {
    QString language;
};

// Keeps the field's preedit as a property; it sees each input-method event before the field
// does, so the text change that the event's commit makes already finds the new marked text.
class CompositionWatcher final : public QObject {
public:
    // The field is the parent, so the watcher is destroyed with it and needs no other owner.
    explicit CompositionWatcher(QLineEdit* field)
        : QObject(field) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod)
            watched->setProperty(kMarkedText, static_cast<QInputMethodEvent*>(event)->preeditString());
        else if (event->type() == QEvent::FocusOut) // the field commits or drops the composition
            watched->setProperty(kMarkedText, QString());
        // False passes the event on to the field; true would swallow the person's input.
        return false;
    }
};
} // namespace

QString TextInputMode::primaryLanguage() {
    const QString set = Singleton<LanguageOverride>::instance()->language;
    if (!set.isEmpty()) return set;
    const QLocale locale =
        QGuiApplication::inputMethod() ? QGuiApplication::inputMethod()->locale() : QLocale();
    // bcp47Name() can leave the script out of a Chinese locale, so the tag is chosen here from the
    // script.
    if (locale.language() == QLocale::Chinese)
        return locale.script() == QLocale::TraditionalHanScript ? QStringLiteral("zh-Hant")
                                                                : QStringLiteral("zh-Hans");
    return locale.bcp47Name();
}

void TextInputMode::setPrimaryLanguage(const QString& language) {
    Singleton<LanguageOverride>::instance()->language = language;
}

void TextInputMode::watch(QLineEdit* field) {
    // The flag set below keeps a second call from adding another filter.
    if (!field || field->property(kCompositionWatched).toBool()) return;
    field->setProperty(kCompositionWatched, true);
    new CompositionWatcher(field);
}

QString TextInputMode::markedText(const QLineEdit* field) {
    return field ? field->property(kMarkedText).toString() : QString();
}

void TextInputMode::setKeyboardType(QLineEdit* field, KeyboardType type) {
    // Only the digits bit is cleared, so hints set elsewhere on the field survive a change of
    // type.
    Qt::InputMethodHints hints = field->inputMethodHints() & ~Qt::ImhDigitsOnly;
    if (type == KeyboardType::NumberPad) hints |= Qt::ImhDigitsOnly;
    field->setInputMethodHints(hints);
}

TextInputMode::KeyboardType TextInputMode::keyboardType(const QLineEdit* field) {
    return field->inputMethodHints().testFlag(Qt::ImhDigitsOnly) ? KeyboardType::NumberPad
                                                                 : KeyboardType::Default;
}
