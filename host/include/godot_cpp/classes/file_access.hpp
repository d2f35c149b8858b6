// An open file, closed with its last Ref. Paths may start with res:// or user://.
// Writes are buffered, and one that fails when the buffer is flushed goes unreported.
#pragma once

#include <godot_cpp/classes/ref.hpp>

#include <cstdio>

namespace godot {

class FileAccess : public RefCounted {
    ENGINE_CLASS(FileAccess, RefCounted)

public:
    enum ModeFlags {
        READ = 1,
        WRITE = 2,
        READ_WRITE = 3,
        WRITE_READ = 7,
    };

    ~FileAccess() override;

    /// Null on failure; get_open_error then tells the same thread why.
    static Ref<FileAccess> open(const String& path, ModeFlags flags);
    static Error get_open_error();
    static bool file_exists(const String& path);
    static PackedByteArray get_file_as_bytes(const String& path);
    static String get_file_as_string(const String& path);

    void close();
    void flush();
    Error get_error() const { return eof_reached() ? ERR_FILE_EOF : OK; }
    /// True once a read has asked for more than there was.
    bool eof_reached() const;
    uint64_t get_length() const;
    void seek(uint64_t position);
    void set_big_endian(bool big_endian) { big_endian_ = big_endian; }

    uint16_t get_16() const { return static_cast<uint16_t>(get_integer(sizeof(uint16_t))); }
    uint32_t get_32() const { return static_cast<uint32_t>(get_integer(sizeof(uint32_t))); }
    PackedByteArray get_buffer(int64_t length) const;
    /// Damaged data is reported and gives null. Objects are never read.
    Variant get_var(bool allow_objects = false) const;

    bool store_16(uint16_t value) { return store_integer(value, sizeof value); }
    bool store_32(uint32_t value) { return store_integer(value, sizeof value); }
    bool store_buffer(const PackedByteArray& buffer);
    bool store_string(const String& text);
    bool store_var(const Variant& value, bool full_objects = false);

private:
    uint64_t get_integer(size_t size) const;
    bool store_integer(uint64_t value, size_t size);
    bool store_bytes(const void* bytes, size_t size);

    std::FILE* file_ = nullptr;
    bool big_endian_ = false;
};

} // namespace godot
