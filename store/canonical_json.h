#pragma once
// The one byte form of JSON the store writes (snapshot, journal, change
// stream): compact, keys of every object in ascending byte order, numbers in
// the shortest form that reads back to the same 64-bit value, and < > & written
// as \u003c \u003e \u0026 so the text is safe inside HTML.
#include <boost/json/value.hpp>
#include <string>
#include <string_view>

namespace store {

void appendJson(std::string& out, const boost::json::value& v);
std::string toJson(const boost::json::value& v);
// A JSON string literal, quotes included.
void appendJsonString(std::string& out, std::string_view s);
void appendJsonNumber(std::string& out, double d);

}  // namespace store
