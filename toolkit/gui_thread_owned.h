// Controls and windows are deleted on the GUI thread, whichever thread lets
// go of them last. Their destruction destroys native windows and reads the
// toolkit's tables of them, which are the GUI thread's alone (and Windows
// refuses to destroy a window from any thread but the one that made it). A
// worker's lambda that captured a control and outlived its use is enough to
// drop one elsewhere: the deletion is then handed to the GUI thread through
// the call queue, and the object, its count at zero, waits intact until then
// (a window's message finds it going away, as for any control being deleted).
#pragma once

#include <memory>
#include <utility>

namespace orvo {

// Deletes object with deleteObject now on the GUI thread (or before there is
// one), else queues the deletion for it. Raises nothing: when even queueing
// fails, the object is left undeleted rather than deleted on the wrong thread.
void deleteOnGuiThread(void* object, void (*deleteObject)(void*)) noexcept;

template <class T>
struct GuiThreadDelete {
    void operator()(T* object) const noexcept {
        deleteOnGuiThread(object, [](void* doomed) { delete static_cast<T*>(doomed); });
    }
};

// How the factories make controls and windows.
template <class T, class... Arguments>
std::shared_ptr<T> makeGuiThreadOwned(Arguments&&... arguments) {
    return std::shared_ptr<T>(new T(std::forward<Arguments>(arguments)...), GuiThreadDelete<T>{});
}

}  // namespace orvo
