/*
 * Reads and writes whole files through the engine's `FileAccess`, as plain bytes or as one
 * dictionary in the engine's length-prefixed form. Both writers end in `write_pieces`, which
 * commits a `FileReplacement` with the byte count it should hold. For reading, `open_stored_value`
 * checks the prefix against the file's size before anything is decoded. An empty `Failure` means
 * success.
 */
#include "files/disk.hpp"

#include "files/stored_value.hpp"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/utility_functions.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <climits>
#include <cstdint>
#include <initializer_list>

using namespace godot;

namespace wh {
namespace {

String open_failure() {
    return UtilityFunctions::error_string(FileAccess::get_open_error());
}

/// The file's bytes come in pieces, so that they need not be copied together.
Failure write_pieces(const String& path, std::initializer_list<PackedByteArray> pieces) {
    FileReplacement file;
    if (Failure failure = file.open(path)) {
        return failure;
    }
    int64_t length = 0;
    for (const PackedByteArray& piece : pieces) {
        file->store_buffer(piece);
        length += piece.size();
    }
    return file.commit(length);
}

} // namespace

Failure read_file(const String& path, PackedByteArray& bytes) {
    const Ref<FileAccess> file = FileAccess::open(path, FileAccess::READ);
    if (file.is_null()) {
        return open_failure();
    }
    const auto length = static_cast<int64_t>(file->get_length());
    bytes = file->get_buffer(length);
    // A short read leaves its part in `bytes`, so the result has to be checked before they are
    // used.
    if (bytes.size() != length) {
        return "Only a part could be read";
    }
    return {};
}

Failure open_stored_value(const String& path, Ref<FileAccess>& file, int64_t& length) {
    file = FileAccess::open(path, FileAccess::READ);
    if (file.is_null()) {
        return open_failure();
    }
    // The engine would allocate whatever the prefix asks for.
    const int64_t available = static_cast<int64_t>(file->get_length() - stored::length_prefix_size);
    length = available > 0 ? file->get_32() : 0;
    if (available <= 0 || length > available) {
        return "The file is cut short, or of another kind";
    }
    return {};
}

Failure read_dictionary_file(const String& path, Dictionary& dictionary) {
    Ref<FileAccess> file;
    int64_t length = 0;
    if (Failure failure = open_stored_value(path, file, length)) {
        return failure;
    }
    // The check has read past the prefix, which `get_var` expects to read itself.
    file->seek(0);
    // With `false`, encoded objects are not decoded.
    const Variant value = file->get_var(false);
    if (value.get_type() != Variant::DICTIONARY) {
        return "The file is damaged, or of another kind";
    }
    dictionary = value;
    return {};
}

Failure write_file(const String& path, const PackedByteArray& bytes) {
    return write_pieces(path, {bytes});
}

Failure write_dictionary_file(const String& path, const Dictionary& dictionary) {
    // The bytes of FileAccess::store_var, which would not tell how many it meant to write.
    const PackedByteArray value = UtilityFunctions::var_to_bytes(dictionary);
    if (value.is_empty()) {
        return "The engine could not encode it";
    }
    PackedByteArray prefix;
    for (size_t i = 0; i < stored::length_prefix_size; ++i) {
        // Lowest byte first, as `get_32` reads it back: a size of 300 becomes 44, 1, 0, 0.
        prefix.push_back(static_cast<uint8_t>(value.size() >> i * CHAR_BIT));
    }
    return write_pieces(path, {prefix, value});
}

} // namespace wh
