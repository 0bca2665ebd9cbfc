#pragma once

// Route files of the service stand-in, one per area. A new area adds its
// register function here and one line to registerAllRoutes() (routes.cpp).

namespace fake
{
class FakeService;

void registerAccountRoutes(
    FakeService& service); // sign-in, captcha, SMS, WeChat, Huawei, profile, token refresh
void registerDeviceRoutes(FakeService& service); // device list, bind, unbind, name, address, sharing
void registerGroupRoutes(FakeService& service); // groups, alarm limits, contacts, carousel size, D9 marks

void registerPanelRoutes(FakeService& service); // live panels: DC marks
void registerNoticeRoutes(FakeService& service); // device notices, system notices

void registerAllRoutes(FakeService& service);
}
