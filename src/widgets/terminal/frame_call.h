#pragma once

#include "widgets/frame_coalescer.h"

#include <functional>
#include <utility>

// A call made at most once per frame tick however often it is asked for: the
// terminals' counters change with every frame received, and a label set
// that often lays its bar out again each time for texts nobody sees.
// now() makes a pending call at once (readers that want the current text).
class FrameCall : private FrameCoalescer::Client
{
public:
    explicit FrameCall(std::function<void()> call)
        : m_call(std::move(call))
    {
    }
    ~FrameCall() override { FrameCoalescer::shared().forget(this); }
    FrameCall(const FrameCall&) = delete;
    FrameCall& operator=(const FrameCall&) = delete;

    void request() { FrameCoalescer::shared().markDirty(this); }
    void now()
    {
        if (FrameCoalescer::shared().isDirty(this)) {
            FrameCoalescer::shared().forget(this);
            m_call();
        }
    }

private:
    void onFrame() override { m_call(); }

    std::function<void()> m_call;
};
