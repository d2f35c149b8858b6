#include "files/disk.hpp"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/utility_functions.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

using namespace godot;

namespace wh {
namespace {

namespace fs = std::filesystem;

/// A stored value begins with its length, in this many bytes, the lowest first.
constexpr int64_t length_prefix_size = 4;

constexpr const char* unfinished_suffix = ".saving";

/// A file's bytes, in pieces that need not be copied together.
using Pieces = std::initializer_list<PackedByteArray>;

// Both conversions go through char8_t, as Windows would read a narrow path in its own code page.
fs::path system_path(const String& path) {
    const CharString text = ProjectSettings::get_singleton()->globalize_path(path).utf8();
    return std::u8string(text.get_data(), text.get_data() + text.length());
}

String engine_path(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return String::utf8(reinterpret_cast<const char*>(text.c_str()));
}

String open_failure() {
    return UtilityFunctions::error_string(FileAccess::get_open_error());
}

/// The file that a link leads to, so that saving replaces that file and not the link.
String resolve_link(const String& path) {
    std::error_code error;
    const fs::path link = system_path(path);
    if (!fs::is_symlink(link, error)) {
        return path;
    }
    const fs::path target = fs::canonical(link, error);
    return error ? path : engine_path(target);
}

/// A rename asks only the folder for leave, so what protects the file itself has to be checked here.
Failure check_replaceable(const fs::file_status& old_file) {
    if (!fs::is_regular_file(old_file)) {
        return "It is not an ordinary file";
    }
    if ((old_file.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return "The file is read-only";
    }
    return {};
}

/// The engine reports success on a full disk. Only the length of the reopened file tells the truth.
Failure write_completely(const String& path, Pieces pieces) {
    Ref<FileAccess> file = FileAccess::open(path, FileAccess::WRITE);
    if (file.is_null()) {
        return open_failure();
    }
    uint64_t length = 0;
    for (const PackedByteArray& piece : pieces) {
        file->store_buffer(piece);
        length += static_cast<uint64_t>(piece.size());
    }
    file->close();

    file = FileAccess::open(path, FileAccess::READ);
    if (file.is_null() || file->get_length() != length) {
        return "Only a part could be written; the disk may be full";
    }
    return {};
}

Failure replace_file(const String& path, Pieces pieces) {
    const String target = resolve_link(path);
    std::error_code ignored;
    const fs::file_status old_file = fs::status(system_path(target), ignored);
    if (Failure failure = fs::exists(old_file) ? check_replaceable(old_file) : Failure()) {
        return failure;
    }

    const String unfinished = target + String(unfinished_suffix);
    Failure failure = write_completely(unfinished, pieces);
    if (!failure) {
        if (fs::exists(old_file)) {
            fs::permissions(system_path(unfinished), old_file.permissions(), ignored);
        }
        failure = rename_file(unfinished, target);
    }
    if (failure) {
        fs::remove(system_path(unfinished), ignored);
    }
    return failure;
}

} // namespace

bool report(const Failure& failure, const char* action, const String& path) {
    if (failure) {
        UtilityFunctions::push_error("Can't ", action, " ", path, ": ", *failure);
    }
    return failure.has_value();
}

Failure read_file(const String& path, PackedByteArray& bytes) {
    const Ref<FileAccess> file = FileAccess::open(path, FileAccess::READ);
    if (file.is_null()) {
        return open_failure();
    }
    const auto length = static_cast<int64_t>(file->get_length());
    bytes = file->get_buffer(length);
    if (bytes.size() != length) {
        return "Only a part could be read";
    }
    return {};
}

Failure read_dictionary_file(const String& path, Dictionary& dictionary) {
    const Ref<FileAccess> file = FileAccess::open(path, FileAccess::READ);
    if (file.is_null()) {
        return open_failure();
    }
    // The engine would allocate whatever the prefix asks for.
    const int64_t available = static_cast<int64_t>(file->get_length()) - length_prefix_size;
    if (available <= 0 || file->get_32() > available) {
        return "The file is cut short, or of another kind";
    }
    file->seek(0);
    const Variant value = file->get_var(false);
    if (value.get_type() != Variant::DICTIONARY) {
        return "The file is damaged, or of another kind";
    }
    dictionary = value;
    return {};
}

Failure write_file(const String& path, const PackedByteArray& bytes) {
    return replace_file(path, {bytes});
}

Failure write_dictionary_file(const String& path, const Dictionary& dictionary) {
    // The bytes of FileAccess::store_var, which would not tell how many it meant to write.
    const PackedByteArray value = UtilityFunctions::var_to_bytes(dictionary);
    if (value.is_empty()) {
        return "The engine could not encode it";
    }
    PackedByteArray prefix;
    for (int64_t i = 0; i < length_prefix_size; ++i) {
        prefix.push_back(static_cast<uint8_t>(value.size() >> i * CHAR_BIT));
    }
    return replace_file(path, {prefix, value});
}

Failure rename_file(const String& from, const String& to) {
    // Not DirAccess: on Windows it deletes the target first, which is then lost if the move fails.
    std::error_code error;
    fs::rename(system_path(from), system_path(to), error);
    if (error) {
        return String::utf8(error.message().c_str());
    }
    return {};
}

} // namespace wh
