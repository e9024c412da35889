#pragma once

// The role of the smart-home tab's first page, in a folder above this one: the gateway's set-up
// pages go back to it on the stack once a gateway answers (PageOnStack).
class SmartHomeFirstPageRole {
public:
    virtual ~SmartHomeFirstPageRole() = default;
};
