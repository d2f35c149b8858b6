#include "core/log.hpp"
#include "core/text.hpp"
#include "core/variant_codec.hpp"

#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

namespace godot {
namespace {

constexpr double decibels_per_decade = 20;

constexpr std::pair<Error, const char*> error_texts[] = {
    {OK, "OK"},
    {FAILED, "Failed"},
    {ERR_FILE_NOT_FOUND, "File not found"},
    {ERR_FILE_NO_PERMISSION, "File: Permission denied"},
    {ERR_FILE_CANT_OPEN, "Can't open file"},
    {ERR_FILE_CANT_WRITE, "Can't write file"},
    {ERR_FILE_CANT_READ, "Can't read file"},
    {ERR_FILE_UNRECOGNIZED, "File unrecognized"},
    {ERR_FILE_CORRUPT, "File corrupt"},
    {ERR_FILE_EOF, "End of file"},
    {ERR_CANT_CREATE, "Can't create"},
    {ERR_INVALID_DATA, "Invalid data"},
    {ERR_INVALID_PARAMETER, "Invalid parameter"},
};

} // namespace

double UtilityFunctions::linear_to_db(double linear) {
    return decibels_per_decade * std::log10(linear);
}

PackedByteArray UtilityFunctions::var_to_bytes(const Variant& value) {
    return host::encode_variant(value).value_or(PackedByteArray());
}

Variant UtilityFunctions::bytes_to_var(const PackedByteArray& bytes) {
    return host::decode_variant({bytes.begin(), bytes.end()}).value_or(Variant());
}

String UtilityFunctions::error_string(int64_t error) {
    for (const auto& [code, text] : error_texts) {
        if (code == error) {
            return text;
        }
    }
    return "Error " + itos(error);
}

String UtilityFunctions::concatenate(internal::Arguments values) {
    String text;
    for (const Variant& value : values) {
        text += value.stringify();
    }
    return text;
}

void UtilityFunctions::print_text(const String& text) {
    host::print_line(host::to_utf8(text));
}

void UtilityFunctions::print_error_text(const String& text) {
    host::print_error_line(host::to_utf8(text));
}

} // namespace godot
