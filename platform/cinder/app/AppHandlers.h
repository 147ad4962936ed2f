// The kit's lists of registered event handlers (internal to the kit's application part).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "App.h"

namespace cinder::app {

template <typename Event>
class HandlerList {
  public:
    using Handler = std::function<bool(Event)>;

    CallbackId add(CallbackId id, Handler handler) {
        mEntries.push_back({id, std::move(handler)});
        return id;
    }
    void remove(CallbackId id) {
        std::erase_if(mEntries, [id](const Entry& e) { return e.id == id; });
    }

    // Offers the event to each handler in order of registration until one takes it. Works on a
    // copy so that a handler may register or unregister handlers while it runs.
    bool offer(const Event& event) const {
        const std::vector<Entry> entries = mEntries;
        for (const Entry& e : entries)
            if (e.handler(event))
                return true;
        return false;
    }
    // Gives the event to every handler, whatever they answer.
    void broadcast(const Event& event) const {
        const std::vector<Entry> entries = mEntries;
        for (const Entry& e : entries)
            e.handler(event);
    }
    bool empty() const { return mEntries.empty(); }

  private:
    struct Entry {
        CallbackId id;
        Handler handler;
    };
    std::vector<Entry> mEntries;
};

struct App::Handlers {
    CallbackId nextId = 1;
    HandlerList<KeyEvent> keyDown, keyUp;
    HandlerList<MouseEvent> mouseDown, mouseUp, mouseWheel, mouseMove, mouseDrag;
    HandlerList<ResizeEvent> resize;
    HandlerList<const SDL_Event&> native;

    // Numbers are shared by all lists, so that unregister needs only the number.
    template <typename Event>
    CallbackId add(HandlerList<Event>& list, typename HandlerList<Event>::Handler handler) {
        return list.add(nextId++, std::move(handler));
    }
};

} // namespace cinder::app
