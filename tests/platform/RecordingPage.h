/*
 * Overrides the life-cycle hooks of a view controller so that pages given the same list leave one
 * record of their calls, in the order they happened.
 */
#pragma once

#include "platform/ui/navigation/ViewController.h"

#include <QStringList>

// A page that writes its life-cycle calls, "<name>.<call>", to a shared journal.
class RecordingPage : public ViewController {
    Q_OBJECT
public:
    explicit RecordingPage(const QString& name, QStringList* journal, QObject* parent = nullptr)
        : ViewController(parent)
        , m_name(name)
        , m_journal(journal) {
        setTitle(name);
    }

    int loads = 0;

protected:
    void viewDidLoad() override {
        ++loads;
        note(QStringLiteral("viewDidLoad"));
    }
    void viewWillAppear(bool) override { note(QStringLiteral("willAppear")); }
    void viewDidAppear(bool) override { note(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool) override { note(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool) override { note(QStringLiteral("didDisappear")); }

private:
    void note(const QString& call) {
        // Only loading keeps the "view" prefix: a page named "a" writes "a.viewDidLoad" but
        // "a.willAppear".
        if (m_journal) m_journal->append(m_name + QLatin1Char('.') + call);
    }

    QString m_name;
    // Not owned; when null, nothing is written but loads still counts.
    QStringList* m_journal;
};
