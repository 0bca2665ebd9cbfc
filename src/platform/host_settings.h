#pragma once

#include <QString>

// Hosts of the peers this client talks to. Compiled-in defaults (CMake cache
// variables) that the environment overrides, so tests and the local demo point
// the real client at 127.0.0.1. Ports, schemes and paths are fixed elsewhere.
namespace HostSettings
{
QString serviceHost(); // CORVANE_SERVICE_HOST
QString brokerHost(); // CORVANE_BROKER_HOST
QString testHost(); // CORVANE_TEST_HOST: test-mode service and broker
QString webHost(); // CORVANE_WEB_HOST: carousel and splash images

// Help pages the alarm-limit pages link to: "https://<web host>/help/..."
// unless CORVANE_NOTIFICATION_HELP_URL / CORVANE_WECHAT_HELP_URL say otherwise.
QString notificationHelpUrl();
QString wechatHelpUrl();
// The help page of the cloud functions that the record pages link to:
// "https://<web host>/help/cloud" unless CORVANE_CLOUD_HELP_URL says otherwise.
QString cloudHelpUrl();
}
