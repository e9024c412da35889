#pragma once

// The role of the account's settings table, in a folder above this one: the gateway settings
// pages it leads to pop back to it when they are done (PageOnStack).
class GatewaySettingsTableRole {
public:
    virtual ~GatewaySettingsTableRole() = default;
};
