// fake_service [--port P] [--seed FILE] [--cert FILE --key FILE] [--images DIR]
// fake_service [--seed FILE] --broker-acl FILE
// The service API stand-in for the local demo: test-mode HTTP on 127.0.0.1
// (port 22341 by default), or HTTPS with a certificate and key. With
// --images it also serves the carousel and splash images of DIR. With
// --broker-acl it writes the broker's access list for the seed and exits.
#include "broker_acl.h"
#include "fake_service.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}
}

int main(int argc, char** argv)
{
    fake::FakeService::Options options;
    options.port = 22341;
    options.logToStderr = true;
    std::string aclFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "missing value after " << arg << '\n';
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port")
            options.port = std::stoi(next());
        else if (arg == "--seed")
            options.seedFile = next();
        else if (arg == "--cert")
            options.certFile = next();
        else if (arg == "--key")
            options.keyFile = next();
        else if (arg == "--images")
            options.imagesDir = next();
        else if (arg == "--broker-acl")
            aclFile = next();
        else {
            std::cerr
                << "usage: fake_service [--port P] [--seed FILE] [--cert FILE --key FILE] [--images DIR]\n"
                   "       fake_service [--seed FILE] --broker-acl FILE\n";
            return 2;
        }
    }
    if (!aclFile.empty()) {
        try {
            std::ofstream out(aclFile, std::ios::trunc);
            out << fake::brokerAcl(fake::readSeed(options.seedFile));
            return out.good() ? 0 : 1;
        } catch (const std::exception& e) {
            std::cerr << "fake_service: " << e.what() << '\n';
            return 1;
        }
    }
    try {
        fake::FakeService service(options);
        if (!service.start()) {
            std::cerr << "fake_service: cannot listen on 127.0.0.1:" << options.port << '\n';
            return 1;
        }
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::cout << "fake_service listening on " << service.baseUrl() << std::endl;
        while (!g_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        service.stop();
    } catch (const std::exception& e) {
        std::cerr << "fake_service: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
