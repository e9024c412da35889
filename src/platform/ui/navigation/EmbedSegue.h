#pragma once

#include <QObject>
#include <QString>

class QWidget;
class ViewController;

// A storyboard's embed segue: a scene's page shown inside a container view of its source page.
// The destination is made from the segue's registered scene (StoryboardSegue::registerSegue), the
// source fills it in first (its prepareForSegue, when it is a StoryboardSegue::Source), and only
// then does the destination's view load (viewDidLoad sees what the source set). The destination
// becomes a child page of the source and its view fills the container.
class EmbedSegue final {
public:
    // Returns the destination, or nullptr (unknown segue or scene, no source or container).
    static ViewController* embed(ViewController* source, const QString& identifier, QWidget* container,
                                 QObject* sender = nullptr);
};
