// The fixture of the core's tests: a captured log that has to stay free of errors, and folders of its own.
#pragma once

#include "core/log.hpp"
#include "core/paths.hpp"
#include "core/text.hpp"

#include <godot_cpp/classes/file_access.hpp>

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

namespace godot {

inline void PrintTo(const String& text, std::ostream* out) {
    *out << '"' << host::to_utf8(text) << '"';
}

inline void PrintTo(const Variant& value, std::ostream* out) {
    *out << host::to_utf8(Variant::get_type_name(value.get_type()) + " " + value.stringify());
}

} // namespace godot

class CoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "host-core-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = std::filesystem::canonical(pattern);
        ASSERT_TRUE(host::set_project_dir(folder) && host::set_user_dir(folder / "user"));
    }

    void TearDown() override {
        EXPECT_THAT(log.errors(), testing::IsEmpty());
        std::filesystem::remove_all(folder);
    }

    /// Expects that this error, and no other, was reported since the last call.
    void expect_error(const std::string& part) {
        EXPECT_THAT(log.errors(), testing::ElementsAre(testing::HasSubstr(part)));
        log.clear();
    }

    void write_file(const std::string& name, const std::string& content) const {
        std::ofstream(folder / name, std::ios::binary) << content;
    }

    host::LogCapture log;
    std::filesystem::path folder;
};
