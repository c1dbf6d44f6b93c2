/*
 * Shows the picture at the start index, then steps through the cycle on a repeating timer, with
 * one picture on at a time.
 */
#include "menu/LoadingScreen.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(LoadingScreen) {
    t.field("images", &LoadingScreen::images)
        .field("i", &LoadingScreen::i)
        .op("ChangeImage", &LoadingScreen::ChangeImage);
}

void LoadingScreen::Awake() {
    // Only logs: a shorter list still cycles, with nothing on show for the steps it lacks.
    if (images.size() < static_cast<size_t>(kPictures))
        Log::error("LoadingScreen on \"" + gameObject().name() + "\": images has " + std::to_string(images.size()) +
                       " pictures, needs " + std::to_string(kPictures),
                   &gameObject());
}

void LoadingScreen::Start() {
    if (i >= 0 && static_cast<size_t>(i) < images.size())
        if (GameObject* picture = images[static_cast<size_t>(i)].get()) picture->setActive(true);
    InvokeRepeating("ChangeImage", 0.0f, kInterval);
}

void LoadingScreen::ChangeImage() {
    // For example 1 goes to 2, while 3, -1 and 9 all go to 0.
    i = (i >= kPictures - 1 || i < 0) ? 0 : i + 1;  // a stray start value rejoins the cycle
    showOnly(i);
}

void LoadingScreen::showOnly(int32_t index) {
    // Walks the whole list, so pictures past the fourth are switched off too.
    for (size_t k = 0; k < images.size(); ++k)
        if (GameObject* picture = images[k].get()) picture->setActive(static_cast<int32_t>(k) == index);
}

}  // namespace pw
