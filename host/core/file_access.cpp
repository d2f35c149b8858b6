/*
 * Reads and writes files through C stdio streams, each owned by one FileAccess and closed with it.
 * open keeps its error per thread, since a failed open gives no object to ask. Integers pass byte
 * by byte through get_integer and store_integer in the file's byte order. Stores go on to
 * store_bytes, where a settable budget can stand for the room left on the disk. A Variant is
 * stored as its length followed by its encoded bytes.
 */
#include "core/paths.hpp"
#include "core/text.hpp"
#include "core/variant_codec.hpp"

#include <godot_cpp/classes/file_access.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>

using namespace godot;
namespace fs = std::filesystem;

namespace {

// Every open sets this, a successful one too, so it tells of the thread's latest open. The
// get_file_as functions go through open and change it as well.
thread_local Error open_error = OK;

std::mutex disk_mutex;
// No value means no limit.
std::optional<uint64_t> free_disk_space;

/// How many of the bytes the disk has room for.
size_t claim_disk_space(size_t size) {
    // Taking the minimum and subtracting it under one lock keeps two writers from claiming the
    // same bytes. With 10 bytes free, a claim of 8 gets 8 and the next claim of 8 gets 2.
    const std::scoped_lock lock(disk_mutex);
    if (free_disk_space) {
        size = std::min<uint64_t>(size, *free_disk_space);
        *free_disk_space -= size;
    }
    return size;
}

// The "e" keeps the descriptor from passing to programs that this process executes. "rb+" needs an
// existing file and keeps its content; "wb" and "wb+" empty the file or create it.
const char* stdio_mode(FileAccess::ModeFlags flags) {
    switch (flags) {
    case FileAccess::WRITE:
        return "wbe";
    case FileAccess::READ_WRITE:
        return "rb+e";
    case FileAccess::WRITE_READ:
        return "wb+e";
    default:
        return "rbe";
    }
}

/// How far the byte at that place of a stored integer is shifted.
size_t byte_shift(size_t place, size_t size, bool big_endian) {
    // The first byte of a 4-byte integer is shifted by 24 bits in big-endian order and by 0 in
    // little-endian.
    return (big_endian ? size - 1 - place : place) * CHAR_BIT;
}

constexpr const char* not_open = "File must be opened before use.";

} // namespace

void host::set_free_disk_space(std::optional<uint64_t> bytes) {
    const std::scoped_lock lock(disk_mutex);
    free_disk_space = bytes;
}

namespace godot {

FileAccess::~FileAccess() {
    close();
}

Ref<FileAccess> FileAccess::open(const String& path, ModeFlags flags) {
    const fs::path native = host::native_path(path);
    std::error_code ignored;
    // fopen can open a folder for reading, and only the reads would then fail, so whatever exists
    // without being a regular file is refused first.
    if (fs::exists(native, ignored) && !file_exists(path)) {
        open_error = ERR_FILE_CANT_OPEN;
        return {};
    }
    std::FILE* stream = std::fopen(native.c_str(), stdio_mode(flags));
    if (!stream) {
        // ENOENT also comes from writing into a folder that does not exist.
        open_error = errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
        return {};
    }
    open_error = OK;
    Ref<FileAccess> file;
    file.instantiate();
    file->file_ = stream;
    return file;
}

Error FileAccess::get_open_error() {
    return open_error;
}

bool FileAccess::file_exists(const String& path) {
    std::error_code ignored;
    return fs::is_regular_file(host::native_path(path), ignored);
}

PackedByteArray FileAccess::get_file_as_bytes(const String& path) {
    const Ref<FileAccess> file = open(path, READ);
    return file.is_valid() ? file->get_buffer(static_cast<int64_t>(file->get_length())) : PackedByteArray();
}

String FileAccess::get_file_as_string(const String& path) {
    return get_file_as_bytes(path).get_string_from_utf8();
}

void FileAccess::close() {
    if (file_) {
        // The member is cleared as the stream closes, so a second close, such as the destructor's,
        // does nothing.
        std::fclose(std::exchange(file_, nullptr));
    }
}

void FileAccess::flush() {
    ERR_FAIL_NULL_MSG(file_, not_open);
    std::fflush(file_);
}

bool FileAccess::eof_reached() const {
    // The flag comes up once a read has tried to pass the end, not when the position merely
    // reaches it.
    return file_ && std::feof(file_) != 0;
}

uint64_t FileAccess::get_length() const {
    ERR_FAIL_NULL_V_MSG(file_, 0, not_open);
    // fstat doesn't know of bytes still in the stream's buffer, so they are written out first.
    std::fflush(file_);
    struct stat status {};
    return fstat(fileno(file_), &status) == 0 ? status.st_size : 0;
}

void FileAccess::seek(uint64_t position) {
    ERR_FAIL_NULL_MSG(file_, not_open);
    fseeko(file_, static_cast<off_t>(position), SEEK_SET);
}

uint64_t FileAccess::get_integer(size_t size) const {
    ERR_FAIL_NULL_V_MSG(file_, 0, not_open);
    uint64_t value = 0;
    for (size_t place = 0; place < size; ++place) {
        const int byte = std::fgetc(file_);
        // Bytes past the end count as zero: a little-endian read of 4 bytes from a file that holds
        // just 1 and 2 gives 513.
        value |= static_cast<uint64_t>(byte == EOF ? 0 : byte) << byte_shift(place, size, big_endian_);
    }
    return value;
}

PackedByteArray FileAccess::get_buffer(int64_t length) const {
    ERR_FAIL_NULL_V_MSG(file_, PackedByteArray(), not_open);
    ERR_FAIL_COND_V(length < 0, PackedByteArray());
    // One byte more than the file has is enough to meet its end, however much was asked for.
    PackedByteArray buffer;
    // A 10-byte file asked for 1000 bytes gets a buffer of 11; fread fills 10 and sets the end
    // flag, and the second resize cuts the buffer to 10.
    buffer.resize(std::min(length, static_cast<int64_t>(get_length()) + 1));
    if (!buffer.is_empty()) {
        buffer.resize(static_cast<int64_t>(std::fread(buffer.ptrw(), 1, buffer.size(), file_)));
    }
    return buffer;
}

Variant FileAccess::get_var(bool /*allow_objects*/) const {
    const uint32_t length = get_32();
    // get_buffer bounds its buffer by the file's size, so a huge stored length ends in the check
    // below and not in a huge allocation.
    const PackedByteArray bytes = get_buffer(length);
    ERR_FAIL_COND_V_MSG(bytes.size() != length, Variant(),
                        "Error when trying to decode Variant: the file ends too soon.");
    return host::decode_variant({bytes.begin(), bytes.end()}).value_or(Variant());
}

bool FileAccess::store_bytes(const void* bytes, size_t size) {
    // Checked before any space is claimed, so a store on a closed file uses up none of the budget.
    ERR_FAIL_NULL_V_MSG(file_, false, not_open);
    size = claim_disk_space(size);
    return size == 0 || std::fwrite(bytes, 1, size, file_) == size;
}

bool FileAccess::store_integer(uint64_t value, size_t size) {
    uint8_t bytes[sizeof value] = {};
    for (size_t place = 0; place < size; ++place) {
        bytes[place] = static_cast<uint8_t>(value >> byte_shift(place, size, big_endian_));
    }
    return store_bytes(bytes, size);
}

bool FileAccess::store_buffer(const PackedByteArray& buffer) {
    return store_bytes(buffer.ptr(), buffer.size());
}

bool FileAccess::store_string(const String& text) {
    return store_buffer(text.to_utf8_buffer());
}

bool FileAccess::store_var(const Variant& value, bool /*full_objects*/) {
    const std::optional<PackedByteArray> bytes = host::encode_variant(value);
    // A value that can't be encoded writes nothing, not even a length.
    return bytes && store_32(static_cast<uint32_t>(bytes->size())) && store_buffer(*bytes);
}

} // namespace godot
