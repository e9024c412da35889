#pragma once

#include "platform/ui/navigation/Storyboard.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ViewController;

// A storyboard's segue: a named way from one page to a scene of a storyboard, shown by pushing the
// new page on the source page's navigation controller (animated). The folder that owns the source
// page registers its segues with its scenes; performSegueWithIdentifier makes the destination,
// lets the source fill it in (its prepareForSegue, when the page is a StoryboardSegue::Source) and
// pushes it. An unknown segue, a destination that cannot be made, a source without a navigation
// controller or one no longer on top of it (NavigationController::isOnTop: a segue put off until
// after another page came) shows nothing and writes a log line.
class StoryboardSegue final {
public:
    // A page that fills in the destinations of its segues before they are shown.
    class Source {
    public:
        virtual ~Source() = default;
        virtual void prepareForSegue(StoryboardSegue& segue, QObject* sender) = 0;
    };

    // Performs the segue from `source`; returns the destination, or nullptr when nothing was shown.
    static ViewController* performSegueWithIdentifier(ViewController* source, const QString& identifier,
                                                      QObject* sender = nullptr);

    static void registerSegue(const QString& identifier, const QString& storyboard,
                              const QString& destinationIdentifier);
    static void registerSegue(const QString& identifier, const SceneName& destination) {
        registerSegue(identifier, destination.storyboard, destination.identifier);
    }

    StoryboardSegue(const QString& identifier, ViewController* source, ViewController* destination)
        : m_identifier(identifier)
        , m_source(source)
        , m_destination(destination) {}

    QString identifier() const { return m_identifier; }
    ViewController* destinationViewController() const { return m_destination; }

    // Makes the segue's destination from its storyboard, or nullptr (unknown segue or scene).
    static ViewController* instantiateDestination(const QString& identifier);

private:
    QString m_identifier;
    QPointer<ViewController> m_source;
    QPointer<ViewController> m_destination;
};
