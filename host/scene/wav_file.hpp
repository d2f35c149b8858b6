// Imports a WAV file of 8-bit or 16-bit PCM.
#pragma once

#include <godot_cpp/classes/audio_stream_wav.hpp>

namespace host {

/// Null when the file holds anything else. The engine compresses a sound unless the ".import" file beside it
/// says not to; such a sound comes back marked as compressed, with no data.
godot::Ref<godot::AudioStreamWAV> read_wav_file(const godot::String& path);

} // namespace host
