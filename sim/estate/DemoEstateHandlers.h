#pragma once

#include "sim/estate/DemoEstateService.h"
#include "sim/estate/DemoRequestFields.h"

// What the handlers of each area of the demo estate start from: the state they share and its
// steps, the request's fields, and the replies (a result, or a refusal with code 300).
class DemoEstateHandlers : protected DemoRequestFields {
public:
    using Account = DemoEstate::Account;

    explicit DemoEstateHandlers(DemoEstateService& service)
        : m_service(service)
        , m_estate(service.estate()) {}

protected:
    using Level = DemoEstate::Level;
    using Purpose = DemoEstateService::Purpose;
    using SmsSession = DemoEstateService::SmsSession;

    SimResponse ok(const QVariant& result) const { return m_service.ok(result); }
    SimResponse refuse(const QString& message) const { return m_service.refuse(message); }

    DemoEstateService& m_service;
    DemoEstate& m_estate;
};
