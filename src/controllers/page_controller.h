#pragma once

#include "platform/registry.h"

#include <QPointer>

#include <memory>

// The controller of an account page: put into the registry when the page is
// built, and removed with the page (which stops its countdown), unless another
// page has put its own meanwhile.
template <class T> class PageController
{
public:
    PageController()
        : m_controller(Registry::instance().put(std::make_unique<T>()))
    {
    }
    ~PageController()
    {
        if (m_controller && Registry::instance().find<T>() == m_controller.data())
            Registry::instance().remove<T>();
    }
    PageController(const PageController&) = delete;
    PageController& operator=(const PageController&) = delete;

    T* get() const { return m_controller; }

private:
    QPointer<T> m_controller;
};
