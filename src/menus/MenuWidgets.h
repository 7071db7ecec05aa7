// Small helpers the menu behaviours share: showing, hiding and labelling
// widgets reached through references, and binding a button to a method.
#pragma once

#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

#include <string>

namespace tether::menus {

inline void show(const Ref<Object>& o, bool on) {
    if (Object* obj = o.get()) obj->setActive(on);
}
inline void setText(const Ref<Object>& o, const std::string& text) {
    if (Object* obj = o.get())
        if (Text* t = obj->get<Text>()) t->text = text;
}
/// Adds a click listener that calls `fn` on `self` while it exists.
template <class B> void onClick(const Ref<Object>& button, B* self, void (B::*fn)()) {
    Object* o = button.get();
    Button* b = o ? o->get<Button>() : nullptr;
    if (!b) return;
    Ref<B> ref(self);
    b->onClick.push_back([ref, fn] {
        if (B* s = ref.get()) (s->*fn)();
    });
}

} // namespace tether::menus
