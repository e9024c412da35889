#include "platform/ui/controls/TextChangeFilter.h"

#include <QLineEdit>
#include <algorithm>

TextChangeFilter* TextChangeFilter::install(QLineEdit* field, Decide decide) {
    auto* filter = new TextChangeFilter(field, std::move(decide));
    field->setValidator(filter);
    return filter;
}

TextChangeFilter::TextChangeFilter(QLineEdit* field, Decide decide)
    : QValidator(field)
    , m_field(field)
    , m_decide(std::move(decide))
    , m_text(field->text()) {
    // Every text the field takes (typed or set by the program) is the base of the next change.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_text = text; });
}

TextChangeFilter::Change TextChangeFilter::changeBetween(const QString& before, const QString& after,
                                                         int cursor) {
    cursor = std::clamp(cursor, 0, int(after.size()));
    // The text after the cursor is what the change left; trust it only when it really is the end
    // of the former text too, else take the longest common end.
    int suffix = int(after.size()) - cursor;
    if (suffix > before.size() || !before.endsWith(QStringView(after).right(suffix))) {
        suffix = 0;
        const int most = int(std::min(before.size(), after.size()));
        while (suffix < most && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
            ++suffix;
    }
    const int most = int(std::min(before.size(), after.size())) - suffix;
    int prefix = 0;
    while (prefix < most && before.at(prefix) == after.at(prefix))
        ++prefix;
    return {prefix, int(before.size()) - suffix - prefix, after.mid(prefix, after.size() - suffix - prefix),
            before};
}

QValidator::State TextChangeFilter::validate(QString& input, int& pos) const {
    // setText() validates too; the program's own text is not the person's change.
    if (input == m_text || !m_decide || !m_field || !m_field->isModified()) return Acceptable;
    return m_decide(m_field, changeBetween(m_text, input, pos)) ? Acceptable : Invalid;
}
