#pragma once

#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"

#include <QList>

// The one way to find a page on a navigation stack: by its type, never by a class-name string, so
// that a renamed or moved page is still found and a rename cannot change what is found. A folder
// finds its own pages, and those of folders below it, by their classes; a page of a folder above
// it by a role: an interface declared in the folder that looks for it, which the page derives
// from (e.g. CartListPage, VillagePickerReturnPage).
namespace PageOnStack {

// Whether `page` is one of `Types`.
template <class... Types> bool isOneOf(const ViewController* page) {
    return page && (... || (dynamic_cast<const Types*>(page) != nullptr));
}

// The page nearest the top of `navigation`'s stack that is one of `Types`, `except` left out;
// nullptr when there is none.
template <class... Types>
ViewController* nearest(const NavigationController* navigation, const ViewController* except = nullptr) {
    if (!navigation) return nullptr;
    const QList<ViewController*> stack = navigation->viewControllers();
    for (auto page = stack.crbegin(); page != stack.crend(); ++page)
        if (*page != except && isOneOf<Types...>(*page)) return *page;
    return nullptr;
}

// The pages of `navigation`'s stack that are one of `Types`, `except` left out, bottom first.
template <class... Types>
QList<ViewController*> all(const NavigationController* navigation, const ViewController* except = nullptr) {
    QList<ViewController*> found;
    if (!navigation) return found;
    for (ViewController* page : navigation->viewControllers())
        if (page != except && isOneOf<Types...>(page)) found << page;
    return found;
}

// The page nearest the root of `navigation`'s stack that is one of `Types`; nullptr when none.
template <class... Types> ViewController* lowest(const NavigationController* navigation) {
    if (!navigation) return nullptr;
    for (ViewController* page : navigation->viewControllers())
        if (isOneOf<Types...>(page)) return page;
    return nullptr;
}

} // namespace PageOnStack
