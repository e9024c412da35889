#pragma once

#include <QString>

class SearchBar;

// What a search bar tells its delegate as the person uses it. Every operation is optional.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;

    virtual void searchBarTextDidBeginEditing(SearchBar* searchBar) { (void)searchBar; }
    virtual void searchBarTextDidEndEditing(SearchBar* searchBar) { (void)searchBar; }
    // Typing, deleting and pasting; not setText().
    virtual void searchBarTextDidChange(SearchBar* searchBar, const QString& text) {
        (void)searchBar;
        (void)text;
    }
    // The keyboard's search key (Return).
    virtual void searchBarSearchButtonClicked(SearchBar* searchBar) { (void)searchBar; }
    virtual void searchBarCancelButtonClicked(SearchBar* searchBar) { (void)searchBar; }
};
