#include "persist/json_writer.h"

#include <gtest/gtest.h>

namespace {

using lv::persist::JsonWriter;

TEST(JsonWriter, NestingAndEscapes) {
    JsonWriter j;
    j.begin_object()
        .field("a", 1)
        .key("b")
        .begin_array()
        .value("x\"y\n")
        .value(true)
        .null()
        .end_array();
    j.field("c", std::string_view("é\x01")).end_object();
    EXPECT_EQ(j.str(), "{\"a\":1,\"b\":[\"x\\\"y\\n\",true,null],\"c\":\"é\\u0001\"}");
}

}  // namespace
