#pragma once

#include <QPointer>

class ApiService;
class AuthController;
class DeviceController;
class GroupController;
class HomeController;
class ImageService;
class LanguageController;
class MqttMessageService;
class StorageService;
class ThemeController;
class UserMenuController;

// The services a page reaches, handed in by the factory that builds it, so
// that a test or the mobile page set hands in its own. A null member is a
// service that is not running (or went away while the page was open): the
// page then listens to and sends nothing through it, as it does when the
// registry holds no such service.
struct PageServices {
    QPointer<DeviceController> devices;
    QPointer<MqttMessageService> mqtt;
    QPointer<HomeController> home;
    QPointer<GroupController> groups;
    QPointer<LanguageController> language;
    QPointer<ThemeController> theme;
    QPointer<AuthController> auth;
    QPointer<UserMenuController> userMenu;
    // The service client, for the requests a page makes itself.
    QPointer<ApiService> api;
    // The carousel's and splash's pictures; the process's one outlives every page.
    ImageService* images = nullptr;
    // The preference and record store; the process's one outlives every page.
    StorageService* storage = nullptr;

    // What the registry holds now, and the process-wide service client, store and pictures.
    static PageServices fromRegistry();
};
