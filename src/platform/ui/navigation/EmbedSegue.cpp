/*
 * Creates the page named by a segue and places its view inside a container widget, returning
 * nullptr before anything is created when the source or container is missing.
 */
#include "platform/ui/navigation/EmbedSegue.h"

#include "platform/ui/navigation/StoryboardSegue.h"
#include "platform/ui/navigation/ViewController.h"

#include <QWidget>

ViewController* EmbedSegue::embed(ViewController* source, const QString& identifier, QWidget* container,
                                  QObject* sender) {
    if (!source || !container) return nullptr;
    ViewController* destination = StoryboardSegue::instantiateDestination(identifier);
    if (!destination) return nullptr;
    StoryboardSegue segue(identifier, source, destination);
    if (auto* hook = dynamic_cast<StoryboardSegue::Source*>(source)) hook->prepareForSegue(segue, sender);
    source->addChildViewController(destination);
    QWidget* view = destination->view();
    view->setParent(container);
    view->setGeometry(container->rect());
    // setParent() hides a widget, so the view needs an explicit show() even in a visible
    // container.
    view->show();
    return destination;
}
