/*
 * Looks the registry up anew on each call; a missing registry or sound service drops the sound.
 */
#include "core/base/ui_sound.h"

#include "core/global.h"
#include "core/global_component.h"
#include "core/sound/simple_audio_manager.h"

namespace tarvik {

void PlayUiSound(const std::string& name) {
    auto* global = G::Try();
    if (global && global->SimpleAudioManager) global->SimpleAudioManager->PlayOneShot(name);
}

}  // namespace tarvik
