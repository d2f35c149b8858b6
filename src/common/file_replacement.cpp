#include "common/file_replacement.hpp"

#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

using namespace godot;

namespace wh {
namespace {

namespace fs = std::filesystem;

constexpr std::u8string_view unfinished_suffix = u8".saving";
constexpr const char* incomplete = "It could not be written completely; the disk may be full";

/// Back from `system_path`, also through char8_t.
String engine_path(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return String::utf8(reinterpret_cast<const char*>(text.c_str()));
}

fs::file_status status_of(const String& path) {
    std::error_code ignored;
    return fs::status(system_path(path), ignored);
}

void remove_file(const String& path) {
    std::error_code ignored;
    fs::remove(system_path(path), ignored);
}

/// The file that a link leads to, so that it is replaced and the link stays.
String resolve_link(const String& path) {
    std::error_code error;
    const fs::path link = system_path(path);
    if (!fs::is_symlink(link, error)) {
        return path;
    }
    const fs::path target = fs::canonical(link, error);
    return error ? path : engine_path(target);
}

/// "song.wh.3f9c0a12e4d5b678.saving". Random, so that no two saves, of this editor or of another, take one.
String unfinished_path(const String& target) {
    std::random_device random;
    // 63 bits, as the engine writes only signed numbers.
    const auto number = static_cast<int64_t>((uint64_t{random()} << 31) ^ random());
    const std::u8string suffix(unfinished_suffix);
    return target + String(".") + String::num_int64(number, 16) +
           String::utf8(reinterpret_cast<const char*>(suffix.c_str()));
}

/// A file of a save of the file named `stem`: one as this editor names it now, or "song.wh.saving" as it
/// named it before.
bool is_unfinished_name(std::u8string_view name, std::u8string_view stem) {
    if (!name.starts_with(stem) || !name.ends_with(unfinished_suffix)) {
        return false;
    }
    name.remove_prefix(stem.size());
    name.remove_suffix(unfinished_suffix.size());
    return name.empty() || (name.starts_with(u8'.') && name.find(u8'.', 1) == std::u8string_view::npos);
}

/// Removes what saves of `target` that were killed left beside it: each file that no running save holds.
/// A link there was never a save's, and only the link goes.
void remove_left_over(const String& target) {
    const fs::path path = system_path(target);
    const std::u8string stem = path.filename().u8string();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path(), error)) {
        if (!is_unfinished_name(entry.path().filename().u8string(), stem)) {
            continue;
        }
        FileLock lock;
        if (entry.is_symlink(error) || lock.take(entry.path()) == FileLock::Outcome::Taken) {
            lock.release();
            fs::remove(entry.path(), error);
        }
    }
}

/// A rename needs only the right to write to the folder, so what protects the file itself is checked here.
Failure check_replaceable(const fs::file_status& old_file) {
    if (!fs::exists(old_file)) {
        return {};
    }
    if (!fs::is_regular_file(old_file)) {
        return "It is not an ordinary file";
    }
    if ((old_file.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return "The file is read-only";
    }
    return {};
}

/// The engine reports success on a full disk. Only the length of the reopened file tells the truth.
bool has_length(const String& path, int64_t length) {
    const Ref<FileAccess> file = FileAccess::open(path, FileAccess::READ);
    return file.is_valid() && file->get_length() == static_cast<uint64_t>(length);
}

} // namespace

// Both conversions go through char8_t, as Windows would read a narrow path in its own code page. Relative
// paths need no help, as the engine works in the project's folder.
fs::path system_path(const String& path) {
    const CharString text = ProjectSettings::get_singleton()->globalize_path(path).utf8();
    return std::u8string(text.get_data(), text.get_data() + text.length());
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

FileReplacement::~FileReplacement() {
    file_.unref();
    unfinished_lock_.release();
    if (!unfinished_.is_empty()) {
        remove_file(unfinished_);
    }
}

Failure FileReplacement::open(const String& path) {
    target_ = resolve_link(path);
    if (Failure failure = check_replaceable(status_of(target_))) {
        return failure;
    }
    remove_left_over(target_);
    unfinished_ = unfinished_path(target_);
    // Taken before the file is written, which this makes. Where it can't be had, nor can the file.
    (void)unfinished_lock_.take(system_path(unfinished_));
    file_ = FileAccess::open(unfinished_, FileAccess::WRITE);
    if (file_.is_null()) {
        return "No file can be created there (" +
               UtilityFunctions::error_string(FileAccess::get_open_error()) + ")";
    }
    return {};
}

// The engine says nothing of a write that fails, but the length of the open file, which it takes once the
// buffered bytes have been handed on, falls short, or is 0 when handing them on failed.
Failure FileReplacement::check_stored(int64_t length) const {
    if (file_->get_length() != static_cast<uint64_t>(length)) {
        return incomplete;
    }
    return {};
}

Failure FileReplacement::commit(int64_t length) {
    file_->close();
    if (!has_length(unfinished_, length)) {
        return incomplete;
    }
    if (const fs::file_status old_file = status_of(target_); fs::exists(old_file)) {
        std::error_code ignored;
        fs::permissions(system_path(unfinished_), old_file.permissions(), ignored);
    }
    const Failure failure = rename_file(unfinished_, target_);
    if (!failure) {
        unfinished_ = String();
        unfinished_lock_.release();
    }
    return failure;
}

} // namespace wh
