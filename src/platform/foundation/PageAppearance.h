#pragma once

#include <QObject>
#include <functional>

// The pages coming on screen, for code below the user interface that follows what a page shows
// (ShownFor): a call each time a page is about to appear, whichever way it comes (pushed, popped
// back to, its tab selected, a presented page dismissed over it). The user interface layer tells it
// (ViewController); without it no page appears.
namespace PageAppearance {

// Runs `appearing` each time `page` is about to appear, for as long as `context` lives.
void onAppearing(const QObject* page, QObject* context, std::function<void()> appearing);

// Told by the user interface layer as `page` is about to appear (before its own viewWillAppear).
void willAppear(const QObject* page);

} // namespace PageAppearance
