#pragma once

#include <QString>

class ViewController;

// Opens one registered scene on its own over what the app shows, for developers and reviewers
// (`nestwick --open STORYBOARD/SCENE`) and for the test that renders every scene.
//
// The scene's page is pushed, unanimated, on the navigation stack of the root tab bar's selected
// tab. A page that cannot be pushed (a navigation or tab bar controller, such as "LoginNavi", the
// first-launch guide, "Main/PVFirstViewController", or a pop-up drawn over the page under it, such
// as the refund reason panel, "MainStoryboard/Mall_cancleOrderAlert"), or any page while something
// is presented over the tab bar or the window holds no tab bar, is presented modally, unanimated,
// from the window's root instead.
// The first-launch guide counts for nothing here: the scene opens as without it, and the guide is closed (as
// its own button closes it, so it does not come back).
namespace SceneOpener {

// "STORYBOARD/SCENE": the form the command line and the test rows name a scene in.
QString name(const QString& storyboard, const QString& identifier);

// The scene's new page, shown; nullptr (and a log line) when the storyboard cannot make it or
// the app has no window with a root page to show it on.
ViewController* open(const QString& storyboard, const QString& identifier);

} // namespace SceneOpener
