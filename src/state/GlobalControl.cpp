#include "state/GlobalControl.h"

#include "platform/Runtime.h"

using namespace tether;

void GlobalControl::onLoad() {
    for (Ref<GlobalControl>* ref : {&VulcanInstance, &WindInstance, &WaterInstance, &LightInstance, &DarkInstance}) {
        if (!*ref) {
            object().keepAcrossSceneLoads();
            *ref = this;
        } else if (ref->get() != this) {
            runtime().destroy(object());
        }
    }
}
