#pragma once

// The role of a page above this folder that the village picker, opened from it to change the
// village ("firstVC" mode), returns to instead of the root: the order pages and the life-service
// categories page (PageOnStack).
class VillagePickerReturnPage {
public:
    virtual ~VillagePickerReturnPage() = default;
};
