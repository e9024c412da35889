#pragma once

#include <QString>
#include <QStringList>

// The help pages' questions and the text answers, exactly as residents read them.
namespace HelpTexts {

QStringList bindQuestions();
QStringList useQuestions();

struct Answer {
    QString title;
    QString content;
};
// A1 to A3 of the binding questions and D1 to D4 of the door questions.
Answer a1();
Answer a2();
Answer a3();
Answer d1();
Answer d2();
Answer d3();
Answer d4();

} // namespace HelpTexts
